/*
 * Turns the arguments of a command into an Options value, and that value into a WireRequest.
 * parse() puts the configuration file's defaults ahead of what the user typed and hands both to
 * parseCommandLine(), which lets QCommandLineParser split them. It then walks the option table,
 * whose rows carry the effect that writes into Options by way of an OptionReading. The order
 * matters: the language first, then the rows marked first (unit and region), then the other rows,
 * and last the checks that need several options at once. A refused argument leaves through
 * failUsage(), which throws, so the readers hand back accepted values only.
 */
#include "options.h"
#include "words.h"

#include "suggest.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

const char* const Usage = "usage: longwire-cli gaps [options]\n"
                          "       longwire-cli explain LENGTH [options]\n"
                          "       longwire-cli plot FILE [options]\n"
                          "       longwire-cli model LENGTH [options]\n"
                          "       longwire-cli model --scan FROM-TO [options]\n"
                          "       longwire-cli suggest [options]\n"
                          "       longwire-cli COMMAND --help\n"
                          "       longwire-cli --version\n";

namespace {

// Band edges from 1 Hz to 1000 MHz: below 1 Hz a walk of 0.01 m steps would start where such a
// step no longer changes the length.
const Extended MinBandMHz = decimalConstant("0.000001");
// Inclusive at both ends: an edge of exactly 1000 MHz still passes the range check in bandEdge().
const Extended MaxBandMHz = 1000;

Extended exactDecimal(const QString& option, const QString& text, const char* form)
{
    // Read straight into Extended rather than by way of a double, so there is no rounding to the
    // narrower type on the way.
    const std::optional<Extended> v = parseDecimal(text.toStdString());
    if (!v)
        failUsage(QStringLiteral("%1: \"%2\" is not a number; expected %3").arg(option, text, QLatin1String(form)));
    // failUsage() does not return, so the optional holds a value here; the other readers in this
    // file rely on the same.
    return *v;
}

void addPlanBands(Options& o, const std::vector<PlanBand>& plan, const QString& list)
{
    // "all" counts only as the whole list: in "80,all" it is looked up as a band name and refused.
    // Names are compared exactly, so the space in "80, 40" makes " 40" unknown, and an empty list
    // fails on the empty name.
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
                                     "160,80,60,40,30,20,17,15,12,10,6, or all")
                          .arg(name));
        // Appends and never clears, which is what lets repeated --bands, and --bands beside
        // --band, add up. A band named twice is appended twice.
        o.bands.push_back({found->name, found->startf, found->stopf});
    }
}

