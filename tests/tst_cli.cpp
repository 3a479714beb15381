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

#include "smallfs.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// What is left of a finished process. A run that did not finish in time keeps status -1 and empty
// output and has crashed set, so a test that checks any of these will notice.
struct Run {
    int status = -1;
    bool crashed = false;
    QByteArray out, err;
};

// Runs a program to its end and collects its exit status and both streams. An empty workDir or
// locale leaves that setting as inherited. With withDisplay false, the child sees no display
// server and no chosen Qt platform.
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
        // QProcess reports an empty environment until one has been set. If the display variables
        // were removed above, the locale must be added to that copy, since starting again from the
        // system environment would bring them back.
        QProcessEnvironment env = p.processEnvironment().isEmpty() ? QProcessEnvironment::systemEnvironment()
                                                                   : p.processEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    Run r;
    // This is also false when the program could not be started. The process is killed and waited
    // for once more, so that no child is still running when p is destroyed.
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

// Runs longwire-cli itself. LONGWIRE_CLI must be a string literal, since QStringLiteral accepts
// nothing else.
Run cli(const QStringList& args, const QString& workDir = QString(), const QString& locale = QString())
{
    return run(QStringLiteral(LONGWIRE_CLI), args, workDir, locale);
}

// Asks for JSON by adding the option after the caller's arguments and returns the parsed object. A
// failed run or unreadable output gives only a warning here; the object is then empty if nothing
// could be parsed, and the caller's own checks on its values fail.
QJsonObject json(const QStringList& args)
{
    const Run r = cli(args + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    if (r.status != 0 || error.error != QJsonParseError::NoError)
        qWarning("longwire-cli %s: status %d, %s", qPrintable(args.join(' ')), r.status, r.err.constData());
    return doc.object();
}

// The chart's column for a length when 0 to 100 m cover columns 5 to 900, rounded to the nearest:
// 40 m gives 5 + 358 = 363, and 50 m gives 452.5, which rounds up to 453.
int columnOf(double metres) { return int(std::floor(5 + metres * 895 / 100 + 0.5)); }

}  // namespace

// The tests start the programs as separate processes and judge them by exit status, streams and
// files written. Some also open a TfrmMain in this process and compare its pixels, SVG text or
// clipboard with what the command line produced for the same bands.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the other functions and skips them if it fails, so no chart is
    // compared unless ensureTahoma() has succeeded.
    void initTestCase() { QVERIFY(ensureTahoma()); }
    void gapsAreTheWhiteColumnsOfTheChart_data();
    void gapsAreTheWhiteColumnsOfTheChart();
    void explain_data();
    void explain();
    void feetAndVelocityFactor();
    void lengthsAsTyped();
    void csvAndJsonAgree();
    void plotIsTheWindowsChart();
    void plotNeverLeavesAPartialFile();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void standardOutputIsChecked_data();
    void standardOutputIsChecked();
    void svgIsVectorsInThePngsColumns_data();
    void svgIsVectorsInThePngsColumns();
    void zoomedChartsAreSolid_data();
    void zoomedChartsAreSolid();
    void higherHalfWavesAreSaid();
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

// The first row passes no --bands at all, which pits the program's default bands against the boxes
// the window ticks at start.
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
        // Skips the two-character prefix of the check box's name, leaving the band name in the
        // form that --bands takes.
        const QString name = QString::fromLatin1(BandTable[i].checkBox + 2);
        // The same three cases as the option: the table's own default, every band, or the names in
        // the comma-separated list.
        const bool wanted = bands.isEmpty() ? BandTable[i].tickedAtStart
                                            : bands == QLatin1String("all") || bands.split(',').contains(name);
        w.bandCheckBox(i)->setChecked(wanted);
    }
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Takes the chart widget's own picture, so that column and row numbers below count from the
    // chart's corner and not the window's.
    const QImage chart = w.rc->grab().toImage();

    // The gaps are exact: a red stretch runs from 150 k / f_high, while the chart's last stroke
    // lies up to a step (0.01 m) above that. So every column strictly between the columns of a
    // gap's ends is white, and every white column lies within the columns of a gap's ends.
    std::vector<bool> inside(905, false), within(905, false);
    // Starts below 0 so that the first gap, which begins at 0 m, passes the check that gaps rise
    // and do not touch.
    double previousEnd = -1;
    for (const QJsonValue v : gaps) {
        const double start = v[QStringLiteral("start")].toDouble(), end = v[QStringLiteral("end")].toDouble();
        QVERIFY(start < end);
        QVERIFY(start > previousEnd);
        QCOMPARE(v[QStringLiteral("width")].toDouble(), end - start);
        previousEnd = end;
        // Cut off at 904, the last index of the two vectors. For a gap whose ends fall on columns
        // 100 and 104, within covers 100 to 104 and inside only 101 to 103, because an end column
        // may be either colour.
        for (int c = columnOf(start); c <= std::min(columnOf(end), 904); ++c) {
            within[std::size_t(c)] = true;
            inside[std::size_t(c)] = c > columnOf(start) && c < columnOf(end);
        }
    }
    QCOMPARE(gaps.first()[QStringLiteral("start")].toDouble(), 0.0);
    int white = 0;
    // Columns 5 and 900 carry the ends of the scale, so only those strictly between them are
    // judged.
    for (int c = 6; c < 900; ++c) {
        const bool isWhite = chart.pixelColor(c, 25) == QColor(Qt::white);
        white += isWhite ? 1 : 0;
        // Two one-way checks: inside a gap a column must be white, and a white column must belong
        // to some gap. Columns holding a gap's end satisfy both with either colour.
        QVERIFY2(!inside[std::size_t(c)] || isWhite,
                 qPrintable(QStringLiteral("column %1 is inside a gap but red").arg(c)));
        QVERIFY2(!isWhite || within[std::size_t(c)],
                 qPrintable(QStringLiteral("column %1 is white but in no gap").arg(c)));
    }
    // Makes sure there was a fair amount of white to judge, so that the loop cannot pass on an
    // almost wholly red picture.
    QVERIFY(white > 50);
}

