// longwire-cli from the outside: its numbers against the chart's pixels, explanations, units,
// formats, the plot against the window's chart, and every kind of bad input.
#include "fonts.h"
#include "u_frmMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <unistd.h>

namespace {

struct Run {
    int status = -1;
    bool crashed = false;
    QByteArray out, err;
};

Run run(const QString& program, const QStringList& args, const QString& workDir = QString(),
        const QString& locale = QString(), bool withDisplay = true)
{
    QProcess p;
    if (!withDisplay) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        p.setProcessEnvironment(env);
    }
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    if (!locale.isEmpty()) {
        QProcessEnvironment env = p.processEnvironment().isEmpty() ? QProcessEnvironment::systemEnvironment()
                                                                   : p.processEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.crashed = true;
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

Run cli(const QStringList& args, const QString& workDir = QString(), const QString& locale = QString())
{
    return run(QStringLiteral(LONGWIRE_CLI), args, workDir, locale);
}

QJsonObject json(const QStringList& args)
{
    const Run r = cli(args + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    if (r.status != 0 || error.error != QJsonParseError::NoError)
        qWarning("longwire-cli %s: status %d, %s", qPrintable(args.join(' ')), r.status, r.err.constData());
    return doc.object();
}

int columnOf(double metres) { return int(std::floor(5 + metres * 895 / 100 + 0.5)); }

}  // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ensureTahoma()); }
    void gapsAreTheWhiteColumnsOfTheChart_data();
    void gapsAreTheWhiteColumnsOfTheChart();
    void explain_data();
    void explain();
    void feetAndVelocityFactor();
    void csvAndJsonAgree();
    void plotIsTheWindowsChart();
    void plotNeverLeavesAPartialFile();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void hostileButAnswered_data();
    void hostileButAnswered();
    void badInput_data();
    void badInput();
    void decimalsIgnoreTheLocale();
    void conventions_data();
    void conventions();
    void regionNamesThePlansBands();
    void windowCopiesTheGapTable();
    void hostileArgumentsNeverCrash();
};

void TestCli::gapsAreTheWhiteColumnsOfTheChart_data()
{
    QTest::addColumn<QString>("bands");
    QTest::newRow("as the window opens") << QString();
    QTest::newRow("all bands") << QStringLiteral("all");
    QTest::newRow("60 and 6 m") << QStringLiteral("60,6");
}

void TestCli::gapsAreTheWhiteColumnsOfTheChart()
{
    QFETCH(QString, bands);
    const QStringList bandArgs = bands.isEmpty() ? QStringList() : QStringList{QStringLiteral("--bands"), bands};
    const QJsonArray gaps = json(QStringList{QStringLiteral("gaps")} + bandArgs)[QStringLiteral("gaps")].toArray();
    QVERIFY(!gaps.isEmpty());

    // The window, with the same bands ticked.
    TfrmMain w;
    for (std::size_t i = 0; i < BandTable.size(); ++i) {
        const QString name = QString::fromLatin1(BandTable[i].checkBox + 2);
        const bool wanted = bands.isEmpty() ? BandTable[i].tickedAtStart
                                            : bands == QLatin1String("all") || bands.split(',').contains(name);
        w.bandCheckBox(i)->setChecked(wanted);
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage chart = w.rc->grab().toImage();

    // The gaps are exact: a red stretch runs from 150 k / f_high, while the chart's last stroke
    // lies up to a step (0.01 m) above that. So every column strictly between the columns of a
    // gap's ends is white, and every white column lies within the columns of a gap's ends.
    std::vector<bool> inside(905, false), within(905, false);
    double previousEnd = -1;
    for (const QJsonValue v : gaps) {
        const double start = v[QStringLiteral("start")].toDouble(), end = v[QStringLiteral("end")].toDouble();
        QVERIFY(start < end);
        QVERIFY(start > previousEnd);
        QCOMPARE(v[QStringLiteral("width")].toDouble(), end - start);
        previousEnd = end;
        for (int c = columnOf(start); c <= std::min(columnOf(end), 904); ++c) {
            within[std::size_t(c)] = true;
            inside[std::size_t(c)] = c > columnOf(start) && c < columnOf(end);
        }
    }
    QCOMPARE(gaps.first()[QStringLiteral("start")].toDouble(), 0.0);
    int white = 0;
    for (int c = 6; c < 900; ++c) {
        const bool isWhite = chart.pixelColor(c, 25) == QColor(Qt::white);
        white += isWhite ? 1 : 0;
        QVERIFY2(!inside[std::size_t(c)] || isWhite, qPrintable(QStringLiteral("column %1 is inside a gap but red").arg(c)));
        QVERIFY2(!isWhite || within[std::size_t(c)], qPrintable(QStringLiteral("column %1 is white but in no gap").arg(c)));
    }
    QVERIFY(white > 50);
}

void TestCli::explain_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("free");
    QTest::addColumn<QString>("band");  // of the one red interval, or of the edge above a free length
    QTest::addColumn<int>("multiple");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    const double top80 = double(150.0L / 3.5L);
    const double bottom80 = toDouble(Extended(Extended(150) / decimalConstant("3.8")));  // 39.4737 m, exactly k=1 at 3.8 MHz
    QTest::newRow("red") << QStringList{"40"} << false << "80" << 1 << bottom80 << top80;
    QTest::newRow("free, below 80 m") << QStringList{"38.5"} << true << "80" << 1 << bottom80 << top80;
    // 42.857 m is red in five bands at once; alone, 80 m's first multiple ends exactly there.
    QTest::newRow("the band edge itself") << QStringList{QString::number(top80, 'g', 17), "--bands", "80"} << false
                                          << "80" << 1 << bottom80 << top80;
    QTest::newRow("the short end itself") << QStringList{QString::number(bottom80, 'g', 17)} << false << "80" << 1
                                          << bottom80 << top80;
    // The chart's last stroke (39.477 m) is not the end: lengths below it down to 150/3.8 are red too.
    QTest::newRow("below the last stroke") << QStringList{"39.475"} << false << "80" << 1 << bottom80 << top80;
    QTest::newRow("a hair below the short end") << QStringList{QString::number(std::nextafter(bottom80, 0.0), 'g', 17)}
                                                << true << "80" << 1 << bottom80 << top80;
    QTest::newRow("a band of one's own") << QStringList{"40", "--band", "3.5-3.8"} << false << "3.5-3.8" << 1
                                         << bottom80 << top80;
}

void TestCli::explain()
{
    QFETCH(QStringList, args);
    QFETCH(bool, free);
    QFETCH(QString, band);
    QFETCH(int, multiple);
    QFETCH(double, start);
    QFETCH(double, end);
    const QJsonObject r = json(QStringList{QStringLiteral("explain")} + args);
    QCOMPARE(r[QStringLiteral("free")].toBool(), free);
    const QJsonObject interval = free ? r[QStringLiteral("above")].toObject()
                                      : r[QStringLiteral("red")].toArray().first().toObject();
    if (!free)
        QCOMPARE(r[QStringLiteral("red")].toArray().size(), 1);
    QCOMPARE(interval[QStringLiteral("band")].toString(), band);
    QCOMPARE(interval[QStringLiteral("multiple")].toInt(), multiple);
    QCOMPARE(interval[QStringLiteral("start")].toDouble(), start);
    QCOMPARE(interval[QStringLiteral("end")].toDouble(), end);
    if (free) {
        const QJsonObject gap = r[QStringLiteral("gap")].toObject();
        QCOMPARE(gap[QStringLiteral("end")].toDouble(), start);
        QVERIFY(gap[QStringLiteral("start")].toDouble() < args.first().toDouble());
        QCOMPARE(r[QStringLiteral("below")].toObject()[QStringLiteral("end")].toDouble(), gap[QStringLiteral("start")].toDouble());
    }
    // The text form says the same.
    const Run text = cli(QStringList{QStringLiteral("explain")} + args);
    QCOMPARE(text.status, 0);
    QVERIFY(text.out.contains(free ? "is free" : "is to be avoided"));
}

void TestCli::feetAndVelocityFactor()
{
    const QJsonArray metres = json({QStringLiteral("gaps")})[QStringLiteral("gaps")].toArray();
    const QJsonArray feet = json({QStringLiteral("gaps"), QStringLiteral("--unit"), QStringLiteral("ft"),
                                  QStringLiteral("--max-length"), QString::number(100 / 0.3048, 'g', 17)})[QStringLiteral("gaps")].toArray();
    QCOMPARE(feet.size(), metres.size());
    for (int i = 0; i < metres.size(); ++i)
        QVERIFY(qAbs(feet[i][QStringLiteral("end")].toDouble() * 0.3048 - metres[i][QStringLiteral("end")].toDouble()) < 1e-9);

    // Half the velocity factor halves every length: multiple 2k then lies where multiple k did.
    const QJsonObject r = json({QStringLiteral("explain"), QStringLiteral("40"), QStringLiteral("--bands"), QStringLiteral("80"),
                                QStringLiteral("--velocity-factor"), QStringLiteral("0.5"), QStringLiteral("--multiples"),
                                QStringLiteral("30")});
    const QJsonArray red = r[QStringLiteral("red")].toArray();
    QCOMPARE(red.size(), 1);
    QCOMPARE(red[0][QStringLiteral("multiple")].toInt(), 2);
    QCOMPARE(red[0][QStringLiteral("end")].toDouble(), double(150.0L / 3.5L));
    // And with a velocity factor of 0.5, 15 multiples end at half the lengths.
    const QJsonArray short66 = json({QStringLiteral("gaps"), QStringLiteral("--bands"), QStringLiteral("6"),
                                     QStringLiteral("--velocity-factor"), QStringLiteral("0.5")})[QStringLiteral("gaps")].toArray();
    QCOMPARE(short66.last()[QStringLiteral("start")].toDouble(), 22.5);  // 2250 * 0.5 / 50
}

void TestCli::csvAndJsonAgree()
{
    const QStringList args{QStringLiteral("gaps"), QStringLiteral("--bands"), QStringLiteral("all"),
                           QStringLiteral("--min-width"), QStringLiteral("0.5")};
    const QJsonArray gaps = json(args)[QStringLiteral("gaps")].toArray();
    const Run csv = cli(args + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
    QCOMPARE(csv.status, 0);
    QList<QByteArray> lines = csv.out.trimmed().split('\n');
    QCOMPARE(lines.takeFirst(), QByteArray("# half-waves 1 to 15 counted"));
    QCOMPARE(lines.takeFirst(), QByteArray("start_m,end_m,width_m"));
    QCOMPARE(lines.size(), gaps.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines[i].split(',');
        QCOMPARE(cells.size(), 3);
        QVERIFY(cells[2].toDouble() >= 0.5);
        QVERIFY(qAbs(cells[0].toDouble() - gaps[i][QStringLiteral("start")].toDouble()) < 1e-6);
        QVERIFY(qAbs(cells[1].toDouble() - gaps[i][QStringLiteral("end")].toDouble()) < 1e-6);
    }
    const Run text = cli(args);
    QCOMPARE(text.out.trimmed().split('\n').size(), gaps.size() + 2);  // what was counted, the header, the rows
}

void TestCli::plotIsTheWindowsChart()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const Run r = cli({QStringLiteral("plot"), png});
    QCOMPARE(r.status, 0);
    QVERIFY(r.err.isEmpty());
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QImage window = w.rc->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage plotted = QImage(png).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(plotted.size(), QSize(905, 81));
    QCOMPARE(plotted, window);

    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    QCOMPARE(cli({QStringLiteral("plot"), svg, QStringLiteral("--size"), QStringLiteral("1200x120")}).status, 0);
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("<svg"));
    QVERIFY(content.contains("1200"));
}