// The unit an edge of --band is written with ("mhz", "khz" or none), and its number.
std::pair<QString, QString> unitAndNumber(const QString& edge)
{
    // The first group is lazy so that the unit is left for the second: "7300kHz" splits into
    // "7300" and "kHz", "7.3" into "7.3" and nothing. A greedy first group would swallow the unit,
    // and the optional second one would match empty.
    static const QRegularExpression withUnit(QStringLiteral("^(.*?)(mhz|khz)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = withUnit.match(edge);
    return {m.captured(2).toLower(), m.captured(1)};
}

// One edge of --band, in MHz: a bare number is MHz unless the band's other edge names a unit
// ("7000-7300kHz"). A bare number above 1000 is taken for kHz typed where MHz is meant.
Extended bandEdge(const QString& edge, const QString& otherEdge, const QString& band, const char* form)
{
    auto [unit, number] = unitAndNumber(edge);
    const bool bare = unit.isEmpty();
    // A bare edge borrows the other edge's unit. In "7000-7300kHz" the low edge "7000" becomes kHz
    // and is read as 7 MHz; in "7000kHz-7.3MHz" both edges have their own and nothing is borrowed.
    if (bare)
        unit = unitAndNumber(otherEdge).first;
    // The change from kHz to MHz goes into the reading as a power of ten (-3), instead of dividing
    // a number that has already been rounded.
    const std::optional<Extended> v = parseDecimal(number.toStdString(), unit == QLatin1String("khz") ? -3 : 0);
    if (!v)
        failUsage(QStringLiteral("--band: \"%1\" is not a number; expected %2").arg(edge, QLatin1String(form)));
    const Extended mhz = *v;
    // After the borrowing an empty unit means that neither edge names one. So "7000-7300" stops
    // here with the hint to write "7000-7300kHz", while "7000MHz" states its unit and falls to the
    // plain range message below.
    if (bare && unit.isEmpty() && mhz > 1000)
        failUsage(
            QStringLiteral("--band: %1 MHz is not an amateur band; did you mean kHz? write %2kHz").arg(edge, band));
    // Written as "not inside" rather than "below or above", so that a value which compares false
    // with everything, as NaN does, is refused as well.
    if (!(mhz >= MinBandMHz && mhz <= MaxBandMHz))
        failUsage(QStringLiteral("--band: \"%1\" is out of range; band edges lie from 1 Hz to 1000 MHz").arg(edge));
    return mhz;
}

void addOwnBand(Options& o, const QString& text)
{
    const char* const form = "LO-HI in MHz with 0 < LO < HI, e.g. 7.0-7.3, 7000-7300kHz or 7000kHz-7.3MHz";
    // The minus sign is the separator, so a negative edge such as "-7-8" gives three parts and is
    // refused here.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        failUsage(QStringLiteral("--band: \"%1\" is not a band; expected %2").arg(text, QLatin1String(form)));
    // Each edge is given the other as well, so the unit may be borrowed in either direction.
    const Extended lo = bandEdge(parts[0], parts[1], text, form);
    const Extended hi = bandEdge(parts[1], parts[0], text, form);
    // Equal edges are refused too: "7-7" has no width.
    if (!(lo > 0 && lo < hi))
        failUsage(QStringLiteral("--band: \"%1\" is not a band; expected %2").arg(text, QLatin1String(form)));
    // The band goes by the text as it was typed, unit included; the edges beside it are in MHz.
    o.bands.push_back({text.toStdString(), lo, hi});
}

// The options a command takes, as the table declares them; its --help lists these and no others.
QList<QCommandLineOption> optionsOf(const QString& command)
{
    // The parser is told only of this command's options, so an option of another command comes
    // back as unknown instead of being silently accepted.
    QList<QCommandLineOption> options;
    QStringList seen;
    // One name may stand in several rows, and QCommandLineParser refuses to add a second option
    // under a name it already has; seen keeps it to one.
    for (const OptionRow& row : optionTable())
        if (row.takenBy(command) && !seen.contains(QLatin1String(row.name))) {
            seen << QLatin1String(row.name);
            // A flag is declared without a value name, which is how Qt knows that it takes no
            // value; the other kinds pass theirs and so need one. Only help gets a one-letter
            // form.
            if (row.kind == OptionRow::Flag)
                options.append(QCommandLineOption(qstrcmp(row.name, "help") == 0
                                                      ? QStringList{QStringLiteral("h"), QLatin1String(row.name)}
                                                      : QStringList{QLatin1String(row.name)}));
            else
                options.append(QCommandLineOption(QLatin1String(row.name), QString(), QLatin1String(row.value)));
        }
    return options;
}

// "-3" or "-2.5": a negative number where a LENGTH was meant, not an option.
bool looksNegative(const QString& name)
{
    // The parser has already taken the dash off, so "-2.5" arrives as "2.5". A leading point or
    // comma counts as well, for "-.5" and "-,5".
    return !name.isEmpty() && (name[0].isDigit() || name[0] == QLatin1Char('.') || name[0] == QLatin1Char(','));
}

}  // namespace

// Returns 0 for a name that is no command. parse() and parseCommandLine() use that as their test
// for one, and takenBy() then finds no row for it, since anything masked with 0 is 0. The names
// must match exactly, case included.
unsigned commandBit(const QString& command)
{
    static const struct {
        const char* name;
        unsigned bit;
    } commands[] = {{"gaps", CommandGaps},
                    {"explain", CommandExplain},
                    {"plot", CommandPlot},
                    {"model", CommandModel},
                    {"suggest", CommandSuggest}};
    for (const auto& c : commands)
        if (command == QLatin1String(c.name))
            return c.bit;
    return 0;
}

// The first row of that name which the command takes, or null. The pointer goes into the static
// table and stays valid for the life of the program. Both arguments are needed, as "counterpoise"
// has different rows for different commands.
const OptionRow* rowOf(const QString& command, const char* name)
{
    for (const OptionRow& row : optionTable())
        if (row.takenBy(command) && qstrcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

bool OptionRow::takenBy(const QString& command) const { return (commands & commandBit(command)) != 0; }

// Failures come back as an empty optional with the reason in *why, not as a thrown Failure, so the
// caller chooses how to report them. why must not be null; it is written on each failure and left
// alone on success.
std::optional<Sweep> readSweepFile(const QString& path, QString* why)
{
    constexpr qint64 Largest = 16 << 20;  // no analyser's sweep comes near it
    QFile f(path);
    // Asked before opening, so that a folder gets its own words rather than the system's error
    // text.
    if (QFileInfo(path).isDir()) {
        *why = QStringLiteral("a folder, not a sweep");
        return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read it: %1").arg(f.errorString());
        return std::nullopt;
    }
    // One byte more than the limit is asked for: a file of exactly 16 MiB gives Largest bytes and
    // passes, a longer one gives Largest + 1 and is refused without being read to its end.
    const QByteArray text = f.read(Largest + 1);
    // A failed read may still return some bytes or none, which would look like a short or empty
    // sweep; the error has to be checked before the text is used.
    if (f.error() != QFileDevice::NoError) {
        *why = QStringLiteral("cannot read it: %1").arg(f.errorString());
        return std::nullopt;
    }
    if (text.size() > Largest) {
        *why = QStringLiteral("larger than 16 MiB: no analyser's sweep");
        return std::nullopt;
    }
    SweepRead read = readTouchstone(text.toStdString());
    if (!read.sweep) {
        *why = QString::fromStdString(read.problem);
        return std::nullopt;
    }
    // The move is written out because a member of a local is not moved by a plain return; without
    // it the whole sweep would be copied.
    return std::move(read.sweep);
}

// The one way out for a wrong command line: throws Failure with ExitUsage and never returns.
// Callers use their values right after the check without an else, so this must go on throwing.
[[noreturn]] void failUsage(const QString& message)
{
    // One line, whatever the user typed into it: control characters are shown, not obeyed.
    QString line;
    // A line break becomes the two characters \n, and other control characters their code in two
    // hex digits: escape is shown as \x1b, tab as \x09. Everything else, accented letters
    // included, passes unchanged.
    for (const QChar c : message) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            line += c == QLatin1Char('\n') ? QStringLiteral("\\n")
                                           : QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    throw Failure{ExitUsage, line};
}

// A length given in the unit, refused beyond the bound for a wire.
void checkBound(const Options& o, const QString& option, const QString& text, double value)
{
    // Compared in metres, so the bound is the same in both units; a length exactly at it passes.
    // Only the limit in the message is converted back to the unit.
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

namespace {

// Describes to readTypedLength() what may be typed. The bounds are in metres whichever unit is
// chosen; feet goes along beside them to say which one that is.
LengthField lengthFieldOf(const Options& o, double loMetres, double hiMetres, bool aboveLo)
{
    LengthField field;
    field.feet = o.feet;
    field.loMetres = loMetres;
    field.hiMetres = hiMetres;
    field.aboveLo = aboveLo;
    return field;
}

// The wire lengths a command's LENGTH takes.
LengthField wireFieldOf(const Options& o)
{
    // For model the lower end itself is allowed; for the others the range starts above 0, so that
    // a wire of no length is refused.
    return o.command == QLatin1String("model") ? lengthFieldOf(o, MinModelMetres, MaxModelMetres, false)
                                               : lengthFieldOf(o, 0, MaxLengthMetres, true);
}

// A length read as typed, or a usage error naming what (LENGTH, --height) and what is wrong.
TypedLength typedOrFail(const QString& what, const QString& text, const LengthField& field)
{
    // Either returns a length that has a value or throws, so callers dereference .value without a
    // check. The reader may refuse a text without giving a problem; the words for an empty text
    // then stand in.
    TypedLength t = readTypedLength(text.toStdString(), field);
    if (!t.value)
        failUsage(QStringLiteral("%1: %2").arg(what, t.problem.empty() ? QStringLiteral("\"\" is not a length")
                                                                       : QString::fromStdString(t.problem)));
    return t;
}

}  // namespace

// The bounds go in as metres, but the result is in the chosen unit: callers that calculate have to
// pass it through toMetres(), as requestOf() does.
double lengthArgument(const Options& o, double loMetres, double hiMetres, bool aboveLo)
{
    return *typedOrFail(QStringLiteral("LENGTH"), o.argument, lengthFieldOf(o, loMetres, hiMetres, aboveLo)).value;
}

// A band edge or a velocity factor: a plain decimal number, read exactly as the band table's edges
// are (correctly rounded to the sweep's extended type, whatever the locale).

namespace {

// A length option in the unit, as a ham types it (as LENGTH is read), within loMetres to hiMetres;
// refused in the same words as LENGTH.
TypedLength typedOption(const Options& o, const char* name, const QString& text, double loMetres, double hiMetres,
                        bool aboveLo)
{
    // Starts from the same field as LENGTH and changes only what a zero is called, since a zero
    // for an option such as --max-length leaves nothing to look at.
    LengthField field = lengthFieldOf(o, loMetres, hiMetres, aboveLo);
    field.zeroIs = N_("an empty range");
    return typedOrFail(QStringLiteral("--") + QLatin1String(name), text, field);
}

// A Length option within the row's range: in the unit as the ham sees it (lengths of the chart), or
// in metres as typed, unrounded ("10 m" with --unit ft is 10 m, not 32.808 ft).
double typedInUnit(const Options& o, const OptionRow& row, const QString& text, bool aboveLo = false)
{
    // For the fields of Options kept in the chosen unit (minWidth, minLength, maxLength). A field
    // kept in metres needs metresOf() instead; taking one for the other would be wrong by the
    // factor 0.3048 with --unit ft and go unnoticed with m.
    return *typedOption(o, row.name, text, row.lo, row.hi, aboveLo).value;
}
// For fields kept in metres, such as those of the wire. The row's lo and hi are metres too, and
// both ends are allowed.
double metresOf(const Options& o, const OptionRow& row, const QString& text)
{
    return *typedOption(o, row.name, text, row.lo, row.hi, false).metres;
}

// A Number option, within the row's range.
double numberOption(const OptionRow& row, const QString& text)
{
    // Both ends of the range are allowed. The message dereferences row.unit, so a Number row needs
    // at least an empty string there, not null.
    const QString option = QStringLiteral("--") + QLatin1String(row.name);
    const double v = finiteNumber(option, text, "a number");
    if (v < row.lo || v > row.hi)
        failUsage(QStringLiteral("%1: %2 is out of range; expected %3 to %4%5")
                      .arg(option, text, QString::fromStdString(shortText(row.lo)),
                           QString::fromStdString(shortText(row.hi)),
                           *row.unit ? QStringLiteral(" ") + QLatin1String(row.unit) : QString()));
    return v;
}

// A Choice option: one of the row's values.
QString choiceOption(const OptionRow& row, const QString& text)
{
    // The row lists its choices in one string separated by spaces, so no choice may contain one.
    // The match is exact, case included. For "text csv json" the message reads "text, csv or
    // json".
    const QStringList values = QString::fromLatin1(row.values).split(QLatin1Char(' '));
    if (!values.contains(text)) {
        QString expected = values.mid(0, values.size() - 1).join(QStringLiteral(", "));
        expected += (values.size() > 1 ? QStringLiteral(" or ") : QString()) + values.constLast();
        failUsage(
            QStringLiteral("--%1: \"%2\" is not offered; expected %3").arg(QLatin1String(row.name), text, expected));
    }
    return text;
}

}  // namespace

// What the reader knows while it walks the table: the options so far, and the band plan --bands
// names (read first, with the unit).
struct OptionReading {
    // A reference, so the effects write straight into the Options that parseCommandLine() returns;
    // that object has to outlive the reading.
    Options& o;
    BandPlan plan = BandPlan::Table;
};

namespace {

// The effects of the options whose reading takes more than a line; the others stand in their rows.
void effectBands(OptionReading& r, const OptionRow&, const QStringList& lists)
{
    // The plan is settled by now, because the region's row is marked first; it does not matter
    // whether --region was typed before or after --bands.
    for (const QString& list : lists)
        addPlanBands(r.o, bandPlan(r.plan), list);
}

// One band for each use, with no comma list as in --bands: "7.0-7.3,14-14.35" splits into three
// parts and is refused.
void effectBand(OptionReading& r, const OptionRow&, const QStringList& bands)
{
    for (const QString& band : bands)
        addOwnBand(r.o, band);
}

// The last value wins here, as in the other effects that use constLast(). Since parse() puts the
// configuration file's options first, what the user typed overrides them. The plan is kept twice:
// as a value for looking up bands and as a name for the answers.
void effectRegion(OptionReading& r, const OptionRow& row, const QStringList& v)
{
    const QString t = choiceOption(row, v.constLast());
    const std::optional<BandPlan> p = regionPlan(t.toStdString());
    if (!p)
        failUsage(QStringLiteral("--region: \"%1\" is not a region; expected 1, 2 or 3").arg(t));
    r.plan = *p;
    r.o.plan = QString::fromStdString(planName(*p));
}

// Has to run before any length is read, as typedOption() takes the unit from o.feet; hence the
// mark in its row.
void effectUnit(OptionReading& r, const OptionRow& row, const QStringList& v)
{
    r.o.feet = choiceOption(row, v.constLast()) == QLatin1String("ft");
}

void effectVelocityFactor(OptionReading& r, const OptionRow&, const QStringList& v)
{
    const QString& t = v.constLast();
    const Extended vf = exactDecimal(QStringLiteral("--velocity-factor"), t, "a number with 0.1 <= VF <= 1");
    // The range is decided by velocityFactorAccepted(); the texts here and in the table only
    // repeat it in words and must change along with it.
    if (!velocityFactorAccepted(vf))
        failUsage(QStringLiteral("--velocity-factor: %1 is out of range; expected 0.1 <= VF <= 1").arg(t));
    r.o.velocityFactor = vf;
}

void effectMultiples(OptionReading& r, const OptionRow&, const QStringList& v)
{
    const QString& t = v.constLast();
    bool ok = false;
    const int n = t.toInt(&ok);
    // Settled before the range check, because toInt() fails on "all". In that case multiples keeps
    // its earlier value, and counting() works out the real number once the longest length is
    // known.
    r.o.allMultiples = t == QLatin1String("all");
    if (!r.o.allMultiples && (!ok || n < 1 || n > 100))
        failUsage(
            QStringLiteral("--multiples: \"%1\" is not allowed; expected a whole number from 1 to 100, or all").arg(t));
    if (!r.o.allMultiples)
        r.o.multiples = n;
}

void effectSize(OptionReading& r, const OptionRow&, const QStringList& v)
{
    const QString& t = v.constLast();
    // Takes the letter x or the multiplication sign: "905x81" gives 905 and 81. With any other
    // number of parts both ok flags stay false, so the check below refuses it and wh is never
    // indexed beyond its end.
    const QStringList wh = t.split(QRegularExpression(QStringLiteral("[x×]")));
    bool okW = false, okH = false;
    const int w = wh.size() == 2 ? wh[0].toInt(&okW) : 0;
    const int h = wh.size() == 2 ? wh[1].toInt(&okH) : 0;
    if (!okW || !okH || w < 50 || h < 50 || w > 10000 || h > 10000)
        failUsage(
            QStringLiteral("--size: \"%1\" is not a size; expected WxH, each from 50 to 10000, e.g. 905x81").arg(t));
    r.o.size = QSize(w, h);
}

// One counterpoise: the wire's, which explain and gaps also check against the red.
void effectCounterpoise(OptionReading& r, const OptionRow& row, const QStringList& v)
{
    // Stored twice: the optional also tells whether a counterpoise was given at all, while the
    // wire's own field has a value in either case.
    r.o.counterpoise = metresOf(r.o, row, v.constLast());
    r.o.wire.counterpoise = *r.o.counterpoise;
}

// Suggest's: one or several to try, each once.
void effectCounterpoises(OptionReading& r, const OptionRow& row, const QStringList& v)
{
    Options& o = r.o;
    // Cleared first, so that the given list replaces the one Options starts with instead of adding
    // to it.
    o.counterpoises.clear();
    // The comma separates the lengths here, so a decimal comma cannot be used: "5, 10,5" gives 5
    // and 10, the second 5 being dropped. An empty item is refused as a length, and split()
    // returns at least one item, so front() below has something to return.
    for (const QString& one : v.constLast().split(QLatin1Char(','))) {
        const double metres = metresOf(o, row, one.trimmed());
        if (std::find(o.counterpoises.begin(), o.counterpoises.end(), metres) == o.counterpoises.end())
            o.counterpoises.push_back(metres);
    }
    o.wire.counterpoise = o.counterpoises.front();
}

void effectGround(OptionReading& r, const OptionRow&, const QStringList& v)
{
    const std::optional<Ground> g = groundNamed(v.constLast().toStdString());
    if (!g)
        failUsage(QStringLiteral("--ground: \"%1\" is not a ground; expected free, perfect, poor, average, good, sea "
                                 "or EPS,SIGMA (permittivity 1 to 100, conductivity 0 to 10 S/m)")
                      .arg(v.constLast()));
    r.o.wire.ground = *g;
}

void effectScan(OptionReading& r, const OptionRow& row, const QStringList& v)
{
    const QString& t = v.constLast();
    // The ends are split at the minus sign, so a negative one makes more than two parts and is
    // refused.
    const QStringList ends = t.split(QLatin1Char('-'));
    if (ends.size() != 2)
        failUsage(QStringLiteral("--scan: \"%1\" is not a range; expected FROM-TO, e.g. 5-60").arg(t));
    // the ends of a scan are wire lengths: the range of the model's LENGTH
    const double from = *typedOption(r.o, row.name, ends[0], MinModelMetres, MaxModelMetres, false).metres;
    const double to = *typedOption(r.o, row.name, ends[1], MinModelMetres, MaxModelMetres, false).metres;
    // Compared in metres, so ends written with different units are ordered rightly. Equal ends
    // count as empty.
    if (!(from < to))
        failUsage(QStringLiteral("--scan: \"%1\" is empty; expected FROM-TO with FROM < TO").arg(t));
    r.o.scan = std::make_pair(from, to);
}

void effectMeasured(OptionReading& r, const OptionRow&, const QStringList& v)
{
    // Only the name is stored; the file is not opened while options are read. The empty case is
    // "--measured=" with nothing after it.
    r.o.measuredFile = v.constLast();
    if (r.o.measuredFile.isEmpty())
        failUsage(QStringLiteral("--measured needs a file: a Touchstone sweep (.s1p)"));
}

void effectPlot(OptionReading& r, const OptionRow&, const QStringList& v)
{
    r.o.plotFile = v.constLast();
    // Only the part after the last point counts, in either case: "chart.PNG" passes,
    // "chart.png.txt" does not.
    const QString suffix = r.o.plotFile.section(QLatin1Char('.'), -1).toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        failUsage(QStringLiteral("--plot: \"%1\" has no .png or .svg suffix").arg(r.o.plotFile));
}

// Every option of every command, with its effect. Where one name means another thing to another
// command, it has a row for each; the rows are read in this order (those marked first before all).
// A row of the station's table (antenna/station.h) as the reader takes it: its name, range, help and
// choices are the table's, so that no range, default or choice is spelled here again.
OptionRow stationOption(const char* name, unsigned command, OptionRow::Kind kind, OptionEffect effect)
{
    // The station's table must have a row for this name and command, as the result is dereferenced
    // unchecked. The command only picks the row; which commands take the option is up to the row's
    // own bits. The OptionRow keeps pointers into the strings of that row, so the station's table
    // must stay in place and unchanged as long as the option table is used.
    const StationRow& s = *stationRow(name, command);
    return OptionRow{kind, s.name.c_str(), s.value.c_str(),       s.commands, s.help.c_str(), s.lo,
                     s.hi, s.unit.c_str(), s.completions.c_str(), effect};
}

// Builds the rows in the order in which their effects run. For a Choice the list before the effect
// is the complete set of allowed values; for a Text it is no limit: "15 all" stands for
// --multiples, which takes 1 to 100. A row without an effect is read elsewhere or acts by its mere
// presence. The final true marks a row whose effect others depend on.
std::vector<OptionRow> makeTable()
{
    return {
        {OptionRow::Text, "bands", "LIST", AllCommands,
         "bands of the plan, e.g. 80,40,20 (160 80 60 40 30 20 17 15 12 10 6),\n"
         "or all; default 80,40,20,15,10 as the window opens; repeated, the lists add up",
         0, 0, "", "160 80 60 40 30 20 17 15 12 10 6 all", effectBands},
        {OptionRow::Text, "band", "LO-HI", AllCommands,
         "a band of your own, in MHz or with a unit: 7.0-7.3, 7000-7300kHz,\n"
         "7000kHz-7.3MHz; repeated, the bands add up",
         0, 0, "", "", effectBand},
        {OptionRow::Choice, "region", "1|2|3", AllCommands,
         "the IARU region whose band plan --bands names; default the window's table", 0, 0, "", "1 2 3", effectRegion,
         true},
        {OptionRow::Choice, "unit", "m|ft", AllCommands, "unit of lengths in and out (1 ft = 0.3048 m); default m", 0,
         0, "", "m ft", effectUnit, true},
        {OptionRow::Text, "velocity-factor", "VF", AllCommands,
         "0.1 <= VF <= 1: half a wavelength is 150*VF/f m; default 1", 0, 0, "", "", effectVelocityFactor},
        {OptionRow::Text, "multiples", "N|all", AllCommands,
         "half-wavelengths 1 to N (N from 1 to 100), or all of them up to the\n"
         "longest length looked at; default 15, as the window draws",
         0, 0, "", "15 all", effectMultiples},
        {OptionRow::Choice, "lang", "en|de|ja|es|pt_BR", AllCommands,
         "the language of the answers (csv and json stay English); default from\n"
         "LC_ALL, LC_MESSAGES or LANG",
         0, 0, "", "en de ja es pt_BR"},  // read before the table is walked
        {OptionRow::Choice, "format", "text|csv|json", CommandGaps | CommandExplain | CommandModel | CommandSuggest,
         "default text", 0, 0, "", "text csv json",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             r.o.format = choiceOption(row, v.constLast());
         }},
        {OptionRow::Length, "min-width", "W", CommandGaps, "leave out gaps narrower than W", 0, MaxLengthMetres, "", "",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             r.o.minWidth = typedInUnit(r.o, row, v.constLast());
         }},
        {OptionRow::Length, "min-length", "L", CommandGaps | CommandPlot, "lengths from L instead of 0", 0,
         MaxLengthMetres, "", "",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             r.o.minLength = typedInUnit(r.o, row, v.constLast());
         }},
        {OptionRow::Length, "max-length", "L", CommandGaps | CommandPlot,
         "lengths up to L instead of 100 m (at most 10000 m)", 0, MaxLengthMetres, "", "",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             // Unlike the minimum, the maximum must lie above 0, or the range would be empty from
             // the start.
             r.o.maxLength = typedInUnit(r.o, row, v.constLast(), true);
         }},
        stationOption("min-length", CommandSuggest, OptionRow::Length,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          // Read as unrounded metres and then put back into the unit, because
                          // Options keeps minLength in it; requestOf() turns it into metres again.
                          // "10 m" with --unit ft is held as about 32.808 and ends as 10 m.
                          r.o.minLength = toUnit(r.o, metresOf(r.o, row, v.constLast()));
                      }),
        stationOption("max-length", CommandSuggest, OptionRow::Length,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          r.o.maxLength = toUnit(r.o, metresOf(r.o, row, v.constLast()));
                      }),
        {OptionRow::Length, "counterpoise", "M", CommandGaps | CommandExplain,
         "also say whether a counterpoise of M lies on a red stretch", stationRow("counterpoise", CommandModel)->lo,
         stationRow("counterpoise", CommandModel)->hi, "", "", effectCounterpoise},
        {OptionRow::Text, "size", "WxH", CommandPlot, "the chart's size in pixels; default 905x81", 0, 0, "", "",
         effectSize},
        {OptionRow::Number, "scale", "S", CommandPlot, "pixels per chart pixel, 0.5 to 8; default 1", 0.5, 8, "times",
         "",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             r.o.scale = numberOption(row, v.constLast());
         }},
        stationOption("height", CommandModel, OptionRow::Length,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          r.o.wire.height = metresOf(r.o, row, v.constLast());
                      }),
        stationOption("feed", CommandModel, OptionRow::Choice,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          // choiceOption() has already refused what the station's row does not
                          // list, so whatever is not "end" here means the feed at the ground. A
                          // further choice in that table would land there too until it is told
                          // apart here.
                          r.o.wire.feed = choiceOption(row, v.constLast()) == QLatin1String("end")
                                              ? WireModel::End
                                              : WireModel::AtGround;
                      }),
        stationOption("down-lead", CommandModel, OptionRow::Length,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          r.o.wire.downLead = metresOf(r.o, row, v.constLast());
                      }),
        stationOption("counterpoise", CommandModel, OptionRow::Length, effectCounterpoise),
        stationOption("counterpoise", CommandSuggest, OptionRow::Text, effectCounterpoises),
        {OptionRow::Number, "top", "N", CommandSuggest, "how many lengths to give, 1 to 20; default 5", 1, 20, "", "",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             // The range is checked before the fraction is dropped: 5.9 gives 5, while 20.5 is
             // refused.
             r.o.top = int(numberOption(row, v.constLast()));
         }},
        stationOption("counterpoise-height", CommandModel, OptionRow::Length,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          r.o.wire.counterpoiseHeight = metresOf(r.o, row, v.constLast());
                      }),
        stationOption("wire-diameter", CommandModel, OptionRow::Number,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          // Typed in millimetres, kept in metres: 2 becomes 0.002.
                          r.o.wire.wireDiameter = numberOption(row, v.constLast()) / 1000;
                      }),
        stationOption("ground", CommandModel, OptionRow::Text, effectGround),
        stationOption("transformer", CommandModel, OptionRow::Choice,
                      [](OptionReading& r, const OptionRow& row, const QStringList& v) {
                          // Keeps the number before the colon, so a choice written 9:1 gives 9. A
                          // choice that is a word rather than a number gives 0, which is what
                          // toInt() returns when it fails.
                          r.o.transformer = choiceOption(row, v.constLast()).section(QLatin1Char(':'), 0, 0).toInt();
                      }),
        {OptionRow::Text, "scan", "FROM-TO", CommandModel, "|Z| over a range of wire lengths instead of one LENGTH", 0,
         0, "", "", effectScan},
        {OptionRow::Length, "step", "S", CommandModel, "the scan's step; default 0.25 m", 0.01, 100, "", "",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             // The row's lower bound of 0.01 m matters beyond this option: parseCommandLine()
             // divides the scan's length by the step.
             r.o.step = metresOf(r.o, row, v.constLast());
         }},
        {OptionRow::Text, "plot", "FILE", CommandModel,
         "a picture, PNG or SVG: of one LENGTH, the SWR across each band;\n"
         "with --scan, |Z| against the length over the rule's red stretches",
         0, 0, "", "", effectPlot},
        {OptionRow::Text, "measured", "FILE", CommandModel,
         "an analyser's sweep of the wire, Touchstone 1-port (.s1p), taken at the radio's\n"
         "side of the transformer: drawn over the model's SWR, and the length the model needs\n"
         "to match it",
         0, 0, "", "", effectMeasured},
        stationOption("feedline", CommandModel, OptionRow::Text,
                      [](OptionReading& r, const OptionRow&, const QStringList& v) {
                          // Needs the unit, so it too depends on --unit having been read in the
                          // first pass.
                          const FeedLineRead read = readFeedLine(v.constLast().toStdString(), r.o.feet);
                          if (!read.line)
                              failUsage(QStringLiteral("--feedline: %1").arg(QString::fromStdString(read.problem)));
                          r.o.feedLine = read.line;
                      }),
        {OptionRow::Number, "timeout", "S", CommandExplain | CommandModel | CommandSuggest,
         "seconds for one nec2c run, 0.1 to 3600; default 20", 0.1, 3600, "s", "",
         [](OptionReading& r, const OptionRow& row, const QStringList& v) {
             r.o.timeout = numberOption(row, v.constLast());
         }},
        {OptionRow::Flag, "no-config", "", AllCommands, "leave the configuration file out"},
        {OptionRow::Flag, "help", "", AllCommands, "this help"},
    };
}

}  // namespace

