// The window "Antenna model" against longwire-cli: the same table for the same wire, the same first
// suggestion, and nec2c's runs stopped by Cancel and by closing the window; without nec2c it says
// how to get it. Runs the real nec2c.
#include "necrun.h"
#include "options.h"
#include "u_frmMain.h"
#include "modelstrip.h"
#include "swrpicture.h"
#include "u_frmModel.h"
#include "words.h"
#include "language.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QProgressBar>
#include <QGroupBox>
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

// The nec2c processes this test's process started that still run.
int necChildren()
{
    int count = 0;
    const QString me = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        if (line.contains(QLatin1String("(nec2c)")) && rest.size() > 1 && rest[1] == me &&
            rest[0] != QLatin1String("Z"))
            ++count;
    }
    return count;
}

struct Cli {
    QString out;
    int status = -1;
};

// longwire-cli with a cache of its own, so that its numbers come from runs of its own.
Cli cli(const QStringList& args, const QString& cache)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LONGWIRE_CLI), args);
    if (!p.waitForFinished(300000))
        return {};
    return {QString::fromUtf8(p.readAllStandardOutput()), p.exitCode()};
}

// Whether ready() holds within ms of the clock, the events handled meanwhile.
bool waitUntil(const std::function<bool()>& ready, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

std::vector<BandLimits> bandsOf(const QStringList& args)
{
    return parse(QStringList{QStringLiteral("model"), QStringLiteral("20"), QStringLiteral("--no-config")} + args)
        .bands;
}

}  // namespace

class TestFrmModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tableIsTheCommandLines_data();
    void tableIsTheCommandLines();
    void suggestsWhatTheCommandLineSuggests();
    void sweepHeldAgainstTheModel();
    void progressOnlyMovesForward();
    void cancelAndCloseStopTheRuns();
    void stripColoursEveryColumnFromFewer();
    void openedFromTheMainWindow();
    void startsFromMyStation();
    void withoutNec2cItSaysHowToGetIt_data();
    void withoutNec2cItSaysHowToGetIt();
    void laidOutForItsAnswer();
    void captionsFitInEveryLanguage();

private:
    QTemporaryDir m_windowCache, m_cliCache, m_config;
};

void TestFrmModel::initTestCase()
{
    QVERIFY(m_windowCache.isValid() && m_cliCache.isValid() && m_config.isValid());
    qputenv("XDG_CACHE_HOME", m_windowCache.path().toLocal8Bit());
    // the model window keeps its size and split here: every test's window opens as new
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QVERIFY2(necFound(), "the tests run the real nec2c: sudo apt install nec2c");
}

void TestFrmModel::tableIsTheCommandLines_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("9:1, a 5 m counterpoise") << "20.5" << QStringList{"--bands", "40,20", "--counterpoise", "5"};
    QTest::newRow("49:1, in feet") << "67.3"
                                   << QStringList{"--bands", "40,20,10", "--transformer", "49:1", "--unit", "ft"};
    QTest::newRow("fed at the ground, poor ground")
        << "12" << QStringList{"--bands", "20,15", "--feed", "ground", "--ground", "poor", "--height", "8"};
}