void TestCli::plotNeverLeavesAPartialFile()
{
    QTemporaryDir dir;
    const Run nowhere = cli({QStringLiteral("plot"), dir.filePath(QStringLiteral("no/such/folder/chart.png"))});
    QCOMPARE(nowhere.status, 1);
    QCOMPARE(nowhere.err.count('\n'), 1);
    QVERIFY(nowhere.err.contains("cannot write"));

    QFile readOnly(dir.filePath(QStringLiteral("kept.png")));
    QVERIFY(readOnly.open(QIODevice::WriteOnly));
    readOnly.write("what was there before");
    readOnly.close();
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Run locked = cli({QStringLiteral("plot"), dir.filePath(QStringLiteral("locked/chart.png"))});
    if (::geteuid() != 0) {  // root writes anywhere
        QCOMPARE(locked.status, 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("locked/chart.png"))));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.png")});
}

void TestCli::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "keep.png";
    QTest::newRow("SVG") << "keep.svg";
}

void TestCli::fullDiskKeepsTheOldFile()
{
    // The disk fills up while the image is written: here a file-size limit of 4 KiB (with SIGXFSZ
    // ignored, a write past it fails as on a full disk). Exit 1 with the system's reason, the old
    // file as it was, byte for byte, and no temporary file left.
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QByteArray before = "the chart that was there before\n";
    QFile old(dir.filePath(name));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(before);
    old.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 4; exec \"$0\" plot %1 --size 3000x300").arg(name),
                                     QStringLiteral(LONGWIRE_CLI)});
    QVERIFY(p.waitForFinished(30000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains("File too large"), err.constData());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestCli::hostileButAnswered_data()
{
    // Inputs whose walks run far (bands far below any amateur band, a hundred multiples) but whose
    // answers are small: each is answered, and quickly, because gaps and explain use each stretch's
    // two ends and plot passes over what lies beyond its range in closed form (the work bound is
    // checked in tst_exact). The 30 s limit of cli() is only a safety net.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("gaps of a 1 Hz to 1 MHz band") << QStringList{"gaps", "--band", "0.000001-1"} << "0.000  100.000";
    QTest::newRow("explain under a 100 Hz band") << QStringList{"explain", "50", "--band", "0.0001-0.0002"} << "is free";
    QTest::newRow("a hundred multiples from 1 kHz") << QStringList{"gaps", "--band", "0.001-30", "--multiples", "100"}
                                                    << "half-waves 1 to 100 counted";
    QTest::newRow("plot of a 100 Hz band") << QStringList{"plot", "x.svg", "--band", "0.0001-0.0002"} << "";
    QTest::newRow("plot of all bands to 1 km") << QStringList{"plot", "x.png", "--bands", "all", "--max-length", "1000"} << "";
    QTest::newRow("beyond every counted stretch") << QStringList{"explain", "1000"} << "beyond every red length counted";
    QTest::newRow("10 m seventeen times") << QStringList{"explain", "88", "--multiples", "20"} << "10 m        17";
    QTest::newRow("kHz written out") << QStringList{"gaps", "--band", "7000kHz-7.3MHz"} << "20.548";
    QTest::newRow("no gap wide enough") << QStringList{"gaps", "--min-width", "50"}
                                        << "no free gap of 50 m or more up to 100 m (half-waves 1 to 15 counted)";
}

void TestCli::hostileButAnswered()
{
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const Run r = cli(args, dir.path());
    QVERIFY(!r.crashed);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(says.toUtf8()), r.out.constData());
    if (args.first() == QLatin1String("plot"))
        QVERIFY(QFileInfo(dir.filePath(args[1])).size() > 0);
}

