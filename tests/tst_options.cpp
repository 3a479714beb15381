// longwire-cli's options read in-process: the table every option is declared in, the values and
// ranges it accepts, lengths in the unit given, and the bash completion agreeing with it.
#include "options.h"
#include "smallfs.h"
#include "mystation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// The message of the usage error parse() raises, or "" when it accepts the arguments.
QString refusal(const QStringList& args)
{
    try {
        parse(args);
    } catch (const Failure& f) {
        return f.status == ExitUsage ? f.message : QStringLiteral("status %1: %2").arg(f.status).arg(f.message);
    }
    return QString();
}

QStringList commandsOf(const OptionRow& row)
{
    QStringList commands;
    for (const char* c : {"gaps", "explain", "plot", "model", "suggest"})
        if (row.takenBy(QLatin1String(c)))
            commands << QLatin1String(c);
    return commands;
}

// What a command needs besides the option to be parsed at all.
QStringList base(const QString& command)
{
    if (command == QLatin1String("explain") || command == QLatin1String("model"))
        return {command, QStringLiteral("20")};
    if (command == QLatin1String("plot"))
        return {command, QStringLiteral("c.svg")};
    return {command};
}

}  // namespace

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void lengthsAreInTheUnit_data();
    void lengthsAreInTheUnit();
    void everyRangeHoldsAtItsEnds();
    void choicesAreTheTables();
    void helpListsTheTable();
    void completionAgreesWithTheTable();
    void defaultsFromTheConfigFile();
    void stationSavedInTheConfigFile();
    void numbersNeverNegativeZero();
    void helpInTheUnit();
};

void TestOptions::lengthsAreInTheUnit_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("downLead");
    QTest::addColumn<double>("counterpoise");
    QTest::addColumn<double>("step");
    QTest::newRow("metres") << QStringList{"model", "20", "--height", "12", "--down-lead", "2", "--counterpoise", "6",
                                           "--step", "0.5"}
                            << 12.0 << 2.0 << 6.0 << 0.5;
    QTest::newRow("feet") << QStringList{"model", "60", "--unit", "ft", "--height", "30", "--down-lead", "3",
                                         "--counterpoise", "20", "--step", "1"}
                          << 30 * 0.3048 << 3 * 0.3048 << 20 * 0.3048 << 0.3048;
    // The unit counts wherever it stands on the line.
    QTest::newRow("unit last") << QStringList{"model", "60", "--height", "30", "--unit", "ft"} << 30 * 0.3048 << 1.0
                               << 4.0 << 0.25;
}

void TestOptions::lengthsAreInTheUnit()
{
    QFETCH(QStringList, args);
    QFETCH(double, height);
    QFETCH(double, downLead);
    QFETCH(double, counterpoise);
    QFETCH(double, step);
    const Options o = parse(args);
    QCOMPARE(o.wire.height, height);
    QCOMPARE(o.wire.downLead, downLead);
    QCOMPARE(o.wire.counterpoise, counterpoise);
    QCOMPARE(o.step, step);
}

