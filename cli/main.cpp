// longwire-cli: the lengths to avoid as numbers, the free gaps between them, why a length is bad,
// and the chart as an image file.
#include "fonts.h"
#include "bandplans.h"
#include "chartexport.h"
#include "columns.h"
#include "explain.h"
#include "filewrite.h"
#include "xychart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitOutput = 1;
constexpr double MetresPerFoot = 0.3048;

const char* const Usage =
    "usage: longwire-cli gaps [options]\n"
    "       longwire-cli explain LENGTH [options]\n"
    "       longwire-cli plot FILE [options]\n"
    "       longwire-cli COMMAND --help\n"
    "       longwire-cli --version\n";

const char* const BandHelp =
    "  --bands LIST           bands of the plan, e.g. 80,40,20 (160 80 60 40 30 20 17 15 12 10 6),\n"
    "                         or all; default 80,40,20,15,10 as the window opens; repeated, the lists add up\n"
    "  --band LO-HI           a band of your own, in MHz or with a unit: 7.0-7.3, 7000-7300kHz,\n"
    "                         7000kHz-7.3MHz; repeated, the bands add up\n"
    "  --region 1|2|3         the IARU region whose band plan --bands names; default the window's table\n"
    "  --unit m|ft            unit of lengths in and out (1 ft = 0.3048 m); default m\n"
    "  --velocity-factor VF   0.1 <= VF <= 1: half a wavelength is 150*VF/f m; default 1\n"
    "  --multiples N|all      half-wavelengths 1 to N (N from 1 to 100), or all of them up to the\n"
    "                         longest length looked at; default 15, as the window draws\n";
const char* const FormatHelp = "  --format text|csv|json default text\n";
const char* const TailHelp =
    "  -h, --help             this help\n"
    "Options take their value as --option VALUE or --option=VALUE. Repeated, --bands and --band add\n"
    "up; of any other option the last one counts.\n";

// Band edges from 1 Hz to 1000 MHz: below 1 Hz a walk of 0.01 m steps would start where such a
// step no longer changes the length.
const Extended MinBandMHz = decimalConstant("0.000001");
const Extended MaxBandMHz = 1000;
// What a plot may cost: its strokes inside the range shown, and its pixels (width x height x scale^2).
constexpr double MaxPlotStrokes = 2e6;
constexpr double MaxImagePixels = 10e6;
// No wire is longer: well past 15 half-waves of 160 m. Lengths beyond it are refused, not printed
// with hundreds of digits.
constexpr double MaxLengthMetres = 10000;

struct Failure {
    int status;
    QString message;
};

struct Options {
    QString command;
    QString argument;  // LENGTH or FILE
    std::vector<BandLimits> bands;
    bool feet = false;
    Extended velocityFactor = 1;
    int multiples = HalfWaveMultiples;
    bool allMultiples = false;  // every half-wave up to the longest length looked at
    QString format = QStringLiteral("text");
    double minWidth = 0;      // in the unit
    double minLength = 0;     // in the unit
    std::optional<double> maxLength;  // in the unit; the chart's 100 m when not given
    QSize size{905, 81};
    double scale = 1;
    bool help = false;
    bool version = false;
};

double toUnit(const Options& o, double metres) { return o.feet ? metres / MetresPerFoot : metres; }
double toMetres(const Options& o, double value) { return o.feet ? value * MetresPerFoot : value; }
QString unitName(const Options& o) { return o.feet ? QStringLiteral("ft") : QStringLiteral("m"); }
double maxLengthInUnit(const Options& o) { return o.maxLength ? *o.maxLength : toUnit(o, 100); }

[[noreturn]] void failUsage(const QString& message)
{
    throw Failure{ExitUsage, message};
}

// A length given in the unit, refused beyond the bound for a wire.
void checkBound(const Options& o, const QString& option, const QString& text, double value)
{
    if (toMetres(o, value) > MaxLengthMetres)
        failUsage(QStringLiteral("%1: %2 is too long for a wire; expected at most %3 %4")
                      .arg(option, text, QString::fromStdString(shortText(toUnit(o, MaxLengthMetres))), unitName(o)));
}

double finiteNumber(const QString& option, const QString& text, const char* form)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || text.trimmed() != text || text.isEmpty())
        failUsage(QStringLiteral("%1: \"%2\" is not a number; expected %3").arg(option, text, QLatin1String(form)));
    return v;
}

// A band edge or a velocity factor: a plain decimal number, read exactly as the band table's edges
// are (correctly rounded to the sweep's extended type, whatever the locale).
Extended exactDecimal(const QString& option, const QString& text, const char* form)
{
    const std::optional<Extended> v = parseDecimal(text.toStdString());
    if (!v)
        failUsage(QStringLiteral("%1: \"%2\" is not a number; expected %3").arg(option, text, QLatin1String(form)));
    return *v;
}