const std::vector<OptionRow>& optionTable()
{
    // Built at the first call and not at program start, so it does not depend on the order in
    // which the static data of other source files, such as the station's table, is set up. It is
    // never changed afterwards, so pointers to its rows stay good.
    static const std::vector<OptionRow> table = makeTable();
    return table;
}

// args starts with the command, without the program's name. Does not look at the configuration
// file itself; parse() has put those options among the arguments. Returns early for the version
// and for help, with the other fields not filled in, so callers must look at those two flags
// first.
Options parseCommandLine(const QStringList& args)
{
    Options o;
    if (args.isEmpty())
        failUsage(
            QStringLiteral("no command given; expected gaps, explain LENGTH, plot FILE, model LENGTH or suggest"));
    o.command = args[0];
    if (o.command == QLatin1String("--version") || o.command == QLatin1String("-v")) {
        o.version = true;
        return o;
    }
    if (o.command == QLatin1String("--help") || o.command == QLatin1String("-h") ||
        o.command == QLatin1String("help")) {
        o.help = true;
        // An empty command marks the general help; a command's own help, further down, keeps its
        // name.
        o.command.clear();
        return o;
    }
    if (!commandBit(o.command))
        failUsage(
            QStringLiteral("unknown command \"%1\"; expected gaps, explain, plot, model or suggest").arg(o.command));

    QCommandLineParser parser;
    // Makes "-unit ft" the same as "--unit ft"; by default Qt would take the letters apart as -u
    // -n -i -t. It also keeps "-23.5" together as one unknown name, which looksNegative() needs.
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
    // parse() reports failure to the caller, whereas process() would print and end the program by
    // itself. Qt skips the first entry as the program's name, so one is put in and the command is
    // left out.
    if (!parser.parse(QStringList{QStringLiteral("longwire-cli")} + args.mid(1))) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The dash is put back and the text read as a LENGTH, so that "explain -3" is told
            // what is wrong with that length and not that an option "-3" is unknown. Only these
            // two commands take a LENGTH.
            if ((o.command == QLatin1String("explain") || o.command == QLatin1String("model")) &&
                looksNegative(unknown.first()))
                failUsage(QStringLiteral("LENGTH: %1")
                              .arg(QString::fromStdString(
                                  readTypedLength("-" + unknown.first().toStdString(), wireFieldOf(o)).problem)));
            const QString name =
                (unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + unknown.first();
            failUsage(QStringLiteral("unknown option %1; see longwire-cli %2 --help").arg(name, o.command));
        }
        failUsage(QStringLiteral("%1 See longwire-cli %2 --help").arg(parser.errorText(), o.command));
    }
    // Before any value is read, so that help is given even when another option has a bad value or
    // the LENGTH is missing.
    if (given("help")) {
        o.help = true;
        // the help says its defaults in the unit asked for, if it is one
        o.feet = given("unit") && parser.values(QStringLiteral("unit")).constLast() == QLatin1String("ft");
        return o;
    }
    // The language before anything is read, so that every word from here on is in it; machine
    // formats are written in English whatever it is.
    for (const OptionRow& row : optionTable())
        if (row.name == std::string_view("lang") && given("lang"))
            setLanguage(choiceOption(row, parser.values(QStringLiteral("lang")).constLast()).toStdString());
    // After --lang, so that it overrides it. Any value other than text counts, as the format is
    // not checked until its effect runs; a misspelt one is therefore refused in English.
    if (given("format") && parser.values(QStringLiteral("format")).constLast() != QLatin1String("text"))
        setLanguage("en");
    // The table walked: the rows read first (the unit, the plan), then the others in order.
    o.plan = QString::fromStdString(planName(BandPlan::Table));
    OptionReading reading{o};
    // Two passes over the same table. The row of --bands stands above that of --region, so in a
    // single pass the names would be looked up in the default plan. Rows without an effect are
    // skipped.
    for (const bool first : {true, false})
        for (const OptionRow& row : optionTable())
            if (row.first == first && row.effect && row.takenBy(o.command) && parser.isSet(QLatin1String(row.name)))
                row.effect(reading, row, parser.values(QLatin1String(row.name)));

    // What the options say together.
    if (!given("bands") && given("band"))
        o.plan = QStringLiteral("your bands");
    else if (given("band"))
        o.plan += QStringLiteral(" and your bands");
    // Only with neither --bands nor --band: a single --band already fills the list, so the usual
    // bands are not added to it. --region alone still counts, as the bands ticked at the start
    // come from its plan.
    if (o.bands.empty())
        for (const PlanBand& row : bandPlan(reading.plan))
            if (row.tickedAtStart)
                o.bands.push_back({row.name, row.startf, row.stopf});
    // Waits until the table has been walked, because the defaults are metres and need the final
    // unit: with --unit ft the 50 m is stored as about 164.04.
    if (o.command == QLatin1String("suggest")) {
        // the garden: wires the model takes, 5 to 50 m unless given
        if (!given("min-length"))
            o.minLength = toUnit(o, SuggestRequest().fromMetres);
        if (!given("max-length"))
            o.maxLength = toUnit(o, SuggestRequest().toMetres);
    }
    // Equal ends are refused too. The maximum is asked for through the same function that
    // requestOf() uses, so the two agree on the range.
    if (o.minLength >= maxLengthInUnit(o))
        failUsage(QStringLiteral("--min-length: %1 is not below the maximum length").arg(o.minLength));
    // All three are metres and the step is at least 0.01. For 5-60 a step of 0.25 gives 55 / 0.25
    // = 220 and passes; 0.01 gives 5500 and is refused.
    if (o.scan && (o.scan->second - o.scan->first) / o.step > 2000)
        failUsage(QStringLiteral("--scan: more than 2000 lengths; a larger --step or a shorter range"));
    if (o.scan && !o.measuredFile.isEmpty())
        failUsage(QStringLiteral("--measured: a sweep is of one wire; give its LENGTH, not --scan"));

    const QStringList positional = parser.positionalArguments();
    // The whole chain of "or" is the condition: none for gaps, suggest or a scan, otherwise one.
    // It can only be settled after the options are read, since --scan takes the place of model's
    // LENGTH.
    const int wanted = o.command == QLatin1String("gaps") || o.command == QLatin1String("suggest") || o.scan ? 0 : 1;
    if (positional.size() != wanted) {
        if (o.command == QLatin1String("explain"))
            failUsage(QStringLiteral("explain needs one LENGTH, e.g. longwire-cli explain 23.5"));
        if (o.command == QLatin1String("plot"))
            failUsage(QStringLiteral("plot needs one FILE ending in .png or .svg"));
        if (o.command == QLatin1String("model"))
            failUsage(o.scan
                          ? QStringLiteral("model --scan takes no LENGTH")
                          : QStringLiteral("model needs one LENGTH, e.g. longwire-cli model 20.5, or --scan FROM-TO"));
        // Only gaps and suggest get this far, and they want no argument, so there is at least one
        // to name.
        failUsage(QStringLiteral("%1 takes no argument \"%2\"; see longwire-cli %1 --help")
                      .arg(o.command, positional.value(0)));
    }
    // Kept as text: a file name for plot, a LENGTH for the others, which is not checked until
    // lengthArgument() reads it.
    if (wanted)
        o.argument = positional[0];
    return o;
}