void TestCli::badInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("no command") << QStringList{} << "no command";
    QTest::newRow("unknown command") << QStringList{"spread"} << "unknown command";
    QTest::newRow("unknown band") << QStringList{"gaps", "--bands", "80,11"} << "--bands";
    QTest::newRow("empty band list") << QStringList{"gaps", "--bands", ""} << "--bands";
    QTest::newRow("band LO >= HI") << QStringList{"gaps", "--band", "7.3-7.0"} << "--band";
    QTest::newRow("band not numbers") << QStringList{"gaps", "--band", "seven-eight"} << "--band";
    QTest::newRow("band NaN") << QStringList{"gaps", "--band", "nan-7"} << "--band";
    QTest::newRow("band infinite") << QStringList{"gaps", "--band", "7-inf"} << "--band";
    QTest::newRow("band zero") << QStringList{"gaps", "--band", "0-7"} << "--band";
    QTest::newRow("band with decimal commas") << QStringList{"gaps", "--band", "7,0-7,3"} << "--band";
    QTest::newRow("band in hexadecimal") << QStringList{"gaps", "--band", "0x7-0x8"} << "--band";
    QTest::newRow("band with a space") << QStringList{"gaps", "--band", "7.0- 7.3"} << "--band";
    QTest::newRow("unknown region") << QStringList{"gaps", "--region", "4"} << "--region";
    QTest::newRow("kHz typed for MHz") << QStringList{"gaps", "--band", "7000-7300"} << "did you mean kHz? write 7000-7300kHz";
    QTest::newRow("band below 1 Hz") << QStringList{"gaps", "--band", "0.0000001-1"} << "--band";
    QTest::newRow("band above 1000 MHz") << QStringList{"gaps", "--band", "900-1300MHz"} << "--band";
    QTest::newRow("unknown unit") << QStringList{"gaps", "--band", "7-7.3GHz"} << "--band";
    QTest::newRow("velocity factor below 0.1") << QStringList{"gaps", "--velocity-factor", "1e-7"} << "--velocity-factor";
    QTest::newRow("image too large") << QStringList{"plot", "big.png", "--size", "4000x4000", "--scale", "8"}
                                     << "image too large: at most 10000000 pixels";
    QTest::newRow("SVG too large") << QStringList{"plot", "s.svg", "--size", "10000x10000", "--scale", "8"}
                                   << "image too large";
    QTest::newRow("too many strokes") << QStringList{"plot", "x.png", "--bands", "all", "--multiples", "100", "--max-length", "100000"}
                                      << "--max-length";
    QTest::newRow("empty range") << QStringList{"plot", "x.png", "--min-length", "50", "--max-length", "40"} << "--min-length";
    QTest::newRow("region without value") << QStringList{"gaps", "--region"} << "--region";
    QTest::newRow("plot takes no format") << QStringList{"plot", "c.png", "--format", "csv"} << "--format";
    QTest::newRow("gaps takes no size") << QStringList{"gaps", "--size=905x81"} << "--size";
    QTest::newRow("unknown option with a value") << QStringList{"gaps", "--colour=red"} << "--colour";
    QTest::newRow("velocity factor with a comma") << QStringList{"gaps", "--velocity-factor", "0,95"} << "--velocity-factor";
    QTest::newRow("velocity factor 0") << QStringList{"gaps", "--velocity-factor", "0"} << "--velocity-factor";
    QTest::newRow("velocity factor above 1") << QStringList{"gaps", "--velocity-factor", "1.2"} << "--velocity-factor";
    QTest::newRow("velocity factor NaN") << QStringList{"gaps", "--velocity-factor", "nan"} << "--velocity-factor";
    QTest::newRow("multiples 0") << QStringList{"gaps", "--multiples", "0"} << "--multiples";
    QTest::newRow("multiples 101") << QStringList{"gaps", "--multiples", "101"} << "--multiples";
    QTest::newRow("multiples fraction") << QStringList{"gaps", "--multiples", "2.5"} << "--multiples";
    QTest::newRow("unknown unit") << QStringList{"gaps", "--unit", "yd"} << "--unit";
    QTest::newRow("unknown format") << QStringList{"gaps", "--format", "xml"} << "--format";
    QTest::newRow("negative min width") << QStringList{"gaps", "--min-width", "-1"} << "--min-width";
    QTest::newRow("zero max length") << QStringList{"gaps", "--max-length", "0"} << "--max-length";
    QTest::newRow("option without value") << QStringList{"gaps", "--bands"} << "--bands";
    QTest::newRow("unknown option") << QStringList{"gaps", "--colour", "red"} << "--colour";
    QTest::newRow("explain without length") << QStringList{"explain"} << "LENGTH";
    QTest::newRow("negative length") << QStringList{"explain", "-3"} << "LENGTH";
    QTest::newRow("length not a number") << QStringList{"explain", "long"} << "LENGTH";
    QTest::newRow("infinite length") << QStringList{"explain", "inf"} << "LENGTH";
    QTest::newRow("plot without file") << QStringList{"plot"} << "FILE";
    QTest::newRow("plot to an unknown type") << QStringList{"plot", "chart.gif"} << ".png or .svg";
    QTest::newRow("bad size") << QStringList{"plot", "c.png", "--size", "905"} << "--size";
    QTest::newRow("bad scale") << QStringList{"plot", "c.png", "--scale", "100"} << "--scale";
}