void addPlanBands(Options& o, const std::vector<PlanBand>& plan, const QString& list)
{
    if (list == QLatin1String("all")) {
        for (const PlanBand& row : plan)
            o.bands.push_back({row.name, row.startf, row.stopf});
        return;
    }
    for (const QString& name : list.split(QLatin1Char(','))) {
        const PlanBand* found = nullptr;
        for (const PlanBand& row : plan)
            if (name == QString::fromStdString(row.name))
                found = &row;
        if (!found)
            failUsage(QStringLiteral("--bands: unknown band \"%1\"; expected a comma-separated list of "
                                     "160,80,60,40,30,20,17,15,12,10,6, or all").arg(name));
        o.bands.push_back({found->name, found->startf, found->stopf});
    }
}

// The unit an edge of --band is written with ("mhz", "khz" or none), and its number.
std::pair<QString, QString> unitAndNumber(const QString& edge)
{
    static const QRegularExpression withUnit(QStringLiteral("^(.*?)(mhz|khz)?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = withUnit.match(edge);
    return {m.captured(2).toLower(), m.captured(1)};
}

// One edge of --band, in MHz: a bare number is MHz unless the band's other edge names a unit
// ("7000-7300kHz"). A bare number above 1000 is taken for kHz typed where MHz is meant.
Extended bandEdge(const QString& edge, const QString& otherEdge, const QString& band, const char* form)
{
    auto [unit, number] = unitAndNumber(edge);
    const bool bare = unit.isEmpty();
    if (bare)
        unit = unitAndNumber(otherEdge).first;
    const std::optional<Extended> v = parseDecimal(number.toStdString(), unit == QLatin1String("khz") ? -3 : 0);
    if (!v)
        failUsage(QStringLiteral("--band: \"%1\" is not a number; expected %2").arg(edge, QLatin1String(form)));
    const Extended mhz = *v;
    if (bare && unit.isEmpty() && mhz > 1000)
        failUsage(QStringLiteral("--band: %1 MHz is not an amateur band; did you mean kHz? write %2kHz").arg(edge, band));
    if (!(mhz >= MinBandMHz && mhz <= MaxBandMHz))
        failUsage(QStringLiteral("--band: \"%1\" is out of range; band edges lie from 1 Hz to 1000 MHz").arg(edge));
    return mhz;
}

void addOwnBand(Options& o, const QString& text)
{
    const char* const form = "LO-HI in MHz with 0 < LO < HI, e.g. 7.0-7.3, 7000-7300kHz or 7000kHz-7.3MHz";
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        failUsage(QStringLiteral("--band: \"%1\" is not a band; expected %2").arg(text, QLatin1String(form)));
    const Extended lo = bandEdge(parts[0], parts[1], text, form);
    const Extended hi = bandEdge(parts[1], parts[0], text, form);
    if (!(lo > 0 && lo < hi))
        failUsage(QStringLiteral("--band: \"%1\" is not a band; expected %2").arg(text, QLatin1String(form)));
    o.bands.push_back({text.toStdString(), lo, hi});
}

// The options a command takes; its --help lists these and no others.
QList<QCommandLineOption> optionsOf(const QString& command)
{
    QList<QCommandLineOption> options{
        {QStringLiteral("bands"), QString(), QStringLiteral("LIST")},
        {QStringLiteral("band"), QString(), QStringLiteral("LO-HI")},
        {QStringLiteral("region"), QString(), QStringLiteral("N")},
        {QStringLiteral("unit"), QString(), QStringLiteral("UNIT")},
        {QStringLiteral("velocity-factor"), QString(), QStringLiteral("VF")},
        {QStringLiteral("multiples"), QString(), QStringLiteral("N")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QString()},
    };
    if (command != QLatin1String("plot"))
        options.append({QStringLiteral("format"), QString(), QStringLiteral("FORMAT")});
    if (command == QLatin1String("gaps")) {
        options.append({QStringLiteral("min-width"), QString(), QStringLiteral("W")});
        options.append({QStringLiteral("min-length"), QString(), QStringLiteral("L")});
    }
    if (command != QLatin1String("explain"))
        options.append({QStringLiteral("max-length"), QString(), QStringLiteral("L")});
    if (command == QLatin1String("plot")) {
        options.append({QStringLiteral("min-length"), QString(), QStringLiteral("L")});
        options.append({QStringLiteral("size"), QString(), QStringLiteral("WxH")});
        options.append({QStringLiteral("scale"), QString(), QStringLiteral("S")});
    }
    return options;
}

// "-3" or "-2.5": a negative number where a LENGTH was meant, not an option.
bool looksNegative(const QString& name)
{
    bool number = false;
    name.toDouble(&number);
    return number;
}

Options parse(const QStringList& args)
{
    Options o;
    if (args.isEmpty())
        failUsage(QStringLiteral("no command given; expected gaps, explain LENGTH or plot FILE"));
    o.command = args[0];
    if (o.command == QLatin1String("--version") || o.command == QLatin1String("-v")) {
        o.version = true;
        return o;
    }
    if (o.command == QLatin1String("--help") || o.command == QLatin1String("-h") || o.command == QLatin1String("help")) {
        o.help = true;
        o.command.clear();
        return o;
    }
    if (o.command != QLatin1String("gaps") && o.command != QLatin1String("explain") && o.command != QLatin1String("plot"))
        failUsage(QStringLiteral("unknown command \"%1\"; expected gaps, explain or plot").arg(o.command));

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QList<QCommandLineOption> options = optionsOf(o.command);
    parser.addOptions(options);
    // Whether an option of this command was given (asking after another command's is no error).
    const auto given = [&](const char* name) {
        for (const QCommandLineOption& option : options)
            if (option.names().contains(QLatin1String(name)))
                return parser.isSet(QLatin1String(name));
        return false;
    };
    if (!parser.parse(QStringList{QStringLiteral("longwire-cli")} + args.mid(1))) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            if (o.command == QLatin1String("explain") && looksNegative(unknown.first()))
                failUsage(QStringLiteral("LENGTH: -%1 is negative; expected a length >= 0").arg(unknown.first()));
            const QString name = (unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + unknown.first();
            failUsage(QStringLiteral("unknown option %1; see longwire-cli %2 --help").arg(name, o.command));
        }
        failUsage(QStringLiteral("%1 See longwire-cli %2 --help").arg(parser.errorText(), o.command));
    }
    if (given("help")) {
        o.help = true;
        return o;
    }
    const auto last = [&parser](const char* name) { return parser.values(QLatin1String(name)).constLast(); };

    BandPlan plan = BandPlan::Table;
    if (given("region")) {
        const QString r = last("region");
        const std::optional<BandPlan> p = regionPlan(r.toStdString());
        if (!p)
            failUsage(QStringLiteral("--region: \"%1\" is not a region; expected 1, 2 or 3").arg(r));
        plan = *p;
    }
    for (const QString& list : parser.values(QStringLiteral("bands")))
        addPlanBands(o, bandPlan(plan), list);
    for (const QString& band : parser.values(QStringLiteral("band")))
        addOwnBand(o, band);
    if (given("unit")) {
        const QString u = last("unit");
        if (u != QLatin1String("m") && u != QLatin1String("ft"))
            failUsage(QStringLiteral("--unit: \"%1\" is not a unit; expected m or ft").arg(u));
        o.feet = u == QLatin1String("ft");
    }
    if (given("velocity-factor")) {
        const QString t = last("velocity-factor");
        const Extended vf = exactDecimal(QStringLiteral("--velocity-factor"), t, "a number with 0.1 <= VF <= 1");
        if (!velocityFactorAccepted(vf))
            failUsage(QStringLiteral("--velocity-factor: %1 is out of range; expected 0.1 <= VF <= 1").arg(t));
        o.velocityFactor = vf;
    }
    if (given("multiples")) {
        const QString t = last("multiples");
        bool ok = false;
        const int n = t.toInt(&ok);
        o.allMultiples = t == QLatin1String("all");
        if (!o.allMultiples && (!ok || n < 1 || n > 100))
            failUsage(QStringLiteral("--multiples: \"%1\" is not allowed; expected a whole number from 1 to 100, or all").arg(t));
        if (!o.allMultiples)
            o.multiples = n;
    }
    if (given("format")) {
        o.format = last("format");
        if (o.format != QLatin1String("text") && o.format != QLatin1String("csv") && o.format != QLatin1String("json"))
            failUsage(QStringLiteral("--format: \"%1\" is not a format; expected text, csv or json").arg(o.format));
    }
    if (given("min-width")) {
        const QString t = last("min-width");
        o.minWidth = finiteNumber(QStringLiteral("--min-width"), t, "a length >= 0");
        if (o.minWidth < 0)
            failUsage(QStringLiteral("--min-width: %1 is negative; expected a length >= 0").arg(t));
    }
    if (given("max-length")) {
        const QString t = last("max-length");
        o.maxLength = finiteNumber(QStringLiteral("--max-length"), t, "a length > 0");
        if (*o.maxLength <= 0)
            failUsage(QStringLiteral("--max-length: %1 is not positive; expected a length > 0").arg(t));
        checkBound(o, QStringLiteral("--max-length"), t, *o.maxLength);
    }
    if (given("min-length")) {
        const QString t = last("min-length");
        o.minLength = finiteNumber(QStringLiteral("--min-length"), t, "a length >= 0");
        if (o.minLength < 0)
            failUsage(QStringLiteral("--min-length: %1 is negative; expected a length >= 0").arg(t));
        checkBound(o, QStringLiteral("--min-length"), t, o.minLength);
    }
    if (o.minLength >= maxLengthInUnit(o))
        failUsage(QStringLiteral("--min-length: %1 is not below the maximum length").arg(o.minLength));
    if (given("size")) {
        const QString t = last("size");
        const QStringList wh = t.split(QRegularExpression(QStringLiteral("[x×]")));
        bool okW = false, okH = false;
        const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
        const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
        if (!okW || !okH || w < 50 || h < 50 || w > 10000 || h > 10000)
            failUsage(QStringLiteral("--size: \"%1\" is not a size; expected WxH, each from 50 to 10000, e.g. 905x81").arg(t));
        o.size = QSize(w, h);
    }
    if (given("scale")) {
        const QString t = last("scale");
        o.scale = finiteNumber(QStringLiteral("--scale"), t, "a factor from 0.5 to 8");
        if (o.scale < 0.5 || o.scale > 8)
            failUsage(QStringLiteral("--scale: %1 is out of range; expected a factor from 0.5 to 8").arg(t));
    }
    if (o.bands.empty())
        for (const PlanBand& row : bandPlan(plan))
            if (row.tickedAtStart)
                o.bands.push_back({row.name, row.startf, row.stopf});

    const QStringList positional = parser.positionalArguments();
    const int wanted = o.command == QLatin1String("gaps") ? 0 : 1;
    if (positional.size() != wanted) {
        if (o.command == QLatin1String("explain"))
            failUsage(QStringLiteral("explain needs one LENGTH, e.g. longwire-cli explain 23.5"));
        if (o.command == QLatin1String("plot"))
            failUsage(QStringLiteral("plot needs one FILE ending in .png or .svg"));
        failUsage(QStringLiteral("gaps takes no argument \"%1\"; see longwire-cli gaps --help").arg(positional.value(0)));
    }
    if (wanted)
        o.argument = positional[0];
    return o;
}

QString help(const QString& command)
{
    const QString common = QLatin1String(BandHelp);
    if (command == QLatin1String("gaps"))
        return QStringLiteral("usage: longwire-cli gaps [options]\n"
                              "The free lengths: every stretch that no red stroke covers, with start, end and width.\n"
                              "  --min-width W          leave out gaps narrower than W\n"
                              "  --min-length L         look from L instead of 0\n"
                              "  --max-length L         look up to L instead of 100 m (at most 10000 m)\n")
               + common + QLatin1String(FormatHelp) + QLatin1String(TailHelp);
    if (command == QLatin1String("explain"))
        return QStringLiteral("usage: longwire-cli explain LENGTH [options]\n"
                              "Why LENGTH is to be avoided (each band and multiple whose red stretch holds it), or,\n"
                              "when it is free, the gap it lies in and the nearest red edge on each side.\n")
               + common + QLatin1String(FormatHelp) + QLatin1String(TailHelp);
    if (command == QLatin1String("plot"))
        return QStringLiteral("usage: longwire-cli plot FILE [options]\n"
                              "The chart as in the window, written to FILE: PNG or SVG by its suffix.\n"
                              "  --min-length L         the chart from L instead of 0\n"
                              "  --max-length L         the chart up to L instead of 100 m\n"
                              "  --size WxH             the chart's size in pixels; default 905x81\n"
                              "  --scale S              pixels per chart pixel, 0.5 to 8; default 1\n")
               + common + QLatin1String(TailHelp);
    return QString::fromLatin1(Usage) + QLatin1String("\nCommon options:\n") + common + QLatin1String(TailHelp);
}

QString num(double v, int decimals) { return QString::number(v, 'f', decimals); }

// The multiples counted when looking up to maxMetres: those asked for, or with --multiples all every
// one whose stretch begins there or below.
Options counting(const Options& o, double maxMetres)
{
    Options c = o;
    if (o.allMultiples)
        c.multiples = multiplesUpTo(o.bands, o.velocityFactor, maxMetres);
    return c;
}

// "half-waves 1 to 15 counted", or "every half-wave up to 100 m counted".
QString countedText(const Options& o, double maxMetres)
{
    return QString::fromStdString(
        halfWavesCounted(o.multiples, o.allMultiples, shortText(toUnit(o, maxMetres)) + " " + unitName(o).toStdString()));
}

QJsonObject inputsJson(const Options& o)
{
    QJsonArray bands;
    for (const BandLimits& b : o.bands)
        bands.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(b.name)},
                                 {QStringLiteral("lowMHz"), toDouble(b.startf)},
                                 {QStringLiteral("highMHz"), toDouble(b.stopf)}});
    return QJsonObject{{QStringLiteral("bands"), bands},
                       {QStringLiteral("unit"), unitName(o)},
                       {QStringLiteral("velocityFactor"), toDouble(o.velocityFactor)},
                       {QStringLiteral("multiples"), o.allMultiples ? QJsonValue(QStringLiteral("all")) : QJsonValue(o.multiples)},
                       {QStringLiteral("halfWavesCounted"), QJsonArray{1, o.multiples}}};
}