void TestOptions::everyRangeHoldsAtItsEnds()
{
    // Each length and number of the table, for each command taking it: its ends are accepted, a little
    // beyond them is refused with one line that names the option and gives the range in the unit.
    int checked = 0;
    for (const OptionRow& row : optionTable()) {
        if (row.kind != OptionRow::Length && row.kind != OptionRow::Number)
            continue;
        const QString option = QStringLiteral("--") + QLatin1String(row.name);
        for (const QString& command : commandsOf(row))
            for (bool feet : {false, true}) {
                const bool length = row.kind == OptionRow::Length;
                if (!length && feet)
                    continue;
                const double per = feet && length ? 0.3048 : 1.0;
                const double lo = row.lo / per, hi = row.hi / per;
                QStringList args = base(command);
                if (feet)
                    args << QStringLiteral("--unit") << QStringLiteral("ft");
                if ((command == QLatin1String("model") || command == QLatin1String("suggest")) &&
                    QLatin1String(row.name) != QLatin1String("height"))
                    args << QStringLiteral("--height") << QStringLiteral("100");  // room for any down-lead
                const auto with = [&](double v) { return args + QStringList{option, QString::number(v, 'g', 12)}; };
                // Options checked against others (the gaps' range) are left to those checks.
                const bool bounded = row.lo > 0 || QLatin1String(row.name) == QLatin1String("counterpoise");
                if (bounded) {
                    // (the range may then end before its start: said of --min-length)
                    QVERIFY2(refusal(with(lo)).isEmpty() ||
                                 refusal(with(lo)).startsWith(QStringLiteral("--min-length")),
                             qPrintable(command + " " + option + ": " + refusal(with(lo))));
                    const QString below = refusal(with(lo * 0.99 - 1e-9));
                    QVERIFY2(below.startsWith(option + QStringLiteral(":")), qPrintable(below));
                }
                QVERIFY2(refusal(with(hi)).isEmpty() || refusal(with(hi)).startsWith(QStringLiteral("--min-length")),
                         qPrintable(command + " " + option + ": " + refusal(with(hi))));
                const QString above = refusal(with(hi * 1.01 + 1));
                QVERIFY2(above.startsWith(option + QStringLiteral(":")),
                         qPrintable(command + " " + option + ": " + above));
                if (length && bounded)
                    QVERIFY2(above.endsWith(feet ? QStringLiteral(" ft") : QStringLiteral(" m")), qPrintable(above));
                ++checked;
            }
    }
    QVERIFY(checked > 10);
    // And what a newcomer typing feet meets.
    QCOMPARE(refusal({"model", "60", "--unit", "ft", "--height", "400"}),
             QStringLiteral("--height: 400 is beyond 328.084 ft"));
    // lengths in options are read as LENGTH is: a decimal comma, a unit after the number
    QCOMPARE(parse({"model", "60", "--unit", "ft", "--height", "10 m", "--no-config"}).wire.height, 10.0);
    QCOMPARE(parse({"model", "60", "--height", "12,5", "--no-config"}).wire.height, 12.5);
    QCOMPARE(refusal({"gaps", "--max-length", "0"}),
             QStringLiteral("--max-length: 0 is an empty range; type a length above 0"));
    QCOMPARE(refusal({"model", "20", "--wire-diameter", "60"}),
             QStringLiteral("--wire-diameter: 60 is out of range; expected 0.1 to 50 mm"));
    // What was typed is echoed on one line, control characters shown and not obeyed (found by fuzzing).
    QCOMPARE(refusal({"gaps", "--band", "7\n30\x1b[2J"}),
             QStringLiteral("--band: \"7\\n30\\x1b[2J\" is not a band; expected LO-HI in MHz with 0 < LO < HI, e.g. "
                            "7.0-7.3, 7000-7300kHz or 7000kHz-7.3MHz"));
}

void TestOptions::choicesAreTheTables()
{
    for (const OptionRow& row : optionTable()) {
        if (row.kind != OptionRow::Choice)
            continue;
        const QString option = QStringLiteral("--") + QLatin1String(row.name);
        for (const QString& command : commandsOf(row)) {
            for (const QString& value : QString::fromLatin1(row.values).split(QLatin1Char(' ')))
                QVERIFY2(refusal(base(command) + QStringList{option, value}).isEmpty(),
                         qPrintable(option + " " + value));
            const QString wrong = refusal(base(command) + QStringList{option, QStringLiteral("x")});
            QVERIFY2(wrong.startsWith(option + QStringLiteral(": \"x\" is not offered; expected ")), qPrintable(wrong));
        }
    }
}

void TestOptions::helpListsTheTable()
{
    // Every option a command takes is in its help and parses; one it does not take is refused.
    for (const char* c : {"gaps", "explain", "plot", "model", "suggest"}) {
        const QString command = QLatin1String(c);
        const QString text = help(command);
        for (const OptionRow& row : optionTable()) {
            const QString option = QStringLiteral("--") + QLatin1String(row.name);
            const bool listed = text.contains(QRegularExpression(
                QStringLiteral("^  (-h, )?") + QRegularExpression::escape(option) + QStringLiteral("\\b"),
                QRegularExpression::MultilineOption));
            if (row.takenBy(command))
                QVERIFY2(listed, qPrintable(command + " --help lacks " + option));
            else if (std::none_of(optionTable().begin(), optionTable().end(), [&](const OptionRow& other) {
                         return qstrcmp(other.name, row.name) == 0 && other.takenBy(command);
                     }))
                QVERIFY2(!listed && refusal(base(command) + QStringList{option + QStringLiteral("=1")})
                                        .contains(QStringLiteral("unknown option")),
                         qPrintable(command + " takes " + option));
        }
    }
}