// Each row names the one interval the answer must hinge on. The 80 m band's first half-wave runs
// from 150 / 3.8 = 39.474 m to 150 / 3.5 = 42.857 m, and the lengths are chosen within it, on its
// ends and just below it.
void TestCli::explain_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("free");
    QTest::addColumn<QString>("band");  // of the one red interval, or of the edge above a free length
    QTest::addColumn<int>("multiple");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    const double top80 = double(150.0L / 3.5L);
    // 3.8 has no exact binary form, unlike 3.5, so the division is done in Extended from the
    // decimal text and rounded once at the end. The rows on the short end depend on this being the
    // very double the program compares with.
    const double bottom80 =
        toDouble(Extended(Extended(150) / decimalConstant("3.8")));  // 39.4737 m, exactly k=1 at 3.8 MHz
    QTest::newRow("red") << QStringList{"40"} << false << "80" << 1 << bottom80 << top80;
    QTest::newRow("free, below 80 m") << QStringList{"38.5"} << true << "80" << 1 << bottom80 << top80;
    // 42.857 m is red in five bands at once; alone, 80 m's first multiple ends exactly there.
    QTest::newRow("the band edge itself") << QStringList{QString::number(top80, 'g', 17), "--bands", "80"} << false
                                          << "80" << 1 << bottom80 << top80;
    // Seventeen significant digits bring back the same double when read, so the program receives
    // exactly the end of the interval, which counts as red.
    QTest::newRow("the short end itself") << QStringList{QString::number(bottom80, 'g', 17)} << false << "80" << 1
                                          << bottom80 << top80;
    // The chart's last stroke (39.477 m) is not the end: lengths below it down to 150/3.8 are red too.
    QTest::newRow("below the last stroke") << QStringList{"39.475"} << false << "80" << 1 << bottom80 << top80;
    // The next double below the short end is already free, so the edge may not be off by even one
    // rounding step.
    QTest::newRow("a hair below the short end") << QStringList{QString::number(std::nextafter(bottom80, 0.0), 'g', 17)}
                                                << true << "80" << 1 << bottom80 << top80;
    // A band given by its edges is reported under the text it was typed with, and otherwise gives
    // the same interval as 80 m.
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
    // For a free length the interval to check is the nearest red one above it; for a red length it
    // is the one it lies in.
    const QJsonObject interval = free ? r[QStringLiteral("above")].toObject()
                                      : r[QStringLiteral("red")].toArray().first().toObject();
    // The rows are picked so that a single interval covers the length. Otherwise first() above
    // could be looking at another band.
    if (!free)
        QCOMPARE(r[QStringLiteral("red")].toArray().size(), 1);
    QCOMPARE(interval[QStringLiteral("band")].toString(), band);
    QCOMPARE(interval[QStringLiteral("multiple")].toInt(), multiple);
    QCOMPARE(interval[QStringLiteral("start")].toDouble(), start);
    QCOMPARE(interval[QStringLiteral("end")].toDouble(), end);
    if (free) {
        const QJsonObject gap = r[QStringLiteral("gap")].toObject();
        // The gap must fit between its neighbours: it ends where the red interval above starts and
        // starts where the one below ends, with the asked length above its start.
        QCOMPARE(gap[QStringLiteral("end")].toDouble(), start);
        QVERIFY(gap[QStringLiteral("start")].toDouble() < args.first().toDouble());
        QCOMPARE(r[QStringLiteral("below")].toObject()[QStringLiteral("end")].toDouble(),
                 gap[QStringLiteral("start")].toDouble());
    }
    // The text form says the same.
    const Run text = cli(QStringList{QStringLiteral("explain")} + args);
    QCOMPARE(text.status, 0);
    QVERIFY(text.out.contains(free ? "is free" : "is to be avoided"));
}