// Aligned columns: numbers right-aligned, and with textFirst the first column left-aligned.
QString table(const QStringList& header, const QList<QStringList>& rows, bool textFirst = false)
{
    QList<int> widths;
    for (const QString& h : header)
        widths << int(h.size());
    for (const QStringList& r : rows)
        for (int i = 0; i < r.size(); ++i)
            widths[i] = std::max(widths[i], int(r[i].size()));
    QString out;
    const auto line = [&](const QStringList& cells) {
        for (int i = 0; i < cells.size(); ++i) {
            if (i)
                out += QStringLiteral("  ");
            out += i == 0 && textFirst ? cells[i].leftJustified(widths[i]) : cells[i].rightJustified(widths[i]);
        }
        out += QLatin1Char('\n');
    };
    line(header);
    for (const QStringList& r : rows)
        line(r);
    return out;
}

int runGaps(const Options& asked, QString& out)
{
    const double maxMetres = asked.maxLength ? toMetres(asked, *asked.maxLength) : 100.0;
    const Options o = counting(asked, maxMetres);
    std::vector<Gap> gaps;
    for (Gap g : gapsOf(redIntervals(o.bands, o.velocityFactor, o.multiples), maxMetres)) {
        g.lo = std::max(g.lo, toMetres(o, o.minLength));  // the gaps of the range asked for
        if (g.hi > g.lo && toUnit(o, g.hi - g.lo) >= o.minWidth)
            gaps.push_back(g);
    }
    noteHigher(gaps, o.bands, o.velocityFactor, o.multiples);
    const double unitMetres = o.feet ? MetresPerFoot : 1.0;

    if (o.format == QLatin1String("json")) {
        QJsonArray list;
        for (const Gap& g : gaps) {
            QJsonArray higher;
            for (const HigherRun& r : higherInside(o.bands, o.velocityFactor, o.multiples, g.lo, g.hi))
                higher.append(QJsonObject{{QStringLiteral("band"), QString::fromStdString(o.bands[r.band].name)},
                                          {QStringLiteral("fromMultiple"), r.first},
                                          {QStringLiteral("toMultiple"), r.last}});
            list.append(QJsonObject{{QStringLiteral("start"), toUnit(o, g.lo)},
                                    {QStringLiteral("end"), toUnit(o, g.hi)},
                                    {QStringLiteral("width"), toUnit(o, g.hi - g.lo)},
                                    {QStringLiteral("notFreeOf"), higher}});
        }
        QJsonObject inputs = inputsJson(o);
        inputs[QStringLiteral("minWidth")] = o.minWidth;
        inputs[QStringLiteral("maxLength")] = toUnit(o, maxMetres);
        out += QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("inputs"), inputs}, {QStringLiteral("gaps"), list}})
                                     .toJson(QJsonDocument::Indented));
    } else if (o.format == QLatin1String("csv")) {
        out += QString::fromStdString(gapsCsv(gaps, countedText(o, maxMetres).toStdString(), unitName(o).toStdString(), unitMetres));
    } else {
        GapsQuery query{unitName(o).toStdString(), unitMetres, toUnit(o, maxMetres), o.minWidth, o.multiples};
        query.allMultiples = o.allMultiples;
        query.minLength = o.minLength;
        out += QString::fromStdString(gapsReport(gaps, query));
    }
    return 0;
}