void TestOptions::completionAgreesWithTheTable()
{
    QFile f(QStringLiteral(LONGWIRE_SOURCE_DIR "/cli/longwire-cli.bash"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString bash = QString::fromUtf8(f.readAll());
    const QRegularExpression common(QStringLiteral("local common=\"([^\"]*)\""));
    const QStringList commonOptions = common.match(bash).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const char* c : {"gaps", "explain", "plot", "model", "suggest"}) {
        const QString command = QLatin1String(c);
        const QRegularExpression line(QStringLiteral("\\b") + command +
                                      QStringLiteral("\\) options=\"\\$common([^\"]*)\""));
        const QRegularExpressionMatch m = line.match(bash);
        QVERIFY2(m.hasMatch(), c);
        QStringList completed =
            commonOptions + m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QStringList declared;
        for (const OptionRow& row : optionTable())
            if (row.takenBy(command))
                declared << QStringLiteral("--") + QLatin1String(row.name);
        completed.sort();
        completed.removeDuplicates();
        declared.sort();
        declared.removeDuplicates();
        QCOMPARE(completed, declared);
    }
    // Each option's values, as bash completes them.
    for (const OptionRow& row : optionTable()) {
        if (!*row.values)
            continue;
        const QRegularExpression values(QStringLiteral("--") + QRegularExpression::escape(QLatin1String(row.name)) +
                                        QStringLiteral("\\)[^;]*?-W \"([^\"]*)\""));
        const QRegularExpressionMatch m = values.match(bash);
        QVERIFY2(m.hasMatch(), row.name);
        QCOMPARE(m.captured(1), QLatin1String(row.values));
    }
}

void TestOptions::defaultsFromTheConfigFile()
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral("longwire"));
    const QString file = home.filePath(QStringLiteral("longwire/longwire-cli.conf"));
    const auto write = [&](const QByteArray& text) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // A US ham's defaults: the Americas' plan, feet, and a size only plot takes.
    // (a line takes "--opt value" as the command line does, as well as "--opt=value")
    write("# my station\n\n--region 2\n  --unit=ft\n--size=905x81\n--bands   80,40\n--transformer=9:1\n");
    Options o = parse({"explain", "126"});
    QVERIFY(o.feet);
    QCOMPARE(o.plan, QStringLiteral("IARU Region 2"));
    QCOMPARE(o.bands.size(), std::size_t(2));
    QCOMPARE(o.bands[0].stopf, *parseDecimal("4"));  // Region 2's 80 m
    // The command line wins: its unit, and its bands replace the file's.
    o = parse({"explain", "126", "--unit", "m", "--bands", "20"});
    QVERIFY(!o.feet);
    QCOMPARE(o.bands.size(), std::size_t(1));
    QCOMPARE(o.bands[0].name, std::string("20"));
    // A bare length in the file is in the file's unit, whatever unit the command line gives.
    write("--unit=ft\n--height=20\n--feedline RG58:40\n");
    o = parse({"model", "60", "--unit", "m"});
    QVERIFY(!o.feet);
    QVERIFY(std::abs(o.wire.height - 20 * 0.3048) < 1e-12);
    QVERIFY(o.feedLine && std::abs(o.feedLine->lengthMetres - 40 * 0.3048) < 1e-12);
    QCOMPARE(o.feedLine->name, std::string("RG-58/U"));
    write("--unit=ft\n--feedline=40,4.6,0.66\n");
    o = parse({"model", "60", "--unit", "m"});
    QVERIFY(o.feedLine && std::abs(o.feedLine->lengthMetres - 40 * 0.3048) < 1e-12);
    write("--unit=ft\n--feedline=40,5;4,6;0,66\n");  // figures with decimal commas
    o = parse({"model", "60", "--unit", "m"});
    QVERIFY(o.feedLine && std::abs(o.feedLine->lengthMetres - 40.5 * 0.3048) < 1e-12);
    QVERIFY(std::abs(o.feedLine->lossDbPer100m - 4.6) < 1e-12);
    // --no-config: none of it.
    o = parse({"explain", "126", "--no-config"});
    QVERIFY(!o.feet);
    QCOMPARE(o.plan, QStringLiteral("the window's table (IARU Region 1)"));
    // A bad line is an error that names the file and the line, with what is wrong.
    const struct {
        const char* text;
        const char* says;
    } bad[] = {
        {"--region=2\n--regoin=2\n", ":2: unknown option --regoin"},
        {"# x\n--region=4\n", ":2: --region: \"4\" is not offered"},
        {"region=2\n", ":1: \"region=2\" is not an option"},
        {"--unit\n", ":1: --unit needs a value"},
        {"--height=1000\n", ":1: --height: 1000 is beyond 100 m"},
        {"--help\n", ":1: --help has no place in the file"},
        {"--region 4\n", ":1: --region: \"4\" is not offered"},
        {"--stdin-is-not 2\n", ":1: unknown option --stdin-is-not"},
    };
    for (const auto& b : bad) {
        write(b.text);
        const QString why = refusal({"gaps"});
        QVERIFY2(why.startsWith(file + QLatin1String(b.says)), qPrintable(why));
        QVERIFY(refusal({"gaps", "--no-config"}).isEmpty());
    }
    qputenv("XDG_CONFIG_HOME", before);
}