void TestCli::badInput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const Run r = cli(args, dir.path());
    QVERIFY(!r.crashed);
    QCOMPARE(r.status, 2);
    QVERIFY(r.out.isEmpty());
    const QByteArray firstLine = r.err.split('\n').first();
    QVERIFY2(firstLine.startsWith("longwire-cli: ") && firstLine.contains(named.toUtf8()), r.err.constData());
    if (!args.isEmpty())
        QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());  // nothing written
}

void TestCli::hostileArgumentsNeverCrash()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    const QStringList words = {"gaps", "explain", "plot", "--bands", "--band", "--unit", "--velocity-factor",
                               "--multiples", "--format", "--min-width", "--max-length", "--size", "--scale", "--help",
                               "all", "80,40", "6", "ft", "m", "json", "csv", "text", "0", "-0", "1e308", "-1e308",
                               "nan", "inf", "1.5-1.6", "7-", "-", ",", "", "x", "905x81", "0x0", "99999x99999",
                               "1e-300", "100", "0.0000001", "3.5-3.8", "\xc3\xa6\xc3\xb8", "%s%n", "c.png", "c.svg"};
    QTemporaryDir dir;
    int runs = 0;
    for (; runs < 300; ++runs) {
        QStringList args;
        const int n = int(random.bounded(6));
        for (int i = 0; i < n; ++i)
            args << words[int(random.bounded(words.size()))];
        const Run r = cli(args, dir.path());
        QVERIFY2(!r.crashed && (r.status == 0 || r.status == 1 || r.status == 2),
                 qPrintable(QStringLiteral("seed %1: longwire-cli %2 -> status %3")
                                .arg(seed).arg(args.join(' ')).arg(r.status)));
    }
    qInfo("%d hostile argument lists, seed %u", runs, seed);
}