void TestCli::feetAndVelocityFactor()
{
    const QJsonArray metres = json({QStringLiteral("gaps")})[QStringLiteral("gaps")].toArray();
    // The range is 100 m written in feet, about 328.08, so that both calls cover the same stretch
    // of wire and must find the same number of gaps.
    const QJsonArray feet =
        json({QStringLiteral("gaps"), QStringLiteral("--unit"), QStringLiteral("ft"), QStringLiteral("--max-length"),
              QString::number(100 / 0.3048, 'g', 17)})[QStringLiteral("gaps")]
            .toArray();
    QCOMPARE(feet.size(), metres.size());
    // Feet are turned back into metres before comparing, and the tolerance covers the rounding of
    // the two conversions.
    for (int i = 0; i < metres.size(); ++i)
        QVERIFY(qAbs(feet[i][QStringLiteral("end")].toDouble() * 0.3048 - metres[i][QStringLiteral("end")].toDouble()) <
                1e-9);

    // Half the velocity factor halves every length: multiple 2k then lies where multiple k did.
    const QJsonObject r = json({QStringLiteral("explain"), QStringLiteral("40"), QStringLiteral("--bands"),
                                QStringLiteral("80"), QStringLiteral("--velocity-factor"), QStringLiteral("0.5"),
                                QStringLiteral("--multiples"), QStringLiteral("30")});
    const QJsonArray red = r[QStringLiteral("red")].toArray();
    // At half speed, multiple 1 ends at 21.43 m, multiple 2 runs from 39.47 to 42.86 m and
    // multiple 3 starts at 59.21 m, so 40 m meets only the second.
    QCOMPARE(red.size(), 1);
    QCOMPARE(red[0][QStringLiteral("multiple")].toInt(), 2);
    QCOMPARE(red[0][QStringLiteral("end")].toDouble(), double(150.0L / 3.5L));
    // And with a velocity factor of 0.5, 15 multiples end at half the lengths.
    const QJsonArray short66 =
        json({QStringLiteral("gaps"), QStringLiteral("--bands"), QStringLiteral("6"),
              QStringLiteral("--velocity-factor"), QStringLiteral("0.5")})[QStringLiteral("gaps")]
            .toArray();
    // After the last counted stretch the rest of the range is one gap, so its start is where
    // multiple 15 ends: 45 m at full speed, half of that here.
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
    // Two lines come before the rows, the remark on what was counted and the column names. They
    // are taken off so that line i matches gap i.
    QCOMPARE(lines.takeFirst(), QByteArray("# half-waves 1 to 15 counted"));
    QCOMPARE(lines.takeFirst(), QByteArray("start_m,end_m,width_m,not_free_of"));
    QCOMPARE(lines.size(), gaps.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines[i].split(',');
        // Checked before the cells are used by index.
        QVERIFY(cells.size() >= 4);
        QVERIFY(cells[2].toDouble() >= 0.5);
        // The tolerance leaves room for rounding in the printed cells; the JSON numbers are read
        // as they are.
        QVERIFY(qAbs(cells[0].toDouble() - gaps[i][QStringLiteral("start")].toDouble()) < 1e-6);
        QVERIFY(qAbs(cells[1].toDouble() - gaps[i][QStringLiteral("end")].toDouble()) < 1e-6);
    }
    const Run text = cli(args);
    // what the rule is for, what was counted, the header, the rows, what the column of higher
    // half-waves means, and the bands whose quarter-wave is longer than some of the lengths
    const QList<QByteArray> textLines = text.out.trimmed().split('\n');
    // How many bands get such a line depends on the bands and lengths asked for, so the lines are
    // counted and not assumed.
    const auto quarter = std::count_if(textLines.begin(), textLines.end(), [](const QByteArray& l) {
        return l.startsWith("shorter than a quarter-wave on ");
    });
    QVERIFY(quarter > 0);
    // The 4 stands for the rule, the line on what was counted, the header and the explanation of
    // the last column.
    QCOMPARE(textLines.size(), gaps.size() + 4 + int(quarter));
    QVERIFY(
        textLines.first().startsWith("the rule of thumb, for a random wire fed through a 9:1 transformer or a tuner"));
    // The quarter-wave lines close the output, so the explanation is the line just before them.
    // With two of them it is the third from the end.
    QVERIFY(textLines[textLines.size() - 1 - int(quarter)].endsWith("only lengths between them are free"));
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
    // Both pictures are brought to one pixel format, so that the comparison below is about colours
    // and not about how the two were stored.
    const QImage window = w.rc->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage plotted = QImage(png).convertToFormat(QImage::Format_ARGB32);
    // the window's chart, and under it a line naming the bands, the plan and the unit
    QCOMPARE(plotted.size(), QSize(905, 81 + 17));
    // Only the upper 81 rows are compared, since the window's chart has no caption line under it.
    QCOMPARE(plotted.copy(0, 0, 905, 81), window);

    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    // The SVG gets only a rough check here, that it is one and carries the asked width. Its
    // contents are compared in svgIsVectorsInThePngsColumns().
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
    // The folders on the way do not exist. The program must say so in one line and end with status
    // 1, which marks a failed write, while 2 marks bad input.
    const Run nowhere = cli({QStringLiteral("plot"), dir.filePath(QStringLiteral("no/such/folder/chart.png"))});
    QCOMPARE(nowhere.status, 1);
    QCOMPARE(nowhere.err.count('\n'), 1);
    QVERIFY(nowhere.err.contains("cannot write"));

    // A neighbour that must still be the only file in the folder after the failed runs.
    QFile readOnly(dir.filePath(QStringLiteral("kept.png")));
    QVERIFY(readOnly.open(QIODevice::WriteOnly));
    readOnly.write("what was there before");
    readOnly.close();
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    // Reading and entering stay allowed and only writing is taken away, so the program can reach
    // the folder but cannot create a file in it.
    QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Run locked = cli({QStringLiteral("plot"), dir.filePath(QStringLiteral("locked/chart.png"))});
    if (::geteuid() != 0) {  // root writes anywhere
        QCOMPARE(locked.status, 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("locked/chart.png"))));
    }
    // The listing does not go into subfolders, so it also holds for root, whose chart ends up
    // inside "locked". A leftover temporary file in the top folder would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.png")});
}