// "Save as my defaults": the station's lines replaced where they stand, comments and other commands'
// lines kept with their meaning when the unit changes, read back by longwire-cli and by the window;
// a disk too full for it leaves the old file as it was.
void TestOptions::stationSavedInTheConfigFile()
{
    QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    const QString file = home.filePath(QStringLiteral("longwire/longwire-cli.conf"));
    QString error;
    // No file yet, nor its folder: both are made.
    QVERIFY2(saveConfigStation({{QStringLiteral("counterpoise"), QStringLiteral("2.5")}}, &error), qPrintable(error));
    QCOMPARE(parse({"model", "20"}).wire.counterpoise, 2.5);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("# my station\n--region 2\n--height 8\n--min-width=2\n--counterpoise=3\n--counterpoise=4\n");
    f.close();
    QCOMPARE(configStation(), (QStringList{"--height", "8", "--counterpoise", "3", "--counterpoise", "4"}));
    QVERIFY2(saveConfigStation({{QStringLiteral("unit"), QStringLiteral("ft")},
                                {QStringLiteral("height"), QStringLiteral("30")},
                                {QStringLiteral("counterpoise"), QString()},
                                {QStringLiteral("feedline"), QStringLiteral("RG58:20")}},
                               &error),
             qPrintable(error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("# my station\n--region 2\n--height=30\n--min-width=2m\n"
                                                            "--unit=ft\n--feedline=RG58:20\n"));
    f.close();
    // What longwire-cli reads: the new station in feet, the gaps' width still 2 m, the counterpoise
    // the model's own again.
    Options o = parse({"model", "20"});
    QVERIFY(o.feet);
    QVERIFY(std::abs(o.wire.height - 30 * 0.3048) < 1e-12);
    QCOMPARE(o.wire.counterpoise, WireModel().counterpoise);
    QVERIFY(o.feedLine && std::abs(o.feedLine->lengthMetres - 20 * 0.3048) < 1e-12);
    QVERIFY(std::abs(parse({"gaps", "--unit", "m"}).minWidth - 2) < 1e-12);
    // What the window reads: the unit first, so that its fields' bare lengths are in it.
    QCOMPARE(configStation(), (QStringList{"--unit", "ft", "--height", "30", "--feedline", "RG58:20"}));

    // A full disk: the save is refused with the system's reason, and the file stays byte for byte.
    SmallFileSystem small(64);
    if (!small.mounted())
        QSKIP(qPrintable(small.why()));
    qputenv("XDG_CONFIG_HOME", small.path().toLocal8Bit());
    QVERIFY(saveConfigStation({{QStringLiteral("height"), QStringLiteral("12")}}, &error));
    const QString smallFile = small.filePath(QStringLiteral("longwire/longwire-cli.conf"));
    QFile kept(smallFile);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QByteArray was = kept.readAll();
    kept.close();
    QVERIFY(small.leaveFree(0));
    QVERIFY(!saveConfigStation({{QStringLiteral("feedline"), QString(300, QLatin1Char('7'))}}, &error));
    QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), was);
    QCOMPARE(QDir(small.filePath(QStringLiteral("longwire"))).entryList(QDir::Files),
             QStringList{QStringLiteral("longwire-cli.conf")});
    qputenv("XDG_CONFIG_HOME", before);
}

// Every number the command line prints goes through num: a point whatever the locale, and no
// "-0.00" for a value that rounds to zero from below.
void TestOptions::numbersNeverNegativeZero()
{
    QCOMPARE(num(-0.001, 2), QStringLiteral("0.00"));
    QCOMPARE(num(-0.0, 3), QStringLiteral("0.000"));
    QCOMPARE(num(-0.006, 2), QStringLiteral("-0.01"));
    QCOMPARE(num(1234.5678, 1), QStringLiteral("1234.6"));
}

// One who works in feet reads the defaults in feet too (as the round metres they are).
void TestOptions::helpInTheUnit()
{
    QVERIFY(help("model").contains(QStringLiteral("the wire's height; default 10 m\n")));
    const QString feet = help("model", true);
    QVERIFY2(feet.contains(QStringLiteral("the wire's height; default 32.808 ft (10 m)\n")), qPrintable(feet));
    QVERIFY2(feet.contains(QStringLiteral("with --feed end; default 3.281 ft (1 m)\n")), qPrintable(feet));
    QVERIFY2(!feet.contains(QStringLiteral("default 10 m")), qPrintable(feet));
    QVERIFY2(help("suggest", true).contains(QStringLiteral("within 0.492 ft (0.15 m)")),
             qPrintable(help("suggest", true)));
    // and --help takes the unit from the same command line
    const Options asked = parse({"model", "--unit", "ft", "--help", "--no-config"});
    QVERIFY(asked.help && asked.feet);
}

QTEST_APPLESS_MAIN(TestOptions)
#include "tst_options.moc"