void TestCli::decimalsIgnoreTheLocale()
{
    // Band edges and the velocity factor are read as plain decimals with a point, whatever the
    // user's locale says; the numbers out are the same too.
    const QStringList args{"gaps", "--band", "7.0-7.3", "--band", "14.07-14.1", "--velocity-factor", "0.95",
                           "--format", "csv"};
    const Run reference = cli(args, QString(), QStringLiteral("C"));
    QCOMPARE(reference.status, 0);
    QVERIFY(reference.out.count('\n') > 3);
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "nb_NO.UTF-8"}) {
        const Run r = cli(args, QString(), QString::fromLatin1(locale));
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, reference.out);
    }
}

void TestCli::conventions_data()
{
    // program, arguments, exit status, text that must start standard output, or (status 2) name the
    // problem on standard error; both programs, without a display
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    const QString cliPath = QStringLiteral(LONGWIRE_CLI), app = QStringLiteral(LONGWIRE_APP);
    QTest::newRow("cli --version") << cliPath << QStringList{"--version"} << 0 << "longwire-cli 1.0.0.0\n";
    QTest::newRow("cli -h") << cliPath << QStringList{"-h"} << 0 << "usage: longwire-cli gaps";
    QTest::newRow("cli gaps -h") << cliPath << QStringList{"gaps", "-h"} << 0 << "usage: longwire-cli gaps";
    QTest::newRow("cli plot --help") << cliPath << QStringList{"plot", "--help"} << 0 << "usage: longwire-cli plot";
    QTest::newRow("cli unknown option") << cliPath << QStringList{"gaps", "--colour"} << 2 << "--colour";
    QTest::newRow("cli missing value") << cliPath << QStringList{"explain", "40", "--unit"} << 2 << "--unit";
    QTest::newRow("longwire --version") << app << QStringList{"--version"} << 0 << "longwire 1.0.0.0\n";
    QTest::newRow("longwire --help") << app << QStringList{"--help"} << 0 << "usage: longwire [--region";
    QTest::newRow("longwire -h") << app << QStringList{"-h"} << 0 << "usage: longwire [--region";
    QTest::newRow("longwire bad region") << app << QStringList{"--region=4"} << 2 << "--region";
    QTest::newRow("longwire region without value") << app << QStringList{"--region"} << 2 << "--region";
    QTest::newRow("longwire unknown option") << app << QStringList{"--colour"} << 2 << "--colour";
    QTest::newRow("longwire argument") << app << QStringList{"extra"} << 2 << "extra";
    QTest::newRow("longwire, no display") << app << QStringList{"--region", "2"} << 1 << "no display";
}