int runExplain(const Options& options, QString& text)
{
    const double asked = finiteNumber(QStringLiteral("LENGTH"), options.argument, "a length >= 0, e.g. 23.5");
    if (asked < 0)
        failUsage(QStringLiteral("LENGTH: %1 is negative; expected a length >= 0").arg(options.argument));
    checkBound(options, QStringLiteral("LENGTH"), options.argument, asked);
    const double metres = toMetres(options, asked);
    // With --multiples all, every half-wave up to the length or the chart's end, whichever is longer.
    const double reach = std::max(metres, 100.0);
    const Options o = counting(options, reach);
    QTextStream out(&text);
    const Explanation e = explainLength(metres, o.bands, o.velocityFactor, o.multiples);
    std::vector<RedInterval> holding;
    for (const Cause& c : e.causes)
        holding.push_back(c.stretch);
    const std::optional<RedInterval>& below = e.below;
    const std::optional<RedInterval>& above = e.above;
    const auto bandName = [&o](const RedInterval& r) { return QString::fromStdString(o.bands[r.band].name); };
    // "80 m" for a band of the table, "7.0-7.3 MHz" for one of the user's.
    const auto label = [&o](const RedInterval& r) { return QString::fromStdString(bandLabel(o.bands[r.band])); };
    const auto intervalJson = [&](const RedInterval& r) {
        return QJsonObject{{QStringLiteral("band"), bandName(r)}, {QStringLiteral("multiple"), r.multiple},
                           {QStringLiteral("start"), toUnit(o, r.lo)}, {QStringLiteral("end"), toUnit(o, r.hi)}};
    };
    const double gapLo = e.gap.lo;
    const bool hasAbove = above.has_value();
    const double gapHi = e.gap.hi;
    const QString u = unitName(o);
    // red: a counted stretch holds it; higher: only stretches of more half-waves do; free: none.
    const QString verdict = !holding.empty() ? QStringLiteral("red") : !e.higher.empty() ? QStringLiteral("higher")
                                                                                          : QStringLiteral("free");

    if (o.format == QLatin1String("json")) {
        QJsonObject result{{QStringLiteral("inputs"), inputsJson(o)}, {QStringLiteral("length"), asked},
                           {QStringLiteral("free"), e.free()}, {QStringLiteral("verdict"), verdict}};
        if (holding.empty()) {
            QJsonObject gap{{QStringLiteral("start"), toUnit(o, gapLo)}};
            gap[QStringLiteral("end")] = hasAbove ? QJsonValue(toUnit(o, gapHi)) : QJsonValue();
            result[QStringLiteral("gap")] = gap;
            result[QStringLiteral("below")] = below ? QJsonValue(intervalJson(*below)) : QJsonValue();
            result[QStringLiteral("above")] = above ? QJsonValue(intervalJson(*above)) : QJsonValue();
            QJsonArray higher;
            for (const RedInterval& r : e.higher)
                higher.append(intervalJson(r));
            result[QStringLiteral("higher")] = higher;
        } else {
            QJsonArray list;
            for (const RedInterval& r : holding)
                list.append(intervalJson(r));
            result[QStringLiteral("red")] = list;
        }
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
        return 0;
    }
    if (o.format == QLatin1String("csv")) {
        out << "verdict,band,multiple,start_" << u << ",end_" << u << '\n';
        const auto row = [&](const char* kind, const RedInterval& r) {
            out << kind << ',' << bandName(r) << ',' << r.multiple << ',' << num(toUnit(o, r.lo), 6) << ','
                << num(toUnit(o, r.hi), 6) << '\n';
        };
        for (const RedInterval& r : holding)
            row("red", r);
        if (holding.empty()) {
            for (const RedInterval& r : e.higher)
                row("higher", r);
            if (e.higher.empty())
                out << "free,,," << num(toUnit(o, gapLo), 6) << ',' << (hasAbove ? num(toUnit(o, gapHi), 6) : QString()) << '\n';
            if (below)
                row("edge_below", *below);
            if (above)
                row("edge_above", *above);
        }
        return 0;
    }
    // As many decimals as it takes to tell the length from each edge it is compared with.
    std::vector<double> edges{toUnit(o, gapLo)};
    if (hasAbove)
        edges.push_back(toUnit(o, gapHi));
    if (e.aboveHigher)
        edges.push_back(toUnit(o, e.aboveHigher->lo));
    for (const std::vector<RedInterval>* list : {static_cast<const std::vector<RedInterval>*>(&holding), &e.higher})
        for (const RedInterval& r : *list) {
            edges.push_back(toUnit(o, r.lo));
            edges.push_back(toUnit(o, r.hi));
        }
    int d = 3;
    while (d < 9 && std::any_of(edges.begin(), edges.end(), [&](double edge) { return edge != asked && num(edge, d) == num(asked, d); }))
        ++d;
    const QString counted = countedText(o, reach);
    const auto stretchTable = [&](const std::vector<RedInterval>& list) {
        QList<QStringList> rows;
        for (const RedInterval& r : list)
            rows << QStringList{label(r), QString::number(r.multiple), num(toUnit(o, r.lo), d), num(toUnit(o, r.hi), d)};
        out << table({QStringLiteral("band"), QStringLiteral("multiple"), QStringLiteral("from (%1)").arg(u), QStringLiteral("to (%1)").arg(u)}, rows, true);
    };
    if (!holding.empty()) {
        out << num(asked, d) << ' ' << u << " is to be avoided (" << counted << "): it lies in\n";
        stretchTable(holding);
        return 0;
    }
    if (!e.higher.empty()) {
        out << num(asked, d) << ' ' << u << " is clear of half-waves 1 to " << o.multiples
            << ", but not free: more half-waves land on it\n";
        stretchTable(e.higher);
        out << "Count them too: --multiples all\n";
        return 0;
    }
    if (!hasAbove) {
        out << num(asked, d) << ' ' << u << " is free: it lies beyond every red length counted (" << counted << ")";
        if (below)
            out << "; the longest ends at " << num(toUnit(o, below->hi), d) << ' ' << u << ", band " << label(*below)
                << ", multiple " << below->multiple;
        if (e.aboveHigher)
            out << "; more half-waves begin above it: " << e.aboveHigher->multiple << " on " << label(*e.aboveHigher)
                << " at " << num(toUnit(o, e.aboveHigher->lo), d) << ' ' << u;
        out << '\n';
        return 0;
    }
    out << num(asked, d) << ' ' << u << " is free (" << counted << "): it lies in the gap from " << num(toUnit(o, gapLo), d)
        << " to " << num(toUnit(o, gapHi), d) << ' ' << u << '\n';
    if (below)
        out << "  nearest red below: " << num(toUnit(o, below->hi), d) << ' ' << u << ", band " << label(*below)
            << ", multiple " << below->multiple << '\n';
    out << "  nearest red above: " << num(toUnit(o, above->lo), d) << ' ' << u << ", band " << label(*above)
        << ", multiple " << above->multiple << '\n';
    return 0;
}