void TestFrmModel::tableIsTheCommandLines()
{
    QFETCH(QString, length);
    QFETCH(QStringList, options);
    const std::vector<BandLimits> bands = bandsOf(options);
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
    w.show();
    w.setWireOptions(length, options);
    QTRY_VERIFY_WITH_TIMEOUT(!w.reportText().isEmpty(), 120000);

    const QStringList args = QStringList{QStringLiteral("model"), length} + options;
    const Cli text = cli(args, m_cliCache.path());
    QCOMPARE(text.status, 0);
    // What Copy puts on the clipboard is what longwire-cli model prints, word for word.
    w.btnCopy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.out);
    QCOMPARE(w.reportText(), text.out);

    // Each band's worst SWR in the window's table, against the command line's JSON.
    const Cli json = cli(args + QStringList{QStringLiteral("--format"), QStringLiteral("json")}, m_cliCache.path());
    const QJsonArray jsonBands = QJsonDocument::fromJson(json.out.toUtf8())[QStringLiteral("bands")].toArray();
    QCOMPARE(w.tblModel->rowCount(), int(bands.size()));
    int swrColumn = -1;
    for (int c = 0; c < w.tblModel->columnCount(); ++c)
        if (w.tblModel->horizontalHeaderItem(c)->text() == QLatin1String("SWR"))
            swrColumn = c;
    QVERIFY(swrColumn > 0);
    for (int b = 0; b < int(bands.size()); ++b) {
        const double cliSwr = jsonBands[b][QStringLiteral("worstSwr")].toDouble();
        const QString cell = w.tblModel->item(b, swrColumn)->text();
        if (cell.startsWith(QLatin1Char('>'))) {
            QVERIFY2(cliSwr > 999, qPrintable(cell));
            continue;
        }
        QVERIFY2(qAbs(cell.toDouble() - cliSwr) <= 0.01 * cliSwr + 0.05,
                 qPrintable(QStringLiteral("band %1: %2 against %3").arg(b).arg(cell).arg(cliSwr)));
    }
}

