#include "reports.h"
#include "words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

// Columns of text, each right-aligned to its widest cell (with lastLeft the last one left-aligned,
// for words), two spaces apart.
std::string columns(const std::vector<std::vector<std::string>>& rows, bool lastLeft = false)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                out += "  ";
            if (lastLeft && i + 1 == row.size()) {
                out += row[i];
                continue;
            }
            out.append(widths[i] - row[i].size(), ' ');
            out += row[i];
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    }
    return out;
}

}  // namespace

bool numericCell(const std::string& cell)
{
    if (cell == "-")
        return true;
    std::size_t i = cell.size() > 1 && (cell[0] == '-' || cell[0] == '+' || cell[0] == '>') ? 1 : 0;
    const std::size_t end =
        cell.size() >= 2 && cell.compare(cell.size() - 2, 2, " %") == 0 ? cell.size() - 2 : cell.size();
    if (i >= end)
        return false;
    for (; i < end; ++i)
        if (!(std::isdigit(static_cast<unsigned char>(cell[i])) || cell[i] == '.' || cell[i] == ','))
            return false;
    return true;
}

std::string textTable(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows,
                      bool textFirst)
{
    std::vector<std::size_t> widths;
    std::vector<bool> numeric;
    for (const std::string& h : header) {
        widths.push_back(displayColumns(h));
        numeric.push_back(true);
    }
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            widths[i] = std::max(widths[i], displayColumns(row[i]));
            if (!row[i].empty() && !numericCell(row[i]))
                numeric[i] = false;
        }
    std::string out;
    const auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
            if (i)
                out += "  ";
            const std::string pad(widths[i] - displayColumns(cells[i]), ' ');
            const bool left = (i == 0 && textFirst) || !numeric[i];
            out += left ? cells[i] + pad : pad + cells[i];
        }
        while (!out.empty() && out.back() == ' ')  // a row with empty cells at its end
            out.pop_back();
        out += '\n';
    };
    line(header);
    for (const auto& row : rows)
        line(row);
    return out;
}

std::string gapsTable(const std::vector<Gap>& gaps, const std::string& unitName, double metresPerUnit)
{
    const bool notes = std::any_of(gaps.begin(), gaps.end(), [](const Gap& g) { return !g.higher.empty(); });
    std::vector<std::vector<std::string>> rows{{sayc("column", "start ({1})", {unitName}),
                                                sayc("column", "end ({1})", {unitName}),
                                                sayc("column", "width ({1})", {unitName})}};
    if (notes)
        rows[0].push_back(trc("column", "not free of"));
    for (const Gap& g : gaps) {
        rows.push_back({decimalSigned(fixedText(g.lo / metresPerUnit, 3)),
                        decimalSigned(fixedText(g.hi / metresPerUnit, 3)),
                        decimalSigned(fixedText((g.hi - g.lo) / metresPerUnit, 3))});
        if (notes)
            rows.back().push_back(g.higher);
    }
    return columns(rows, notes);
}

namespace {

// A unit's length in metres, exactly as its decimal: "ft" is 0.3048 m, anything else a metre.
Extended exactMetresPerUnit(const std::string& unitName)
{
    return unitName == "ft" ? decimalConstant("0.3048") : Extended(1);
}

// The length, in the unit, with as few decimals (two at least, as the readout shows it) as it takes
// for the text to lie inside every stretch that holds the length, so that nothing said of it
// contradicts it.
std::string lengthShown(double metres, const std::vector<Cause>& causes, const Extended& metresPerUnit)
{
    for (int d = 2; d < 9; ++d) {
        std::string text = fixedText(metres / toDouble(metresPerUnit), d);
        const double shown = toDouble(Extended(*parseDecimal(text) * metresPerUnit));
        if (std::all_of(causes.begin(), causes.end(),
                        [shown](const Cause& c) { return c.stretch.lo <= shown && shown <= c.stretch.hi; }))
            return text;
    }
    return fixedText(metres / toDouble(metresPerUnit), 9);
}

std::string halfWaves(int k) { return k == 1 ? tr("1 half-wave") : say("{1} half-waves", {std::to_string(k)}); }

}  // namespace