Options parse(const QStringList& args)
{
    // Without a known command there is nothing to look up defaults for, so --version, --help and
    // mistakes go on without the configuration file being consulted.
    if (args.isEmpty() || !commandBit(args[0]))
        return parseCommandLine(args);
    const QString& command = args[0];
    QStringList given = args.mid(1);
    // Matches what the parser would accept: one dash or two, alone or with "=value". It has to be
    // done by hand because the decision is needed before the parser runs.
    const auto isOption = [](const QString& arg, const QString& name) {
        for (const QString& dashes : {QStringLiteral("--"), QStringLiteral("-")})
            if (arg == dashes + name || arg.startsWith(dashes + name + QLatin1Char('=')))
                return true;
        return false;
    };
    bool noConfig = false;
    for (const QString& a : given)
        noConfig = noConfig || isOption(a, QStringLiteral("no-config"));
    const QStringList fromFile = noConfig ? QStringList() : configDefaults(command, given);
    given.removeIf([&](const QString& a) { return isOption(a, QStringLiteral("no-config")); });
    // The file's options come before the user's, so that where the last value counts the user's
    // wins.
    return parseCommandLine(QStringList{command} + fromFile + given);
}

// (fixedText: never "-0.00" for a tiny negative, and a point whatever the locale)
QString num(double v, int decimals) { return QString::fromStdString(fixedText(v, decimals)); }