void TestCli::conventions()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, text);
    const Run r = run(program, args, QString(), QString(), false);
    QVERIFY(!r.crashed);
    QCOMPARE(r.status, status);
    if (status == 0) {
        QVERIFY2(r.out.startsWith(text.toUtf8()), r.out.constData());
        QVERIFY(r.err.isEmpty());
    } else {
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(text.toUtf8()), r.err.constData());
    }
}

void TestCli::regionNamesThePlansBands()
{
    // --option=value and --option value alike; in region 2, 80 m reaches 4 MHz: 38 m is red there
    // and free in the window's table.
    const QJsonObject table = json({"explain", "38", "--bands=80"});
    const QJsonObject region2 = json({"explain", "38", "--bands", "80", "--region=2"});
    QVERIFY(table[QStringLiteral("free")].toBool());
    QVERIFY(!region2[QStringLiteral("free")].toBool());
    QCOMPARE(region2[QStringLiteral("inputs")][QStringLiteral("bands")][0][QStringLiteral("highMHz")].toDouble(), 4.0);
    // repeated --bands add up; of --unit the last counts
    const Run twice = cli({"gaps", "--bands", "80", "--bands", "40", "--unit", "ft", "--unit", "m"});
    QCOMPARE(twice.out, cli({"gaps", "--bands", "80,40"}).out);
}

void TestCli::windowCopiesTheGapTable()
{
    // "Copy free lengths" puts on the clipboard what longwire-cli gaps prints for the ticked bands.
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.bandCheckBox(0)->click();  // 160 m too
    w.actCopyFreeLengths->trigger();
    const Run r = cli({"gaps", "--bands", "160,80,40,20,15,10"});
    QCOMPARE(r.status, 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(r.out));
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