std::string nearestEdgesText(const Explanation& e, const std::vector<BandLimits>& bands, int multiples, double reach,
                             const std::string& unitName, bool through49)
{
    const std::string nearest = through49 ? tr("nearest half-wave: ") : tr("nearest red: ");
    const double metres = e.length;
    const double u = toDouble(exactMetresPerUnit(unitName));
    const std::string unit = " " + unitName;
    // Red and free by the stretches counted; a length of more half-waves is red there as well.
    std::vector<RedInterval> red = redIntervals(bands, e.velocityFactor, multiples);
    for (const RedInterval& r : e.higher)
        red.push_back(r);
    const std::vector<Gap> gaps = gapsOf(red, reach);
    const auto distance = [&](double edge) { return fixedText(std::abs(edge - metres) / u, 2) + unit; };
    const auto below = [&](double edge) {
        return say("{1} below (at {2}{3})", {distance(edge), fixedText(edge / u, 2), unit});
    };
    const auto aboveIt = [&](double edge) {
        return say("{1} above (at {2}{3})", {distance(edge), fixedText(edge / u, 2), unit});
    };
    std::string edges;
    if (e.free()) {
        for (const Gap& g : gaps)
            if (g.lo <= metres && metres <= g.hi) {
                edges = nearest + below(g.lo);
                edges += g.hi < reach ? ", " + aboveIt(g.hi) : std::string(tr(", none above"));
            }
        return edges.empty() ? nearest + tr("none below") : edges;
    }
    std::optional<double> under, over;
    for (const Gap& g : gaps) {
        if (g.hi <= metres)
            under = g.hi;
        if (g.lo >= metres && !over)
            over = g.lo;
    }
    return say("nearest free length: {1}, {2}", {under ? below(*under) : std::string(tr("none below")),
                                                 over ? aboveIt(*over) : std::string(tr("none above"))});
}

std::string explanationText(const Explanation& e, const std::vector<BandLimits>& bands, const std::string& unitName,
                            bool through49)
{
    // Through a 49:1 the wire wants a half-wave: a length off them is said so, not as its merit.
    const std::string free = through49 ? tr(": off every half-wave, where a 49:1 wants one (gap ") : tr(": free (gap ");
    const Extended exactMetres = exactMetresPerUnit(unitName);
    const double metresPerUnit = toDouble(exactMetres);
    const std::string unit = " " + unitName;
    const auto in = [metresPerUnit](double metres, int decimals) {
        return fixedText(metres / metresPerUnit, decimals);
    };
    std::string text;
    if (!e.causes.empty()) {
        const std::string shown = lengthShown(e.length, e.causes, exactMetres);
        const Extended shownMetres = *parseDecimal(shown) * exactMetres;
        for (const Cause& c : e.causes) {
            if (!text.empty())
                text += '\n';
            const int k = c.stretch.multiple;
            // the frequency that makes the length as shown exactly k half-waves
            const double f = toDouble(Extended(HalfWaveConstant * e.velocityFactor * k / shownMetres));
            text += through49 ? say("{1}{2}: on a half-wave ({3} band, {4} at {5} MHz)",
                                    {shown, unit, bandLabel(bands[c.stretch.band]), halfWaves(k), fixedText(f, 3)})
                              : say("{1}{2}: avoid ({3} band, {4} at {5} MHz)",
                                    {shown, unit, bandLabel(bands[c.stretch.band]), halfWaves(k), fixedText(f, 3)});
        }
        return text;
    }
    const std::string length = in(e.length, 2) + unit;
    if (!e.higher.empty()) {
        constexpr std::size_t Named = 2;  // short enough for a tooltip
        std::string landing;
        for (std::size_t i = 0; i < e.higher.size() && i < Named; ++i) {
            const RedInterval& r = e.higher[i];
            landing += (i ? ", " : "") +
                       say("{1} on {2} ({3}\u2013{4}{5})", {i ? std::to_string(r.multiple) : halfWaves(r.multiple),
                                                            bandLabel(bands[r.band]), in(r.lo, 2), in(r.hi, 2), unit});
        }
        if (e.higher.size() > Named)
            landing += say(" and {1} more", {std::to_string(e.higher.size() - Named)});
        return say("{1}: clear of the {2} drawn, but {3}", {length, halfWaves(e.multiples), landing});
    }
    if (!e.above && e.aboveHigher)
        return decimalSigned(length) + free +
               say("{1} to {2}{3}, {4}{3} wide, up to {5} on {6})",
                   {in(e.gap.lo, 2), in(e.aboveHigher->lo, 2), unit, in(e.aboveHigher->lo - e.gap.lo, 2),
                    halfWaves(e.aboveHigher->multiple), bandLabel(bands[e.aboveHigher->band])});
    if (!e.above)
        return decimalSigned(length) + free + say("from {1}{2}, nothing red above it)", {in(e.gap.lo, 2), unit});
    return decimalSigned(length) + free +
           say("{1} to {2}{3}, {4}{3} wide)", {in(e.gap.lo, 2), in(e.gap.hi, 2), unit, in(e.gap.hi - e.gap.lo, 2)});
}