// The chart's frame as the window sets it up, over the range and in the unit asked for.
ChartFrame plotFrame(const Options& o)
{
    ChartFrame f;
    f.width = o.size.width();
    f.height = o.size.height();
    f.xMin = o.minLength;
    f.xMax = maxLengthInUnit(o);
    f.caption = o.feet ? "Lengths to avoid (in feet)" : "Lengths to avoid (in meters)";
    return f;
}

// One line saying what the picture shows.
std::string legendOf(const Options& o, double maxMetres)
{
    return chartLegend(o.bands, toDouble(o.velocityFactor), countedText(o, maxMetres).toStdString(),
                       unitName(o).toStdString());
}

int runPlot(const Options& asked)
{
    const bool svg = isSvgPath(asked.argument);
    if (!svg && !isPngPath(asked.argument))
        failUsage(QStringLiteral("plot: \"%1\" has no .png or .svg suffix; expected FILE ending in .png or .svg").arg(asked.argument));
    const double maxUnit = maxLengthInUnit(asked);
    const Options o = counting(asked, toMetres(asked, maxUnit));

    // The cost, known before any work: pixels, and the strokes inside the range shown.
    const double pixels = double(o.size.width()) * o.size.height() * o.scale * o.scale;
    if (pixels > MaxImagePixels)
        failUsage(QStringLiteral("plot: image too large: at most %1 pixels (--size %2x%3 at --scale %4 makes %5)")
                      .arg(MaxImagePixels, 0, 'f', 0)
                      .arg(o.size.width())
                      .arg(o.size.height())
                      .arg(o.scale)
                      .arg(pixels, 0, 'f', 0));
    double strokes = 0;
    for (const RedInterval& r : redIntervals(o.bands, o.velocityFactor, o.multiples)) {
        const double lo = std::max(r.lo, toMetres(o, o.minLength)), hi = std::min(r.hi, toMetres(o, maxUnit));
        if (lo <= hi)
            strokes += (hi - lo) / 0.01 + 1;
    }
    if (strokes > MaxPlotStrokes)
        failUsage(QStringLiteral("plot: about %1 strokes lie in the range shown; at most %2: narrow --min-length and "
                                 "--max-length, or lower --multiples")
                      .arg(strokes, 0, 'f', 0)
                      .arg(MaxPlotStrokes, 0, 'f', 0));

    const ChartFrame frame = plotFrame(o);
    const TLinearMap map = frame.xMap();
    const double unitPerMetre = o.feet ? 1 / MetresPerFoot : 1.0;
    QString error;
    if (svg) {
        // Vectors, at the chart's own size: one rectangle for each run of red columns.
        const ColumnLayout<TLinearMap> layout{map, 1.0, frame.plotLeft(), frame.plotRight(), unitPerMetre};
        const std::string picture = chartSvg(frame, redRuns(redColumns(o.bands, o.velocityFactor, o.multiples, layout)),
                                             "Long wire lengths to avoid", legendOf(o, toMetres(o, maxUnit)));
        if (!writeTextFile(o.argument, picture, &error))
            throw Failure{ExitOutput, QStringLiteral("plot: cannot write \"%1\": %2").arg(o.argument, error)};
        return 0;
    }

    ensureTahoma();
    TXYChart chart;
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    chart.setFont(font);
    chart.resize(o.size);
    chart.setMarginBottom(frame.marginBottom);
    chart.setScale1XMin(frame.xMin);
    chart.setScale1XMax(frame.xMax);
    chart.setScale1XCaption(QString::fromStdString(frame.caption));
    chart.setDataColor(clRed);
    // The red device columns, by the rule every picture of the program shares: the window's strokes,
    // or at a zoom where they would leave white between them, the exact stretches solid. Each
    // becomes one stroke at its column, which the chart maps back onto that very column.
    const double dpr = chart.devicePixelRatioF();
    const int left = int(std::floor(frame.plotLeft() * dpr));
    const int right = int(std::ceil((frame.plotRight() + 1) * dpr)) - 1;
    const ColumnLayout<TLinearMap> layout{map, dpr, left, right, unitPerMetre};
    const std::vector<std::uint8_t> red = redColumns(o.bands, o.velocityFactor, o.multiples, layout);
    for (int c = left; c <= right; ++c)
        if (red[std::size_t(c)]) {
            const double x = map.invTransform(c / dpr);
            chart.MoveTo(x, 0);
            chart.DrawTo(x, 1);
        }
    chart.ShowGraf();
    if (!writePngFile(o.argument, chart.grab().toImage(), &error))
        throw Failure{ExitOutput, QStringLiteral("plot: cannot write \"%1\": %2").arg(o.argument, error)};
    return 0;
}