void TestCli::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("freePages");
    // Pictures larger than the room left: the disk takes part of the write, then refuses the rest.
    const QStringList png{"--bands", "all", "--size", "10000x1000"};  // about 35 kB
    // Five very narrow bands with up to a hundred multiples each give many separate strokes, which
    // makes the vector file long enough to overrun the free room.
    const QStringList svg{"--band",       "50-50.0001", "--band", "51-51.0001", "--band",      "52-52.0001",
                          "--band",       "53-53.0001", "--band", "54-54.0001", "--multiples", "100",
                          "--max-length", "300",        "--size", "10000x50"};  // 23 kB
    // From no room at all to room for part of the picture. With pages of 4096 bytes, five are
    // 20480 bytes, still short of the smaller picture's 23 kB.
    for (int pages : {0, 1, 3, 5}) {
        QTest::addRow("PNG, %d pages free", pages) << "keep.png" << png << pages;
        QTest::addRow("SVG, %d pages free", pages) << "keep.svg" << svg << pages;
    }
}

void TestCli::fullDiskKeepsTheOldFile()
{
    // On a real full file system: exit 1 with one line and the system's reason, the old file as it
    // was, byte for byte, and no temporary file left.
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    QFETCH(int, freePages);
    // Mounting may not be possible on every machine, and then the test is skipped with the reason
    // instead of failing.
    SmallFileSystem disk(64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QByteArray before = "the chart that was there before\n";
    QFile old(disk.filePath(name));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(before);
    old.close();
    // The room is measured out only after the old file is written, since that file takes space on
    // the same disk.
    QVERIFY(disk.leaveFree(freePages));
    // Run from inside the small file system with a bare file name, which is also why the message
    // below quotes just that name.
    const Run r = cli(QStringList{QStringLiteral("plot"), name} + args, disk.path());
    QCOMPARE(r.status, 1);
    QCOMPARE(QString::fromUtf8(r.err),
             QStringLiteral("longwire-cli: plot: cannot write \"%1\": No space left on device\n").arg(name));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    // Hidden files are listed too, because a temporary file may well have a name starting with a
    // dot.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("filler"), name}));
}

void TestCli::standardOutputIsChecked_data()
{
    QTest::addColumn<QStringList>("args");
    // Each output format is tried for both commands, and help and version text are held to the
    // same rule: output that cannot be written is an error.
    for (const char* format : {"text", "csv", "json"}) {
        QTest::addRow("gaps, %s", format) << QStringList{"gaps", "--format", format};
        QTest::addRow("explain, %s", format) << QStringList{"explain", "38.5", "--format", format};
    }
    QTest::newRow("help") << QStringList{"gaps", "--help"};
    QTest::newRow("version") << QStringList{"--version"};
}

void TestCli::standardOutputIsChecked()
{
    // A full device and a closed standard output: one line with the reason, status 1, as cat gives.
    QFETCH(QStringList, args);
    // /dev/full accepts being opened but refuses every write for lack of space. With >&- the
    // program starts with no standard output at all.
    const struct {
        const char* redirect;
        const char* reason;
    } cases[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
    for (const auto& c : cases) {
        QProcess p;
        // The shell is there only for the redirection. The first argument after the script becomes
        // $0 and the rest become $@, which keeps each argument whole, and exec replaces the shell,
        // so the exit status and error text are the program's own.
        p.start(QStringLiteral("bash"),
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("exec \"$0\" \"$@\" %1").arg(QLatin1String(c.redirect)),
                            QStringLiteral(LONGWIRE_CLI)} +
                    args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("longwire-cli: write error: %1\n").arg(QLatin1String(c.reason)));
    }
}

void TestCli::hostileButAnswered_data()
{
    // Inputs whose walks run far (bands far below any amateur band, a hundred multiples) but whose
    // answers are small: each is answered, and quickly, because gaps and explain use each stretch's
    // two ends and plot passes over what lies beyond its range in closed form (the work bound is
    // checked in tst_exact). The 30 s limit of cli() is only a safety net.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    // Even at the upper edge of 1 MHz the first half-wave starts at 150 / 1 = 150 m, beyond the
    // 100 m looked at, so the whole range is one gap.
    QTest::newRow("gaps of a 1 Hz to 1 MHz band") << QStringList{"gaps", "--band", "0.000001-1"} << "0.000  100.000";
    QTest::newRow("explain under a 100 Hz band")
        << QStringList{"explain", "50", "--band", "0.0001-0.0002"} << "is free";
    QTest::newRow("a hundred multiples from 1 kHz") << QStringList{"gaps", "--band", "0.001-30", "--multiples", "100"}
                                                    << "half-waves 1 to 100 counted";
    QTest::newRow("plot of a 100 Hz band") << QStringList{"plot", "x.svg", "--band", "0.0001-0.0002"} << "";
    QTest::newRow("plot of all bands to 1 km")
        << QStringList{"plot", "x.png", "--bands", "all", "--max-length", "1000"} << "";
    // On 6 m, multiple 15 ends at 15 x 150 / 50 = 45 m and multiple 16 starts at 16 x 150 / 52 =
    // 46.154 m. The length lies between them, past everything counted but still below the next
    // half-wave.
    QTest::newRow("beyond every counted stretch")
        << QStringList{"explain", "45.5", "--bands", "6"}
        << "beyond every red length counted (half-waves 1 to 15 counted); the longest "
           "ends at 45.000 m, band 6 m, multiple 15; more half-waves begin above it: "
           "16 on 6 m at 46.154 m";
    // The seventeenth half-wave on 10 m runs from 85.859 to 91.071 m, so 88 m is found only
    // because 20 multiples are asked for; the usual 15 would stop short of it.
    QTest::newRow("10 m seventeen times") << QStringList{"explain", "88", "--multiples", "20"} << "10 m        17";
    // A unit on either edge is understood, and the two may differ. The first half-wave starts at
    // 150 / 7.3 = 20.548 m, which is where the first gap ends.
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
    // A plot is judged by its file. The name in args[1] is relative, so the file lies in the
    // working directory given above.
    if (args.first() == QLatin1String("plot"))
        QVERIFY(QFileInfo(dir.filePath(args[1])).size() > 0);
}

// Each row holds an argument list and a piece of text that the first error line must contain,
// usually the option at fault, so that the user learns what to correct.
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
    // Read as MHz these edges are far too high. The message is expected to offer the likely
    // intended spelling as well as refusing.
    QTest::newRow("kHz typed for MHz") << QStringList{"gaps", "--band", "7000-7300"}
                                       << "did you mean kHz? write 7000-7300kHz";
    QTest::newRow("band below 1 Hz") << QStringList{"gaps", "--band", "0.0000001-1"} << "--band";
    QTest::newRow("band above 1000 MHz") << QStringList{"gaps", "--band", "900-1300MHz"} << "--band";
    QTest::newRow("unknown unit") << QStringList{"gaps", "--band", "7-7.3GHz"} << "--band";
    QTest::newRow("velocity factor below 0.1")
        << QStringList{"gaps", "--velocity-factor", "1e-7"} << "--velocity-factor";
    // 4000 x 8 by 4000 x 8 makes 1024 million pixels, far above the limit. Neither number is
    // excessive alone, so the product has to be checked.
    QTest::newRow("image too large") << QStringList{"plot", "big.png", "--size", "4000x4000", "--scale", "8"}
                                     << "image too large: at most 10000000 pixels";
    QTest::newRow("SVG too large") << QStringList{"plot", "s.svg", "--size", "10000x10000", "--scale", "8"}
                                   << "image too large";
    QTest::newRow("too many strokes") << QStringList{"plot",        "x.png", "--bands",      "all",
                                                     "--multiples", "100",   "--max-length", "100000"}
                                      << "--max-length";
    QTest::newRow("empty range") << QStringList{"plot", "x.png", "--min-length", "50", "--max-length", "40"}
                                 << "--min-length";
    QTest::newRow("region without value") << QStringList{"gaps", "--region"} << "--region";
    QTest::newRow("plot takes no format") << QStringList{"plot", "c.png", "--format", "csv"} << "--format";
    QTest::newRow("gaps takes no size") << QStringList{"gaps", "--size=905x81"} << "--size";
    // With the value attached by "=", the message must still name the option itself.
    QTest::newRow("unknown option with a value") << QStringList{"gaps", "--colour=red"} << "--colour";
    QTest::newRow("velocity factor with a comma")
        << QStringList{"gaps", "--velocity-factor", "0,95"} << "--velocity-factor";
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
    // No wire is 10 km long: such lengths are refused, not printed with hundreds of digits.
    QTest::newRow("length beyond 10 km") << QStringList{"explain", "1e308"}
                                         << "LENGTH: 1e308 is beyond 10000 m";
    // The limit is told in the unit the user chose: 10000 / 0.3048 = 32808.399 ft. The 40000 ft
    // asked for would be 12192 m.
    QTest::newRow("length beyond 10 km in feet") << QStringList{"explain", "40000", "--unit", "ft"}
                                                 << "LENGTH: 40000 is beyond 32808.399 ft";
    // the same words for the same fault, whichever command: a negative number is no option
    QTest::newRow("negative model length") << QStringList{"model", "-20"} << "LENGTH: -20 is negative";
    QTest::newRow("negative explain length") << QStringList{"explain", "-3"}
                                             << "LENGTH: -3 is negative; type a length above 0 m";
    QTest::newRow("no wire") << QStringList{"explain", "0"} << "LENGTH: 0 is no wire";
    QTest::newRow("unknown unit") << QStringList{"explain", "20 yd"} << "yd is not a unit here";
    QTest::newRow("gaps beyond 10 km") << QStringList{"gaps", "--max-length", "1e300"}
                                       << "--max-length: 1e300 is beyond 10000 m";
    QTest::newRow("plot beyond 10 km") << QStringList{"plot", "x.png", "--max-length", "1e9"} << "--max-length";
    // Both options are out of range here, and the text matches whichever of --min-length and
    // --max-length is reported.
    QTest::newRow("plot from beyond 10 km")
        << QStringList{"plot", "x.svg", "--min-length", "20000", "--max-length", "30000"} << "--m";
}