void TestFrmModel::sweepHeldAgainstTheModel()
{
    // An analyser's sweep of a 21.3 m wire (docs/example-21.3m.s1p, made by hand with another deck)
    // opened for a 21 m wire: the window says what longwire-cli model --measured says, draws the
    // model with its take-off patterns and the sweep over it, and copies both.
    const QString sweep = QStringLiteral(LONGWIRE_SOURCE "/docs/example-21.3m.s1p");
    const QStringList options{QStringLiteral("--bands"), QStringLiteral("40,20")};
    const std::vector<BandLimits> bands = bandsOf(options);
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
    w.show();
    w.setWireOptions(QStringLiteral("21"), options + QStringList{QStringLiteral("--measured"), sweep});  // as --model
    QVERIFY(waitUntil([&] { return w.lblMeasured->text().startsWith(QLatin1String("measured (")); }, 300000));
    const QStringList args{QStringLiteral("model"), QStringLiteral("21"), QStringLiteral("--measured"), sweep};
    const Cli text = cli(args + options, m_cliCache.path());
    QCOMPARE(text.status, 0);
    QCOMPARE(w.lblMeasured->text() + QLatin1Char('\n'), text.out.section(QLatin1Char('\n'), -2));
    QVERIFY(w.lblMeasured->text().contains(QLatin1String("the best length near it for the ticked bands is")));
    w.btnCopy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.out);
    // The picture: a panel and a pattern per band (blue), the sweep over each band (orange).
    const Drawing& d = w.picture->drawing();
    QVERIFY(d.width > 0 && w.picture->isVisible());
    int model = 0, measured = 0;
    for (const DrawItem& i : d.items)
        if (i.kind == DrawItem::Polyline) {
            model += i.colour == "#0046c8";
            measured += i.colour == "#e07000";
        }
    QCOMPARE(model, 2 * int(bands.size()));
    QCOMPARE(measured, int(bands.size()));
    QVERIFY(std::any_of(d.items.begin(), d.items.end(), [](const DrawItem& i) {
        return i.kind == DrawItem::Text && i.text.rfind("take-off ", 0) == 0;
    }));
    // A bad file then: said, naming the file; the sweep shown stays, and no fit starts for it.
    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("two-port.s2p")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("# MHz S RI R 50\n7.0 0.1 0 0.9 0 0.9 0 0.1 0\n");
    bad.close();
    const std::size_t items = d.items.size();
    w.openSweep(bad.fileName());
    QVERIFY2(w.lblMeasured->text().startsWith(QLatin1String("Sweep \"two-port.s2p\": line 2: 9 numbers")),
             qPrintable(w.lblMeasured->text()));
    QCOMPARE(w.picture->drawing().items.size(), items);
    QTest::qWait(200);
    QVERIFY(w.lblMeasured->text().startsWith(QLatin1String("Sweep \"two-port.s2p\"")));
    // A sweep that is no wire on the bands ticked (all of it on 80 m): said at once, nothing replaced.
    QFile other(dir.filePath(QStringLiteral("80m.s1p")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("# MHz S RI R 50\n3.5 0.3 0.1\n3.6 0.3 0.1\n");
    other.close();
    w.openSweep(other.fileName());
    QVERIFY2(w.lblMeasured->text().startsWith(
                 QLatin1String("Sweep \"80m.s1p\": no point of the sweep lies in a ticked band (40 m, 20 m)")),
             qPrintable(w.lblMeasured->text()));
    QCOMPARE(w.picture->drawing().items.size(), items);
}

void TestFrmModel::suggestsWhatTheCommandLineSuggests()
{
    const QStringList options{QStringLiteral("--bands"), QStringLiteral("20")};
    const std::vector<BandLimits> bands = bandsOf(options);
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
    w.show();
    w.setWireOptions(QStringLiteral("10"), options);
    // Every field as a ham types it, the counterpoise and the garden among them.
    QTest::keyClicks(w.edCounterpoise, QStringLiteral("2,5"));
    QTest::keyClicks(w.edHeight, QStringLiteral("8"));
    w.cbGround->setCurrentText(QStringLiteral("poor"));
    QCOMPARE(w.edFrom->placeholderText(), QStringLiteral("5"));  // suggest's own range, greyed
    QCOMPARE(w.edTo->placeholderText(), QStringLiteral("50"));
    QTest::keyClicks(w.edFrom, QStringLiteral("10"));
    QTest::keyClicks(w.edTo, QStringLiteral("14 m"));
    w.btnSuggest->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.lblSuggest->text().startsWith(QLatin1String("NEC-2 is ")), 240000);
    QVERIFY2(w.tblSuggest->isVisible(), qPrintable(w.lblSuggest->text()));
    // The command line, over NEC-2's answers the window's runs left in the cache: a deck the window
    // wrote otherwise (another counterpoise, height or ground) is a run of its own and other numbers.
    const Cli text =
        cli({QStringLiteral("suggest"), QStringLiteral("--bands"), QStringLiteral("20"),
             QStringLiteral("--counterpoise"), QStringLiteral("2.5"), QStringLiteral("--height"), QStringLiteral("8"),
             QStringLiteral("--ground"), QStringLiteral("poor"), QStringLiteral("--min-length"), QStringLiteral("10"),
             QStringLiteral("--max-length"), QStringLiteral("14"), QStringLiteral("--no-config")},
            m_windowCache.path());
    QCOMPARE(text.status, 0);
    QCOMPARE(w.suggestText(), text.out);
    QVERIFY2(text.out.startsWith(QLatin1String("lengths to cut from 10 to 14 m")), qPrintable(text.out));
    QVERIFY(text.out.contains(QLatin1String("a 2.5 m counterpoise")));
    const QStringList lines = text.out.split(QLatin1Char('\n'));
    const QStringList firstRow = lines[2].simplified().split(QLatin1Char(' '));
    for (int r = 0; r < w.tblSuggest->rowCount(); ++r)
        QCOMPARE(w.tblSuggest->item(r, 3)->text(), QStringLiteral("2.50"));
    // Copy on Suggest's table copies that text; elsewhere the model's.
    w.tblSuggest->setFocus();
    QTRY_VERIFY(w.tblSuggest->hasFocus());
    w.actCopy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), text.out);

    // A row picked is the length modelled, with the counterpoise the row was found with.
    w.tblSuggestCellClick(0);
    QCOMPARE(w.edLength->text(), firstRow[0]);
    QTRY_VERIFY_WITH_TIMEOUT(w.reportText().startsWith(firstRow[0] + QStringLiteral("0 m wire")), 60000);
    QVERIFY(w.reportText().contains(QLatin1String("a 2.5 m counterpoise")));

    // Pressed right after typing, Suggest is not stopped when the pause in typing ends; a change of
    // input while it runs stops it, and says so.
    // (each nec2c run 0.2 s slower, so that the search outlasts the pause however many cores run it)
    QTemporaryDir slow;
    const QString paced = slow.filePath(QStringLiteral("nec2c"));
    QFile script(paced);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nsleep 0.2\nexec nec2c \"$@\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("LONGWIRE_NEC2C", paced.toLocal8Bit());
    w.edTo->clear();
    QTest::keyClicks(w.edTo, QStringLiteral("45"));  // a longer search
    w.btnSuggest->click();
    QTest::qWait(600);
    QVERIFY2(w.lblSuggest->text().startsWith(QLatin1String("NEC-2 is ")) &&
                 w.lblSuggest->text().contains(QLatin1String(" from 10 to 45 m")),
             qPrintable(w.lblSuggest->text()));
    QTest::keyClicks(w.edHeight, QStringLiteral("1"));
    QCOMPARE(w.lblSuggest->text(),
             QStringLiteral("Suggest stopped: the inputs changed. Press Suggest to search again."));
    qunsetenv("LONGWIRE_NEC2C");
    // A garden the model cannot take is said in suggest's words, and nothing runs.
    w.edTo->setText(QStringLiteral("500"));
    w.btnSuggest->click();
    QVERIFY2(w.lblSuggest->text().startsWith(QLatin1String("--max-length:")), qPrintable(w.lblSuggest->text()));
    QVERIFY(!w.tblSuggest->isVisible());
}