// Whether standard output was closed when the program started. Its descriptor is then held by
// /dev/null, so that no file the program opens can take it, and any output is reported as lost.
bool stdoutWasClosed()
{
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF)
        return false;
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd >= 0 && fd != STDOUT_FILENO)
        ::close(fd);
    return true;
}

// Everything the command printed, written out; a failed write (a full disk, a closed pipe, a closed
// standard output) is one line and status 1, as a well-behaved filter gives.
int printOut(const QString& text, bool closed, int status)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return status;
    std::string reason;
    if (closed)
        reason = std::strerror(EBADF);
    else if (writeAll(STDOUT_FILENO, std::string_view(bytes.constData(), std::size_t(bytes.size())), &reason))
        return status;
    std::fprintf(stderr, "longwire-cli: write error: %s\n", reason.c_str());
    return ExitOutput;
}

}  // namespace

int main(int argc, char** argv)
{
    // A write to a closed pipe is an error to report, not a signal that ends the program unheard.
    std::signal(SIGPIPE, SIG_IGN);
    const bool closed = stdoutWasClosed();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString out;
    try {
        const Options o = parse(args);
        if (o.version)
            return printOut(QStringLiteral("longwire-cli %1\n").arg(QLatin1String(LONGWIRE_VERSION)), closed, 0);
        if (o.help)
            return printOut(help(o.command), closed, 0);
        if (o.command == QLatin1String("plot")) {
            if (isSvgPath(o.argument))
                return runPlot(o);  // text, no window system needed
            // Drawn offscreen: no display is needed, and none is touched.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // Qt's notes on its own set-up (a missing runtime folder and the like) are not the
            // user's business here; real errors still come through.
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    std::fprintf(stderr, "longwire-cli: %s\n", qPrintable(message));
            });
            if (o.scale != 1)
                qputenv("QT_SCALE_FACTOR", QByteArray::number(o.scale));
            int qtArgc = 1;
            QApplication app(qtArgc, argv);
            return runPlot(o);
        }
        const int status = o.command == QLatin1String("gaps") ? runGaps(o, out) : runExplain(o, out);
        return printOut(out, closed, status);
    } catch (const Failure& f) {
        std::fprintf(stderr, "longwire-cli: %s\n", qPrintable(f.message));
        if (f.status == ExitUsage && args.isEmpty())
            std::fputs(Usage, stderr);
        return f.status;
    }
}