void TestCli::badInput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const Run r = cli(args, dir.path());
    QVERIFY(!r.crashed);
    // Status 2 is kept for input that was refused, and standard output stays empty so that a pipe
    // never receives half an answer.
    QCOMPARE(r.status, 2);
    QVERIFY(r.out.isEmpty());
    const QByteArray firstLine = r.err.split('\n').first();
    QVERIFY2(firstLine.startsWith("longwire-cli: ") && firstLine.contains(named.toUtf8()), r.err.constData());
    // Called with no arguments at all, the program may add more lines after the first, so the
    // one-line rule is tested only when there were arguments.
    if (!args.isEmpty())
        QCOMPARE(r.err.count('\n'), 1);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());  // nothing written
}

void TestCli::hostileArgumentsNeverCrash()
{
    // A new seed on each run tries other combinations over time. It is printed on failure and at
    // the end, and putting it here in place of the random one repeats the same argument lists.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    // Valid commands and options are mixed with numbers at the limits, empty and non-ASCII text
    // and printf directives, so that many lists get past the first checks before something odd
    // turns up.
    const QStringList words = {"gaps", "explain", "plot", "--bands", "--band", "--unit", "--velocity-factor",
                               "--multiples", "--format", "--min-width", "--max-length", "--size", "--scale", "--help",
                               "all", "80,40", "6", "ft", "m", "json", "csv", "text", "0", "-0", "1e308", "-1e308",
                               "nan", "inf", "1.5-1.6", "7-", "-", ",", "", "x", "905x81", "0x0", "99999x99999",
                               "1e-300", "100", "0.0000001", "3.5-3.8", "\xc3\xa6\xc3\xb8", "%s%n", "c.png", "c.svg"};
    // Some lists are valid plots to c.png or c.svg. Those files land here and vanish with the
    // folder.
    QTemporaryDir dir;
    int runs = 0;
    for (; runs < 300; ++runs) {
        QStringList args;
        // From 0 to 5 words, so the empty command line is tried as well.
        const int n = int(random.bounded(6));
        for (int i = 0; i < n; ++i)
            args << words[int(random.bounded(words.size()))];
        const Run r = cli(args, dir.path());
        // Any of the three documented outcomes will do, as the lists are random. Only a crash, a
        // run past the time limit or another status counts as a failure.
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
    // Makes sure the reference holds rows, not just the remark and the header, before the others
    // are compared with it.
    QVERIFY(reference.out.count('\n') > 3);
    // These locales write a decimal comma. A number read or printed by the user's locale would
    // change the output, which must match byte for byte.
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
    // The arguments are good, so the program gets as far as needing a display and ends with status
    // 1. The bad ones above end with 2 although there is no display either, which shows that
    // arguments are checked first.
    QTest::newRow("longwire, no display") << app << QStringList{"--region", "2"} << 1 << "no display";
    // the model window's wire, refused before any display as longwire-cli model refuses it
    QTest::newRow("longwire --model too short")
        << app << QStringList{"--model", "0.2"} << 2 << "LENGTH: 0.2 is below 0.5 m";
    QTest::newRow("longwire --model, a bad ground")
        << app << QStringList{"--model", "20", "--ground", "mud"} << 2 << "--ground: \"mud\" is not a ground";
    QTest::newRow("longwire wire option without --model")
        << app << QStringList{"--height", "12"} << 2 << "--height describes the wire of --model LENGTH";
    QTest::newRow("longwire --model, no display") << app << QStringList{"--model", "20.5"} << 1 << "no display";
    QTest::newRow("longwire --model=, no display") << app << QStringList{"--model="} << 1 << "no display";
    // Suggest's garden, refused as longwire-cli suggest refuses it
    QTest::newRow("longwire --suggest, a garden too long")
        << app << QStringList{"--model", "14", "--max-length", "500", "--suggest"} << 2
        << "--max-length: 500 is beyond 200 m";
    QTest::newRow("longwire --suggest without --model")
        << app << QStringList{"--suggest"} << 2 << "--suggest searches lengths for the wire of --model LENGTH";
}

void TestCli::conventions()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, text);
    // The last argument takes the display away, so help, version and refusals must work on a
    // machine without a desktop.
    const Run r = run(program, args, QString(), QString(), false);
    QVERIFY(!r.crashed);
    QCOMPARE(r.status, status);
    if (status == 0) {
        QVERIFY2(r.out.startsWith(text.toUtf8()), r.out.constData());
        QVERIFY(r.err.isEmpty());
    } else {
        // A failure says nothing on standard output and exactly one line on standard error; a
        // success does the reverse and leaves standard error empty.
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
    // Changes the ticks from their starting state, so that the copied text must follow the boxes
    // and not a fixed list. The command below names the starting bands plus this one.
    w.bandCheckBox(0)->click();  // 160 m too
    w.actCopyFreeLengths->trigger();
    const Run r = cli({"gaps", "--bands", "160,80,40,20,15,10"});
    QCOMPARE(r.status, 0);
    // The whole text is compared, remarks and header included, so any change to the table must
    // reach the window and the command line alike.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(r.out));
}