void TestFrmModel::progressOnlyMovesForward()
{
    // Suggest alone, its answers not in any cache: each round of its fine search adds runs to do,
    // which holds the bar, never takes it back.
    qputenv("XDG_CACHE_HOME", QDir(m_windowCache.path()).filePath("progress").toLocal8Bit());
    const QStringList options{QStringLiteral("--bands"), QStringLiteral("20")};
    const std::vector<BandLimits> bands = bandsOf(options);
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
    w.show();
    w.setWireOptions(QString(), options + QStringList{QStringLiteral("--min-length"), QStringLiteral("12"),
                                                      QStringLiteral("--max-length"), QStringLiteral("22")});
    QList<double> bar;  // how far it shows, 0 to 1
    const auto sample = [&bar, &w] {
        if (w.progress->isVisible())
            bar << double(w.progress->value()) / std::max(1, w.progress->maximum());
    };
    const QMetaObject::Connection onValue = connect(w.progress, &QProgressBar::valueChanged, &w, sample);
    QTimer every;  // and between them, where only its range changes
    connect(&every, &QTimer::timeout, &w, sample);
    every.start(1);
    w.btnSuggest->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w.lblSuggest->text().startsWith(QLatin1String("NEC-2 is ")), 240000);
    QVERIFY2(w.tblSuggest->isVisible(), qPrintable(w.lblSuggest->text()));
    disconnect(onValue);  // the window's end sets the bar too, after bar is gone
    every.stop();
    QVERIFY2(bar.size() > 10, qPrintable(QString::number(bar.size())));
    for (int i = 1; i < bar.size(); ++i)
        QVERIFY2(bar[i] >= bar[i - 1], qPrintable(QStringLiteral("%1 after %2").arg(bar[i]).arg(bar[i - 1])));
    QVERIFY(bar.last() > 0.5);  // the fine search reached
}