Headline explainHeadline(const Explanation& e, double asked, const std::string& counted, const std::string& unitName)
{
    const double u = toDouble(exactMetresPerUnit(unitName));
    std::vector<double> edges{e.gap.lo / u};
    if (e.above)
        edges.push_back(e.gap.hi / u);
    if (e.aboveHigher)
        edges.push_back(e.aboveHigher->lo / u);
    for (const Cause& c : e.causes) {
        edges.push_back(c.stretch.lo / u);
        edges.push_back(c.stretch.hi / u);
    }
    for (const RedInterval& r : e.higher) {
        edges.push_back(r.lo / u);
        edges.push_back(r.hi / u);
    }
    Headline h;
    h.decimals = decimalsToTell(asked, edges, 3);
    const std::string length = fixedText(asked, h.decimals) + " " + unitName;
    if (!e.causes.empty())
        h.sentence = say("{1} is to be avoided ({2})", {length, counted});
    else if (!e.higher.empty())
        h.sentence = say("{1} is clear of half-waves 1 to {2}, but not free", {length, std::to_string(e.multiples)});
    else if (!e.above)
        h.sentence = say("{1} is free", {length});
    else
        h.sentence = say("{1} is free ({2})", {length, counted});
    return h;
}

ExplainReport explainReport(const Explanation& e, double asked, const std::vector<BandLimits>& bands,
                            const std::string& counted, const std::string& unitName)
{
    const Headline headline = explainHeadline(e, asked, counted, unitName);
    const double u = toDouble(exactMetresPerUnit(unitName));
    ExplainReport r;
    r.decimals = headline.decimals;
    const auto length = [&](double metres) { return fixedText(metres / u, r.decimals) + " " + unitName; };
    const auto named = [&](const RedInterval& s) {
        return say("band {1}, multiple {2}", {bandLabel(bands[s.band]), std::to_string(s.multiple)});
    };
    if (!e.causes.empty()) {
        r.lead = say("{1}: it lies in", {headline.sentence});
        for (const Cause& c : e.causes)
            r.table.push_back(c.stretch);
        return r;
    }
    if (!e.higher.empty()) {
        r.lead = say("{1}: more half-waves land on it", {headline.sentence});
        r.table = e.higher;
        r.lines.emplace_back(tr("Count them too: --multiples all"));
        return r;
    }
    if (!e.above) {
        r.lead = say("{1}: it lies beyond every red length counted ({2})", {headline.sentence, counted});
        if (e.below)
            r.lead += say("; the longest ends at {1}, {2}", {length(e.below->hi), named(*e.below)});
        if (e.aboveHigher)
            r.lead += say("; more half-waves begin above it: {1} on {2} at {3}",
                          {std::to_string(e.aboveHigher->multiple), bandLabel(bands[e.aboveHigher->band]),
                           length(e.aboveHigher->lo)});
        return r;
    }
    r.lead = say("{1}: it lies in the gap from {2} to {3}",
                 {headline.sentence, fixedText(e.gap.lo / u, r.decimals), length(e.gap.hi)});
    if (e.below)
        r.lines.push_back(say("  nearest red below: {1}, {2}", {length(e.below->hi), named(*e.below)}));
    r.lines.push_back(say("  nearest red above: {1}, {2}", {length(e.above->lo), named(*e.above)}));
    return r;
}