namespace {

// Whether each column of an image's row is red.
QVector<bool> redColumnsOf(const QImage& image, int row)
{
    // Only pure red counts. A blended pixel at a soft edge is reported as not red, which lets the
    // comparisons below notice it.
    QVector<bool> red;
    for (int x = 0; x < image.width(); ++x)
        red << (image.pixelColor(x, row) == QColor(255, 0, 0));
    return red;
}

// The SVG at its own size, times scale.
QImage renderSvg(const QString& path, int scale)
{
    QSvgRenderer renderer(path);
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground must be filled before anything is drawn
    // over it.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Without a target rectangle the drawing is stretched over the whole image, which is what
    // applies the scale: at 8, one chart column becomes eight pixels.
    renderer.render(&painter);
    return image;
}

}  // namespace

// Each row is a set of plot options given unchanged to both the PNG and the SVG, covering bands,
// width, zoom, unit and velocity factor.
void TestCli::svgIsVectorsInThePngsColumns_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("as the window") << QStringList{};
    QTest::newRow("all bands, wide") << QStringList{"--bands", "all", "--size", "1600x81"};
    QTest::newRow("zoomed") << QStringList{"--bands", "10,6", "--max-length", "8"};
    QTest::newRow("feet") << QStringList{"--unit", "ft", "--bands", "40,20"};
    QTest::newRow("velocity factor, all half-waves") << QStringList{"--velocity-factor", "0.95", "--multiples", "all"};
}