void TestFrmModel::cancelAndCloseStopTheRuns()
{
    // Four bands along the whole chart: minutes of work, so that runs are under way when stopped.
    const QStringList options{QStringLiteral("--bands"), QStringLiteral("40,20,15,10")};
    const std::vector<BandLimits> bands = bandsOf(options);
    for (const bool close : {false, true}) {
        qputenv("XDG_CACHE_HOME", QDir(m_windowCache.path()).filePath(close ? "close" : "cancel").toLocal8Bit());
        TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
        w.show();
        w.setWireOptions(QString(), options);
        // by the clock: nec2c starts from the pool's thread, not from an event this thread handles
        QVERIFY2(waitUntil([] { return necChildren() > 0; }, 30000),
                 qPrintable(w.lblStatus->text() + w.lblStrip->text() + w.lblStripInfo->text() +
                            QStringLiteral(" running %1, %2").arg(w.running()).arg(w.progress->text())));
        QVERIFY(w.running() > 0 && w.progress->isVisible() && w.btnCancel->isEnabled());
        if (close) {
            w.close();
            QCOMPARE(necChildren(), 0);  // stopped before the window went
        } else {
            w.btnCancel->click();
            QVERIFY(waitUntil([] { return necChildren() == 0; }, 5000));
            QTRY_COMPARE(w.running(), 0);
            QVERIFY(!w.progress->isVisible());
            // nothing starts again by itself
            QTest::qWait(500);
            QCOMPARE(necChildren(), 0);
        }
        // the strip keeps what was modelled before the stop, and shows the rest as not yet
        QVERIFY(w.strip->codes().find(' ') != std::string::npos);
    }
    qputenv("XDG_CACHE_HOME", m_windowCache.path().toLocal8Bit());
}