std::string shortText(double v)
{
    std::string text = fixedText(v, 3);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.'))
        text.pop_back();
    return text;
}

std::string halfWavesCounted(int multiples, bool all, const std::string& upTo)
{
    if (all)
        return say("every half-wave up to {1} counted", {upTo});
    return say("half-waves 1 to {1} counted", {std::to_string(multiples)});
}

std::string gapsCaption(bool none, const GapsQuery& q, bool through49)
{
    const std::string range = shortText(q.maxLength) + " " + q.unitName;
    const std::string upTo =
        q.minLength > 0 ? say("from {1} to {2}", {shortText(q.minLength), range}) : say("up to {1}", {range});
    const std::string counted = halfWavesCounted(q.multiples, q.allMultiples, range);
    if (none) {
        const std::string wide =
            q.minWidth > 0 ? say(" of {1} {2} or more", {shortText(q.minWidth), q.unitName}) : std::string();
        return through49 ? say("no stretch off every half-wave{1} {2} ({3})", {wide, upTo, counted})
                         : say("no free gap{1} {2} ({3})", {wide, upTo, counted});
    }
    const std::string wide =
        q.minWidth > 0 ? say(", at least {1} {2} wide", {shortText(q.minWidth), q.unitName}) : std::string();
    if (through49)
        return say("lengths off every half-wave {1}{2}, {3}: through a 49:1 the wire wants a half-wave, so these are "
                   "the lengths to avoid",
                   {upTo, wide, counted});
    return say("free gaps {1}{2}, {3}", {upTo, wide, counted});
}

std::string gapsCount(std::size_t n, bool through49)
{
    if (through49)
        return n == 1 ? tr("1 stretch off every half-wave")
                      : say("{1} stretches off every half-wave", {std::to_string(n)});
    return n == 1 ? tr("1 free gap") : say("{1} free gaps", {std::to_string(n)});
}

std::string gapsReport(const std::vector<Gap>& gaps, const GapsQuery& q)
{
    if (gaps.empty())
        return gapsCaption(true, q) + "\n";
    std::string report = gapsCaption(false, q) + ":\n" + gapsTable(gaps, q.unitName, q.metresPerUnit);
    if (std::any_of(gaps.begin(), gaps.end(), [](const Gap& g) { return !g.higher.empty(); }))
        report += say("not free of: more half-waves than the {1} counted (how many, on which band) land inside that "
                      "gap; only lengths between them are free",
                      {std::to_string(q.multiples)}) +
                  "\n";
    return report;
}

std::string gapsCsv(const std::vector<Gap>& gaps, const std::string& counted, const std::string& unitName,
                    double metresPerUnit)
{
    std::string csv = "# " + counted + "\n";
    csv += "start_" + unitName + ",end_" + unitName + ",width_" + unitName + ",not_free_of\n";
    for (const Gap& g : gaps) {
        csv += fixedText(g.lo / metresPerUnit, 6) + "," + fixedText(g.hi / metresPerUnit, 6) + "," +
               fixedText((g.hi - g.lo) / metresPerUnit, 6) + ",";
        if (!g.higher.empty())
            csv += "\"" + g.higher + "\"";  // its commas are the note's own
        csv += "\n";
    }
    return csv;
}

std::string chartLegend(const std::vector<BandLimits>& bands, double velocityFactor, const std::string& counted,
                        const std::string& unitName, const std::string& plan)
{
    std::string names;
    for (const BandLimits& b : bands)
        names += (names.empty() ? "" : ", ") + bandLabel(b);
    return say("bands {1} of {2}; velocity factor {3}; {4}; lengths in {5}",
               {names.empty() ? std::string(tr("none")) : names, plan, shortText(velocityFactor), counted, unitName});
}