// The multiples counted when looking up to maxMetres: those asked for, or with --multiples all every
// one whose stretch begins there or below.
Options counting(const Options& o, double maxMetres)
{
    // Works on a copy, so the same Options can be counted again for another length. For one band
    // of 7.0-7.3 MHz and a velocity factor of 1 the stretches begin at multiples of 150 / 7.3 =
    // 20.55 m: up to 100 m that is 4, the fifth beginning at 102.7 m.
    Options c = o;
    if (o.allMultiples)
        c.multiples = multiplesUpTo(o.bands, o.velocityFactor, maxMetres);
    return c;
}

// "half-waves 1 to 15 counted", or "every half-wave up to 100 m counted".
QString countedText(const Options& o, double maxMetres)
{
    return QString::fromStdString(halfWavesCounted(o.multiples, o.allMultiples,
                                                   shortText(toUnit(o, maxMetres)) + " " + unitName(o).toStdString()));
}

QString planText(const Options& o) { return o.plan; }

// Brings everything to metres: the wire is kept in them already, while LENGTH and the ends of
// suggest's range are in the chosen unit and are converted here. May throw a usage Failure,
// because model's LENGTH is first read at this point.
WireRequest requestOf(const Options& o)
{
    WireRequest r;
    r.wire = o.wire;
    r.bands = o.bands;
    r.plan = o.plan.toStdString();
    r.feet = o.feet;
    r.transformer = o.transformer;
    // Only suggest tries several counterpoises; any other command gets a list of exactly one, the
    // wire's own.
    r.counterpoises =
        o.command == QLatin1String("suggest") ? o.counterpoises : std::vector<double>{o.wire.counterpoise};
    r.top = o.top;
    r.feedLine = o.feedLine;
    // With --scan the argument is empty, and the request keeps the length it starts with.
    if (o.command == QLatin1String("model") && !o.argument.isEmpty())
        r.lengthMetres = toMetres(o, lengthArgument(o, MinModelMetres, MaxModelMetres, false));
    // parseCommandLine() has filled in both ends for suggest, given or not. For other commands the
    // two lengths mean something else or nothing, so the request's own defaults stay.
    if (o.command == QLatin1String("suggest")) {
        r.fromMetres = toMetres(o, o.minLength);
        r.toMetres = toMetres(o, maxLengthInUnit(o));
    }
    return r;
}