// The strip models a uniform pass and then only between neighbours that differ: once complete,
// every column of the chart is coloured, most of them as the modelled columns on either side, and
// such a column has the verdict longwire-cli model gives at its very length.
void TestFrmModel::stripColoursEveryColumnFromFewer()
{
    const QStringList options{QStringLiteral("--bands"), QStringLiteral("160")};
    const std::vector<BandLimits> bands = bandsOf(options);
    TfrmModel w([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
    w.show();
    w.setWireOptions(QString(), options);
    const auto plot = [&w] {
        const int first = TModelStrip::firstColumn(), columns = TModelStrip::lastColumn() - first + 1;
        return w.strip->codes().substr(std::size_t(first), std::size_t(columns));
    };
    QTRY_VERIFY_WITH_TIMEOUT(w.running() == 0 && plot().find(' ') == std::string::npos, 300000);
    const QRegularExpressionMatch counts =
        QRegularExpression(
            QStringLiteral("^The model along the chart: ([0-9]+) of ([0-9]+) columns modelled, ([0-9]+) coloured "
                           "as the modelled columns on either side agree\\.$"))
            .match(w.lblStrip->text());
    QVERIFY2(counts.hasMatch(), qPrintable(w.lblStrip->text()));
    const int modelled = counts.captured(1).toInt(), columns = counts.captured(2).toInt();
    QVERIFY(modelled + counts.captured(3).toInt() <= columns);  // and lengths the model takes no wire of
    QVERIFY2(modelled < columns / 4, qPrintable(w.lblStrip->text()));

    const QRegularExpression taken(QStringLiteral(
        "^([0-9.]+) m: (easy|tuner|hard), as the lengths modelled on either side of it, ([0-9.]+) and ([0-9.]+) m, "
        "whose verdicts agree on every band$"));
    std::vector<QRegularExpressionMatch> lines;
    for (int x = TModelStrip::firstColumn(); x <= TModelStrip::lastColumn(); ++x) {
        w.stripHover(x);
        const QRegularExpressionMatch m = taken.match(w.lblStripInfo->text());
        if (m.hasMatch())
            lines.push_back(m);
    }
    QCOMPARE(int(lines.size()), counts.captured(3).toInt());
    QVERIFY(!lines.empty());
    for (std::size_t i = 0; i < lines.size(); i += std::max<std::size_t>(1, lines.size() / 5)) {
        const QRegularExpressionMatch& m = lines[i];
        const double length = m.captured(1).toDouble();
        QVERIFY(m.captured(3).toDouble() < length && length < m.captured(4).toDouble());
        const Cli json = cli(QStringList{QStringLiteral("model"), m.captured(1), QStringLiteral("--format"),
                                         QStringLiteral("json"), QStringLiteral("--no-config")} + options,
                             m_cliCache.path());
        QCOMPARE(json.status, 0);
        const QString verdict = QJsonDocument::fromJson(json.out.toUtf8())
                                    .object()[QStringLiteral("bands")]
                                    .toArray()[0]
                                    .toObject()[QStringLiteral("verdict")]
                                    .toString();
        QVERIFY2(verdict == m.captured(2), qPrintable(m.captured(0) + QStringLiteral(": the model says ") + verdict));
    }
}

void TestFrmModel::openedFromTheMainWindow()
{
    // Ctrl+M (also "Model a wire…" in the chart's menu) opens it; it models the bands ticked in the
    // main window, and follows them.
    TfrmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.actions().contains(main.actModelWire));
    QCOMPARE(main.actModelWire->text(), QStringLiteral("Model a wire…"));
    main.bandCheckBox(3)->click();
    QTest::keyClick(&main, Qt::Key_M, Qt::ControlModifier);
    TfrmModel* w = main.modelWindow();
    QTRY_VERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Antenna model"));
    const auto ticked = [&main] {
        QStringList labels;
        for (const BandLimits& b : main.tickedBands())
            labels << QString::fromStdString(bandLabel(b));
        return labels.join(QStringLiteral(", "));
    };
    QCOMPARE(w->lblBandList->text(), ticked());
    const int before = int(main.tickedBands().size());
    main.bandCheckBox(5)->click();
    QVERIFY(int(main.tickedBands().size()) != before);
    QCOMPARE(w->lblBandList->text(), ticked());
    // Closed, it runs nothing, whatever is ticked; shown again, it models the ticks of the moment.
    w->close();
    main.bandCheckBox(6)->click();
    QTest::qWait(1000);
    QCOMPARE(w->running(), 0);
    QCOMPARE(necChildren(), 0);
    main.actModelWire->trigger();
    QTRY_VERIFY(w->isVisible());
    QCOMPARE(w->lblBandList->text(), ticked());
    w->close();
}


// The station in longwire-cli's configuration file fills the fields when the window opens; "Save as
// my defaults" writes the fields back, and the next window (and longwire-cli) starts from them.
void TestFrmModel::startsFromMyStation()
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("longwire")));
    QFile f(home.filePath(QStringLiteral("longwire/longwire-cli.conf")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("# the garden fence\n--unit=ft\n--counterpoise=16\n--transformer=49:1\n--bands=40\n");
    f.close();
    {
        TfrmMain main;
        TfrmModel* w = main.modelWindow();
        QCOMPARE(w->cbUnit->currentText(), QStringLiteral("ft"));
        QCOMPARE(w->edCounterpoise->text(), QStringLiteral("16"));
        QCOMPARE(w->cbTransformer->currentText(), QStringLiteral("49:1"));
        QCOMPARE(w->edHeight->text(), QString());  // not in the file: the model's default, greyed
        w->edHeight->setText(QStringLiteral("30"));
        w->edFeedline->setText(QStringLiteral("RG8X:50"));
        w->btnSaveDefaults->click();
        QVERIFY2(w->lblStatus->text().startsWith(QLatin1String("Saved as your defaults")),
                 qPrintable(w->lblStatus->text()));
        // A value the model does not take is not saved.
        w->edCounterpoise->setText(QStringLiteral("-1"));
        w->btnSaveDefaults->click();
        QVERIFY2(w->lblStatus->text().startsWith(QLatin1String("Nothing saved: ")), qPrintable(w->lblStatus->text()));
    }
    TfrmMain again;
    TfrmModel* w = again.modelWindow();
    QCOMPARE(w->edHeight->text(), QStringLiteral("30"));
    QCOMPARE(w->edCounterpoise->text(), QStringLiteral("16"));
    QCOMPARE(w->edFeedline->text(), QStringLiteral("RG8X:50"));
    const Options o = parse({QStringLiteral("model"), QStringLiteral("60")});
    QVERIFY(o.feet && o.transformer == 49 && std::abs(o.wire.height - 30 * 0.3048) < 1e-12);
    QVERIFY(o.feedLine && o.feedLine->name == "RG-8X");
    QCOMPARE(o.bands.size(), std::size_t(1));  // the file's other lines kept
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("# the garden fence\n"));
    qputenv("XDG_CONFIG_HOME", before);
}