std::string counterpoiseText(double metres, const std::vector<RedInterval>& stretches,
                             const std::vector<BandLimits>& bands, const std::string& unitName)
{
    const double metresPerUnit = toDouble(exactMetresPerUnit(unitName));
    const auto in = [metresPerUnit](double m) { return fixedText(m / metresPerUnit, 2); };
    if (stretches.empty())
        return say("by the rule of thumb, the {1} {2} counterpoise is clear of every half-wave of the bands, and of "
                   "{3} % below each",
                   {in(metres), unitName, std::to_string(int(std::lround(CounterpoiseMargin * 100)))}) +
               "\n";
    std::string text;
    for (const RedInterval& r : stretches)
        text += say("by the rule of thumb, {1}: expect all of {2} to be hard to match through a 9:1 or a tuner, "
                    "whatever the wire's length",
                    {counterpoiseOn(metres, r, bands, unitName), bandLabel(bands[r.band])}) +
                "\n";
    return text;
}

std::string counterpoiseOn(double metres, const RedInterval& r, const std::vector<BandLimits>& bands,
                           const std::string& unitName)
{
    const double metresPerUnit = toDouble(exactMetresPerUnit(unitName));
    const auto in = [metresPerUnit](double m) { return fixedText(m / metresPerUnit, 2); };
    if (metres >= r.lo)
        return say("the {1} {2} counterpoise is {3} on {4} ({5}\u2013{6} {2})",
                   {in(metres), unitName, halfWaves(r.multiple), bandLabel(bands[r.band]), in(r.lo), in(r.hi)});
    return say("the {1} {2} counterpoise is within {3} % of {4} on {5} ({6}\u2013{7} {2})",
               {in(metres), unitName, std::to_string(int(std::ceil((r.lo - metres) / r.lo * 100))),
                halfWaves(r.multiple), bandLabel(bands[r.band]), in(r.lo), in(r.hi)});
}


std::string ruleAssumption()
{
    return tr("the rule of thumb, for a random wire fed through a 9:1 transformer or a tuner");
}

std::vector<std::string> quarterWaveNotes(const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                                          double fromMetres, double toMetres, const std::string& unitName)
{
    const double metresPerUnit = toDouble(exactMetresPerUnit(unitName));
    std::vector<std::string> notes;
    for (const BandLimits& b : bands) {
        // The shortest quarter-wave of the band: a wire shorter is short of it at every frequency.
        const double quarter = toDouble(Extended(HalfWaveConstant * velocityFactor / 2 / b.stopf));
        if (fromMetres >= quarter)
            continue;
        const std::string band = bandLabel(b);
        if (toMetres <= quarter)
            notes.push_back(say("shorter than a quarter-wave on {1}: hard to match there at any length", {band}));
        else
            notes.push_back(say("shorter than a quarter-wave on {1} below {2} {3}: hard to match there at any such "
                                "length",
                                {band, fixedText(quarter / metresPerUnit, 2), unitName}));
    }
    return notes;
}

std::string ruleNotThrough49()
{
    return tr("the rule of thumb does not apply through a 49:1 transformer: an end-fed half-wave wants the wire near "
              "a half-wave on every band, which is what the rule marks red");
}

std::string ruleCaption(bool through49)
{
    if (!through49)
        return say("Red is {1}; through a 49:1 the wire is meant to be a half-wave, which the rule does not judge.",
                   {ruleAssumption()});
    std::string text = ruleNotThrough49() + tr(".");
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string gapsThrough49()
{
    return say("{1}; longwire-cli suggest --transformer 49:1 finds the lengths by the model", {ruleNotThrough49()});
}

std::string explainThrough49Head() { return say("{1}; the model's answer:", {ruleNotThrough49()}); }

std::string modelThrough49Command(const std::string& length)
{
    return "longwire-cli model " + length + " --transformer 49:1";
}

std::string modelThrough49Missing(const std::string& length)
{
    return say("install nec2c (sudo apt install nec2c) for the model's answer: {1}",
               {asIs(modelThrough49Command(length))});
}

std::string ruleHead(const std::string& plan) { return say("{1}; bands of {2}", {ruleAssumption(), plan}) + "\n"; }