void TestCli::svgIsVectorsInThePngsColumns()
{
    // The SVG is drawn in vectors: no embedded picture. Rendered back at its own size, its red lies
    // in the PNG's columns; at 8x every column is wholly red or not at all, with no blurred edge.
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("c.png")), svg = dir.filePath(QStringLiteral("c.svg"));
    QCOMPARE(cli(QStringList{QStringLiteral("plot"), png} + args).status, 0);
    QCOMPARE(cli(QStringList{QStringLiteral("plot"), svg} + args).status, 0);
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains("<image") && !text.contains("base64"));
    // A bound on the file's size: runs of red must be drawn as few shapes, not as one for every
    // stroke in the list.
    QVERIFY(text.size() < 40000);
    const QImage raster = QImage(png).convertToFormat(QImage::Format_ARGB32);
    const QImage vector = renderSvg(svg, 1);
    // the chart at the PNG's size, and under it a line saying what it shows, in both
    QCOMPARE(vector.size(), raster.size());
    QVERIFY(text.contains(">bands ") && text.contains(" counted; lengths in "));
    const int row = 25;
    const QVector<bool> expected = redColumnsOf(raster, row);
    // There must be some red on this row; otherwise two blank pictures would agree.
    QVERIFY(expected.contains(true));
    QCOMPARE(redColumnsOf(vector, row), expected);
    const QImage big = renderSvg(svg, 8);
    // Leaves out the outline on both sides: at 905 columns this covers chart columns 6 to 899,
    // each eight pixels wide.
    for (int x = 8 * 6; x < 8 * (raster.width() - 5); ++x) {
        const QColor c = big.pixelColor(x, 8 * row);
        QVERIFY2(c == QColor(255, 0, 0) || c == QColor(255, 255, 255),
                 qPrintable(QStringLiteral("column %1: %2").arg(x).arg(c.name())));
        // Pixels 48 to 55 all belong to chart column 6, so the eight must share the colour that
        // column has in the PNG.
        QCOMPARE(c == QColor(255, 0, 0), expected[x / 8]);
    }
    // The same chart from the window's "Save chart as…" gives the same bytes.
    if (args.isEmpty()) {
        // The window opens with the same settings as a plot without options, so only the row
        // without arguments can be compared with it.
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(QByteArray::fromStdString(w.chartSvgText()), text);
    }
}

// From the full range down to a millimetre. The rows place the range wholly inside a red stretch,
// across an edge, or over many bands at once.
void TestCli::zoomedChartsAreSolid_data()
{
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("0-100 m, as the window") << QStringList{"80", "40", "20", "15", "10"} << 0.0 << 100.0;
    QTest::newRow("10 m and 6 m, 0-8 m") << QStringList{"10", "6"} << 0.0 << 8.0;
    QTest::newRow("the last 1 cm") << QStringList{"80", "40", "20", "15", "10"} << 99.99 << 100.0;
    // The first half-wave on 10 m runs from 5.051 to 5.357 m, so this range has no edge in it and
    // every column must be red.
    QTest::newRow("inside 10 m's first stretch") << QStringList{"10"} << 5.2 << 5.21;
    // The seventh half-wave on 10 m ends at 7 x 150 / 28 = 37.5 m, in the middle of the range.
    QTest::newRow("an edge in 1 cm") << QStringList{"10"} << 37.495 << 37.505;
    QTest::newRow("all bands, 20-22 m") << QStringList{"all"} << 20.0 << 22.0;
    QTest::newRow("1 mm over 40 m's edge") << QStringList{"40"} << 41.6661 << 41.6671;
}

void TestCli::zoomedChartsAreSolid()
{
    // At any zoom, a column whose lengths all lie in a red stretch is red, and one whose lengths all
    // lie in a gap is white: the gaps are those longwire-cli gaps reports.
    QFETCH(QStringList, bands);
    QFETCH(double, from);
    QFETCH(double, to);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("z.png"));
    // Seventeen digits hand the program exactly the ends used in the sums below. At a range of 1
    // mm, fewer digits could shift an edge by a column.
    const QString fromText = QString::number(from, 'g', 17), toText = QString::number(to, 'g', 17);
    const QStringList common{QStringLiteral("--bands"), bands.join(QLatin1Char(','))};
    QCOMPARE(cli(QStringList{QStringLiteral("plot"), png, QStringLiteral("--min-length"), fromText,
                             QStringLiteral("--max-length"), toText} + common).status, 0);
    const QJsonArray gaps = json(QStringList{QStringLiteral("gaps"), QStringLiteral("--max-length"), toText} + common)
                                [QStringLiteral("gaps")].toArray();
    const QImage image = QImage(png).convertToFormat(QImage::Format_ARGB32);
    // The range always covers 895 column steps, whatever the zoom.
    const double perColumn = (to - from) / 895;
    int red = 0, white = 0;
    for (int c = 6; c < 900; ++c) {  // inside the outline
        // A column stands for half a step on each side of its centre. From 0 to 100 m, column 363
        // covers 39.944 to 40.056 m.
        const double lo = from + (c - 5 - 0.5) * perColumn, hi = from + (c - 5 + 0.5) * perColumn;
        bool inGap = false, touchesGap = false;
        for (const auto& g : gaps) {
            const double gLo = g[QStringLiteral("start")].toDouble(), gHi = g[QStringLiteral("end")].toDouble();
            // inGap needs the whole column inside a single gap, while touchesGap is set by the
            // slightest overlap with any of them.
            inGap = inGap || (gLo < lo && hi < gHi);
            touchesGap = touchesGap || (gLo < hi && lo < gHi);
        }
        const QColor colour = image.pixelColor(c, 25);
        // No overlap with a gap means the column is wholly red. A column that overlaps one without
        // lying inside it holds an edge, and its colour is left open.
        if (!touchesGap) {
            ++red;
            QVERIFY2(colour == QColor(255, 0, 0),
                     qPrintable(
                         QStringLiteral("column %1 (%2 to %3 m) is red").arg(c).arg(lo, 0, 'f', 6).arg(hi, 0, 'f', 6)));
        } else if (inGap) {
            ++white;
            QVERIFY2(
                colour == QColor(255, 255, 255),
                qPrintable(
                    QStringLiteral("column %1 (%2 to %3 m) is free").arg(c).arg(lo, 0, 'f', 6).arg(hi, 0, 'f', 6)));
        }
    }
    // Of the 894 columns looked at, more than 800 must have been decided, so edge columns cannot
    // hide most of the picture from the test.
    QVERIFY(red + white > 800);
}