void TestFrmModel::laidOutForItsAnswer()
{
    // Opened on a 1366 x 768 screen (less a panel and the title bar) with eight bands, a feed line
    // and Suggest's rows: every band's row and every suggestion in view, none to scroll to, and two
    // bands of the SWR picture at their full size, its legend above them.
    const QString saved = m_config.filePath(QStringLiteral("longwire/model-window.ini"));
    QFile::remove(saved);
    const QStringList options{"--bands", "80,40,30,20,17,15,12,10", "--feedline", "RG58:15m"};
    const std::vector<BandLimits> bands = bandsOf(options);
    auto w = std::make_unique<TfrmModel>([bands] { return std::vector<BandLimits>(bands); },
                                         planName(BandPlan::Table));
    w->resize(1360, 700);
    w->show();
    w->setWireOptions(QStringLiteral("20.5"),
                      options + QStringList{"--min-length", "15", "--max-length", "25"});
    w->btnSuggest->click();
    QTRY_VERIFY_WITH_TIMEOUT(w->tblModel->rowCount() == 8 && w->tblSuggest->isVisible(), 240000);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();
    const auto allInView = [](QTableWidget* t) {
        for (int r = 0; r < t->rowCount(); ++r) {
            const QRect row = t->visualRect(t->model()->index(r, 0));
            if (!t->viewport()->rect().contains(row))
                return false;
        }
        return t->rowCount() > 0;
    };
    QVERIFY(allInView(w->tblModel));
    QVERIFY(allInView(w->tblSuggest));
    for (QWidget* part : {static_cast<QWidget*>(w->tblModel), static_cast<QWidget*>(w->tblSuggest),
                          static_cast<QWidget*>(w->scrPicture), static_cast<QWidget*>(w->progress)})
        QVERIFY2(w->rect().contains(QRect(part->mapTo(w.get(), QPoint(0, 0)), part->size())),
                 qPrintable(part->objectName() + QStringLiteral(" out of the window")));
    // two bands' panels in the picture's pane, the pattern beside each plot, the legend first
    const Drawing& d = w->picture->drawing();
    const int pane = w->scrPicture->viewport()->width();
    QVERIFY2(d.width <= pane && d.width >= SwrBesideFrom,
             qPrintable(QStringLiteral("picture %1 wide in a pane of %2").arg(d.width).arg(pane)));
    QVERIFY2(w->scrPicture->viewport()->height() >= swrPanelTop(2) + 3 * SwrLineHeight,
             qPrintable(QString::number(w->scrPicture->viewport()->height())));
    const auto legend = std::find_if(d.items.begin(), d.items.end(), [](const DrawItem& i) {
        return i.kind == DrawItem::Text && i.text.rfind("SWR for a 50 ohm radio", 0) == 0;
    });
    QVERIFY(legend != d.items.end() && legend->points.front().second < swrPanelTop(0) + 3 * SwrLineHeight);

    // Its size and split as the ham leaves them, at the next opening
    w->resize(1200, 680);
    w->splitAnswer->setSizes({500, 700});
    const QList<int> split = w->splitAnswer->sizes();
    w->close();
    w.reset();
    QVERIFY(QFile::exists(saved));
    TfrmModel again([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
    QCOMPARE(again.size(), QSize(1200, 680));
    again.show();
    QTRY_COMPARE(again.splitAnswer->sizes(), split);
}

void TestFrmModel::withoutNec2cItSaysHowToGetIt_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("said");
    QTest::newRow("not on the PATH") << QByteArray()
                                     << "nec2c is not installed: install it with sudo apt install nec2c";
    QTest::newRow("LONGWIRE_NEC2C names no program")
        << QByteArray("/nonexistent/nec2c") << "/nonexistent/nec2c (LONGWIRE_NEC2C) is no program to run";
}

void TestFrmModel::withoutNec2cItSaysHowToGetIt()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, said);
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    if (!program.isEmpty())
        qputenv("LONGWIRE_NEC2C", program);
    TfrmMain main;
    main.show();
    main.bandCheckBox(3)->click();  // 40 m
    TfrmModel* w = main.modelWindow();
    w->show();
    w->setWireOptions(QStringLiteral("20.5"), {});
    qputenv("PATH", path);
    qunsetenv("LONGWIRE_NEC2C");
    QVERIFY2(w->lblStatus->text().contains(said), qPrintable(w->lblStatus->text()));
    QVERIFY(!w->btnSuggest->isEnabled());
    QCOMPARE(w->running(), 0);
    // The main window works as always.
    QVERIFY(!main.freeLengthsText().isEmpty());
}

// In every language each caption of the model window at its opening size fits its control: a
// label's text, a button's, a group's title, a table's column heads, nothing clipped or elided.
void TestFrmModel::captionsFitInEveryLanguage()
{
    const QStringList options{"--bands", "80,40,30,20,17,15,12,10", "--feedline", "RG58:15m"};
    const std::vector<BandLimits> bands = bandsOf(options);
    for (const std::string& code : languages()) {
        chooseLanguage(QString::fromStdString(code));
        auto w =
            std::make_unique<TfrmModel>([bands] { return std::vector<BandLimits>(bands); }, planName(BandPlan::Table));
        w->resize(1360, 700);
        w->show();
        w->setWireOptions(QStringLiteral("20.5"), options);
        QTRY_VERIFY_WITH_TIMEOUT(w->tblModel->rowCount() == 8, 120000);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QApplication::processEvents();
        const QByteArray lang = QByteArray::fromStdString(code);
        // the layout makes room for longer words, but the window still fits a 1366 x 768 screen
        QVERIFY2(w->minimumSizeHint().width() <= 1360 && w->width() <= 1360, lang);
        QVERIFY2(w->minimumSizeHint().height() <= 700, lang);
        // the window speaks the language (the main window's captions are not its business)
        QCOMPARE(w->btnSuggest->text(), QString::fromUtf8(::tr("&Suggest")));
        if (code != "en")
            QVERIFY2(w->btnSuggest->text() != QLatin1String("&Suggest"), lang);
        int checked = 0;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
                continue;
            const QString text = QString(l->text()).remove(QLatin1Char('&'));
            QVERIFY2(l->fontMetrics().horizontalAdvance(text) <= l->contentsRect().width(),
                     lang + ": label " + text.toUtf8());
            ++checked;
        }
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            QVERIFY2(b->sizeHint().width() <= b->width(), lang + ": button " + b->text().toUtf8());
            ++checked;
        }
        for (QGroupBox* g : w->findChildren<QGroupBox*>()) {
            if (!g->isVisible() || g->title().isEmpty())
                continue;
            QVERIFY2(g->fontMetrics().horizontalAdvance(g->title()) + 16 <= g->width(),
                     lang + ": " + g->title().toUtf8());
            ++checked;
        }
        for (QTableWidget* t : {w->tblModel, w->tblSuggest}) {
            if (!t->isVisible())
                continue;
            for (int c = 0; c < t->columnCount(); ++c) {
                const QTableWidgetItem* head = t->horizontalHeaderItem(c);
                if (!head || t->isColumnHidden(c))
                    continue;
                const int need = t->horizontalHeader()->fontMetrics().horizontalAdvance(head->text());
                QVERIFY2(need <= t->horizontalHeader()->sectionSize(c), lang + ": column " + head->text().toUtf8());
                ++checked;
            }
        }
        QVERIFY2(checked > 10, lang);
    }
    chooseLanguage(QStringLiteral("en"));
}

QTEST_MAIN(TestFrmModel)
#include "tst_frmmodel.moc"