void TestCli::higherHalfWavesAreSaid()
{
    // 88 m with the window's bands: clear of the 15 half-waves drawn, but not free.
    const Run text = cli({"explain", "88"});
    // The first line of the output is skipped and the rest must start with the verdict followed by
    // the table of higher half-waves.
    QVERIFY2(text.out.mid(text.out.indexOf('\n') + 1)
                 .startsWith("88.000 m is clear of half-waves 1 to 15, but not free: more half-waves land on it\n"
                             "band  multiple  from (m)  to (m)\n"
                             "10 m        17    85.859  91.071\n"),
             text.out.constData());
    // 47 m lies past multiple 15, which ends at 45 m, but within multiple 16 on 6 m, from 46.154
    // to 48 m. So it is not free, and the verdict tells this apart from a plain red.
    const QJsonObject j = json({"explain", "47", "--bands", "6"});
    QCOMPARE(j[QStringLiteral("free")].toBool(), false);
    QCOMPARE(j[QStringLiteral("verdict")].toString(), QStringLiteral("higher"));
    QCOMPARE(j[QStringLiteral("higher")].toArray().first()[QStringLiteral("multiple")].toInt(), 16);
    QCOMPARE(json({"explain", "38.5"})[QStringLiteral("verdict")].toString(), QStringLiteral("free"));
    // Counting all of them, 88 m is red, and the gaps agree with every multiple of the formula.
    QVERIFY(cli({"explain", "88", "--multiples", "all"})
                .out.contains("is to be avoided (every half-wave up to 100 m counted)"));
    const QJsonArray every = json({"gaps", "--bands", "6", "--multiples", "all"})[QStringLiteral("gaps")].toArray();
    QVERIFY(!every.isEmpty());
    for (const auto& g : every) {
        // The middle of each gap is tested against the formula itself. Multiple 39 starts at 112.5
        // m, so the loop goes past every half-wave that can reach the 100 m range.
        const double mid = (g[QStringLiteral("start")].toDouble() + g[QStringLiteral("end")].toDouble()) / 2;
        for (int k = 1; k < 40; ++k)  // 6 m: 150 k / 52 to 150 k / 50
            QVERIFY(!(150.0 * k / 52 <= mid && mid <= 150.0 * k / 50));
        // With every half-wave counted, nothing is left over that could still land in a gap.
        QVERIFY(g[QStringLiteral("notFreeOf")].toArray().isEmpty());
    }
    const QJsonArray counted = json({"gaps", "--bands", "6"})[QStringLiteral("gaps")].toArray();
    const QJsonObject last = counted.last()[QStringLiteral("notFreeOf")].toArray().first().toObject();
    // The last gap runs from 45 m to the end of the range. Multiple 34 starts at 98.08 m and still
    // falls in it, while 35 would start at 100.96 m.
    QCOMPARE(last[QStringLiteral("fromMultiple")].toInt(), 16);
    QCOMPARE(last[QStringLiteral("toMultiple")].toInt(), 34);
}

// Unlike the chart parts' test, this one opens windows and uses the clipboard, so it needs the
// application object that this main creates.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"

// LENGTH as a ham types it: a decimal comma, a unit after the number; the answer is the one for the
// plain number in the unit asked.
void TestCli::lengthsAsTyped()
{
    // Each pair must give the same output byte for byte. In the last one the typed unit differs
    // from the unit of the answer: 12.192 m is 40 x 0.3048, exactly 40 ft.
    const struct {
        QStringList typed, plain;
    } cases[] = {{{"explain", "20,5"}, {"explain", "20.5"}},
                 {{"explain", "39,89 m"}, {"explain", "39.89"}},
                 {{"explain", "67ft", "--unit", "ft"}, {"explain", "67", "--unit", "ft"}},
                 {{"explain", "12.192 m", "--unit", "ft"}, {"explain", "40", "--unit", "ft"}}};
    for (const auto& c : cases) {
        const Run typed = cli(c.typed), plain = cli(c.plain);
        // Checked before the comparison, since two refused inputs would both leave standard output
        // empty and so appear to agree.
        QVERIFY2(typed.status == 0 && !typed.out.isEmpty(), typed.err.constData());
        QCOMPARE(typed.out, plain.out);
    }
}
