/*
 * Computes the red stretches of wire length for a set of bands and the free gaps between them,
 * then puts both into words, tables and CSV. One formula, in stretchOf, gives the ends of a
 * stretch; the list of counted stretches, the search for higher multiples and the explanation of a
 * single length build on it, so their ends agree to the last bit. Lengths stay in metres until
 * they are formatted, where they are divided by the unit. A stretch names its band by index, so
 * the text functions must be given the same bands, in the same order, as the calculation was.
 */
#include "explain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Columns of text, each right-aligned to its widest cell (with lastLeft the last one left-aligned,
// for words), two spaces apart.
std::string columns(const std::vector<std::vector<std::string>>& rows, bool lastLeft = false)
{
    // Rows may differ in length: the widths grow to the longest row and never shrink, since the
    // resize takes the larger of the two sizes.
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
            // Last means the last cell of this row, not of the widest one, so a caller who wants
            // one column left-aligned must give every row the same number of cells.
            if (lastLeft && i + 1 == row.size()) {
                out += row[i];
                continue;
            }
            // The first pass made widths[i] at least the size of this cell, so the unsigned
            // subtraction cannot wrap.
            out.append(widths[i] - row[i].size(), ' ');
            out += row[i];
        }
        // An empty last cell leaves the separator and padding behind; they are trimmed here. The
        // trim stops at the previous row's line feed, so it cannot eat into earlier rows.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    }
    return out;
}

}  // namespace

inline namespace LONGWIRE_EXTENDED_NS {

RedInterval stretchOf(const std::vector<BandLimits>& bands, std::size_t band, const Extended& velocityFactor, int k)
{
    // Exactly k half-waves at some f in [startf, stopf]: the length c/f for c = 150 VF k.
    const Extended c = HalfWaveConstant * velocityFactor * k;
    return RedInterval{toDouble(Extended(c / bands[band].stopf)), toDouble(Extended(c / bands[band].startf)), band, k};
}

// The result goes band by band with k ascending, so it is not sorted by length, and stretches of
// different bands may overlap. Zero or negative multiples give an empty list; the clamp in the
// reserve keeps a negative count from becoming a huge unsigned size.
std::vector<RedInterval> redIntervals(const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples)
{
    std::vector<RedInterval> red;
    red.reserve(bands.size() * std::size_t(std::max(multiples, 0)));
    for (std::size_t b = 0; b < bands.size(); ++b)
        for (int k = 1; k <= multiples; ++k)
            red.push_back(stretchOf(bands, b, velocityFactor, k));
    return red;
}

// Finds the multiples above those counted that land in (lo, hi), as runs of consecutive k for each
// band in turn. For 14.0 to 14.35 MHz, 15 multiples and a gap from 160.71 to 200 m, the candidates
// are 16 to 20; k = 19 begins at 198.61 m and reaches in, k = 20 begins at 209.06 m and does not,
// so the run is 16 to 19.
std::vector<HigherRun> higherInside(const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                                    int multiples, double lo, double hi)
{
    std::vector<HigherRun> runs;
    // Equal ends ask about one length, and then a stretch's own ends count as red, as they do in
    // explainLength. For a gap the comparison is strict, because a stretch that only touches the
    // gap's end takes nothing from it.
    const bool point = lo == hi;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // k reaches (lo, hi) when 150 VF k / f_high < hi and 150 VF k / f_low > lo: k lies between
        // lo f_low / (150 VF) and hi f_high / (150 VF). Those bounds only pick the candidates; each
        // is decided by its stretch as redIntervals gives it, one more on either side for rounding.
        const Extended perMetre = Extended(1) / (HalfWaveConstant * velocityFactor);
        const double kLow = std::floor(toDouble(Extended(Extended(lo) * bands[b].startf * perMetre))) - 1;
        const double kHigh = std::floor(toDouble(Extended(Extended(hi) * bands[b].stopf * perMetre))) + 1;
        // The bounds stay in double until they are capped, because a long length could give a k
        // beyond int, and adding 1 to multiples as an int could overflow.
        const double from = std::max(kLow, double(multiples) + 1);
        const double to = std::min(kHigh, double(std::numeric_limits<int>::max() - 1));
        // A last below first marks a run with nothing in it yet; the tests below rely on that
        // marker, so a band without hits adds no run.
        HigherRun run{b, 0, -1};
        for (double kk = from; kk <= to; ++kk) {
            const int k = int(kk);
            const RedInterval r = stretchOf(bands, b, velocityFactor, k);
            const bool reaches = point ? (r.lo <= lo && lo <= r.hi) : (r.lo < hi && r.hi > lo);
            if (!reaches)
                continue;
            if (run.last == k - 1 && run.last >= run.first) {
                run.last = k;
            } else {
                if (run.last >= run.first)
                    runs.push_back(run);
                run = HigherRun{b, k, k};
            }
        }
        if (run.last >= run.first)
            runs.push_back(run);
    }
    return runs;
}

int multiplesUpTo(const std::vector<BandLimits>& bands, const Extended& velocityFactor, double maxMetres)
{
    double greatest = 1;
    for (const BandLimits& b : bands) {
        // 150 VF k / f_high <= maxMetres for k up to maxMetres f_high / (150 VF); one more for rounding
        const double k = std::floor(toDouble(Extended(Extended(maxMetres) * b.stopf / (HalfWaveConstant * velocityFactor)))) + 1;
        greatest = std::max(greatest, k);
    }
    // Capped while still a double, since converting a value beyond int is undefined; half the
    // maximum also leaves callers room to count past it.
    return int(std::min(greatest, std::numeric_limits<int>::max() / 2.0));
}

// One pass over the counted stretches sorts each into those that hold the length, the nearest
// below and the nearest above. Higher multiples are looked up afterwards and kept apart, so a
// length can have no causes and still not be free of them.
Explanation explainLength(double metres, const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples)
{
    Explanation e;
    e.length = metres;
    e.velocityFactor = velocityFactor;
    e.multiples = multiples;
    for (const RedInterval& r : redIntervals(bands, velocityFactor, multiples)) {
        if (r.lo <= metres && metres <= r.hi) {
            // The stretch formula solved for the frequency: 39.90 m with k = 1 and velocity factor
            // 1 gives 150 / 39.90 = 3.759 MHz.
            const Extended f = HalfWaveConstant * velocityFactor * r.multiple / Extended(metres);
            e.causes.push_back({r, toDouble(f)});
        } else if (r.hi < metres && (!e.below || r.hi > e.below->hi)) {
            // Nearest is judged by the upper end, not the lower, because stretches overlap and one
            // that begins lower can reach further up.
            e.below = r;
        } else if (r.lo > metres && (!e.above || r.lo < e.above->lo)) {
            e.above = r;
        }
    }
    // With nothing counted below, the gap starts at 0; with nothing above, it is infinite, so a
    // caller must look at above before printing its end. For a red length these are only the
    // neighbours' ends, not a free gap.
    e.gap = {e.below ? e.below->hi : 0.0, e.above ? e.above->lo : HUGE_VAL};
    for (const HigherRun& run : higherInside(bands, velocityFactor, multiples, metres, metres))
        for (int k = run.first; k <= run.last; ++k)
            e.higher.push_back(stretchOf(bands, run.band, velocityFactor, k));
    // Only needed when no counted stretch closes the gap from above: then the nearest uncounted
    // one, over all bands, is looked for.
    if (!e.above) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            // the first multiple past those counted whose stretch begins above the length
            const double guess = std::floor(toDouble(Extended(Extended(metres) * bands[b].stopf /
                                                              (HalfWaveConstant * velocityFactor))));
            // The guess is the last k that begins at or below the length, so the one wanted is
            // normally guess + 1; starting one early and trying four covers rounding. For 200 m,
            // 14.35 MHz and 15 multiples the guess is 19, k = 18 and 19 begin at 188.15 and 198.61
            // m, and k = 20 at 209.06 m is taken.
            const double from = std::max(double(multiples) + 1, guess - 1);
            for (double k = from; k < from + 4 && k < double(std::numeric_limits<int>::max()); ++k) {
                const RedInterval r = stretchOf(bands, b, velocityFactor, int(k));
                if (r.lo > metres) {
                    if (!e.aboveHigher || r.lo < e.aboveHigher->lo)
                        e.aboveHigher = r;
                    // Stretches begin later as k grows, so the first one above is this band's
                    // nearest.
                    break;
                }
            }
        }
    }
    return e;
}

// Replaces the runs and their wording in each gap, judged by its present ends. Call it again if
// those ends are changed.
void noteHigher(std::vector<Gap>& gaps, const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                int multiples)
{
    for (Gap& g : gaps) {
        g.higherRuns = higherInside(bands, velocityFactor, multiples, g.lo, g.hi);
        g.higher = higherNote(g.higherRuns, bands);
    }
}

// The range is in metres but minWidth is in the unit: a gap 1.97 m wide is 6.46 ft, so it passes a
// minimum of 6 with metresPerUnit 0.3048. A gap cut by fromMetres is measured by what is left of
// it.
std::vector<Gap> freeGaps(const std::vector<BandLimits>& bands, const Extended& velocityFactor, int multiples,
                          double fromMetres, double toMetres, double minWidth, double metresPerUnit)
{
    std::vector<Gap> gaps;
    for (Gap g : gapsOf(redIntervals(bands, velocityFactor, multiples), toMetres)) {
        g.lo = std::max(g.lo, fromMetres);  // the gaps of the range asked for
        // Raising lo can leave a gap that lies below the range with no width or a negative one;
        // the first test drops it even when minWidth is 0.
        if (g.hi > g.lo && (g.hi - g.lo) / metresPerUnit >= minWidth)
            gaps.push_back(g);
    }
    // Done after the cut, so that a multiple landing only in the part cut off is not named.
    noteHigher(gaps, bands, velocityFactor, multiples);
    return gaps;
}

}  // namespace LONGWIRE_EXTENDED_NS

// Gives text such as "16-19 on 20 m, 24 on 15 m". No runs give an empty string, which the table,
// report and CSV take to mean that nothing needs noting.
std::string higherNote(const std::vector<HigherRun>& runs, const std::vector<BandLimits>& bands)
{
    std::string note;
    for (const HigherRun& r : runs) {
        if (!note.empty())
            note += ", ";
        note += std::to_string(r.first) + (r.last > r.first ? "-" + std::to_string(r.last) : std::string()) + " on " +
                bandLabel(bands[r.band]);
    }
    return note;
}

// Sweeps upward with `free` as the end of the red seen so far. Red 10-12, 11-15 and 20-22 with
// maxLength 21 gives the gaps 0-10 and 15-20; the last stretch then takes `free` to 22, past the
// range, so no gap is added at the end.
std::vector<Gap> gapsOf(const std::vector<RedInterval>& red, double maxLength)
{
    std::vector<RedInterval> sorted = red;
    std::sort(sorted.begin(), sorted.end(), [](const RedInterval& a, const RedInterval& b) { return a.lo < b.lo; });
    std::vector<Gap> gaps;
    double free = 0;  // everything below it is red or the start of the range
    for (const RedInterval& r : sorted) {
        if (free >= maxLength)
            break;
        // A stretch that begins beyond the range closes its gap at maxLength; `free` then passes
        // maxLength, which keeps the same gap from being added again after the loop.
        if (r.lo > free)
            gaps.push_back(Gap{free, std::min(r.lo, maxLength)});
        // The larger of the two, because a short stretch lying inside a longer one must not pull
        // the sweep back.
        free = std::max(free, r.hi);
    }
    // With no red at all this makes the whole range one gap.
    if (free < maxLength)
        gaps.push_back(Gap{free, maxLength});
    return gaps;
}

std::string bandLabel(const BandLimits& band)
{
    return band.name + (band.name.find('-') != std::string::npos ? " MHz" : " m");
}

std::string gapsTable(const std::vector<Gap>& gaps, const std::string& unitName, double unitMetres)
{
    const bool notes = std::any_of(gaps.begin(), gaps.end(), [](const Gap& g) { return !g.higher.empty(); });
    std::vector<std::vector<std::string>> rows{
        {"start (" + unitName + ")", "end (" + unitName + ")", "width (" + unitName + ")"}};
    if (notes)
        rows[0].push_back("not free of");
    for (const Gap& g : gaps) {
        // The width comes from the unrounded ends, so it can differ in the last decimal from the
        // difference of the two numbers printed beside it.
        rows.push_back({fixedText(g.lo / unitMetres, 3), fixedText(g.hi / unitMetres, 3),
                        fixedText((g.hi - g.lo) / unitMetres, 3)});
        // Added even when empty: without it the width would be that row's last cell and would be
        // left-aligned as if it were the note.
        if (notes)
            rows.back().push_back(g.higher);
    }
    return columns(rows, notes);
}

namespace {

// A unit's length in metres, exactly as its decimal: "ft" is 0.3048 m, anything else a metre.
Extended metresPer(const std::string& unitName)
{
    return unitName == "ft" ? decimalConstant("0.3048") : Extended(1);
}

// The length, in the unit, with as few decimals (two at least, as the readout shows it) as it takes
// for the text to lie inside every stretch that holds the length, so that nothing said of it
// contradicts it.
std::string lengthShown(double metres, const std::vector<Cause>& causes, const Extended& metresPerUnit)
{
    // For 39.4737 m in a stretch that begins at 39.47368 m, "39.47" would fall outside it, so
    // three decimals are tried and "39.474" is returned. With no causes two decimals always do.
    for (int d = 2; d < 9; ++d) {
        std::string text = fixedText(metres / toDouble(metresPerUnit), d);
        // The text is read back, so the test is on the number a reader sees rather than on the
        // length behind it.
        const double shown = toDouble(Extended(*parseDecimal(text) * metresPerUnit));
        if (std::all_of(causes.begin(), causes.end(),
                        [shown](const Cause& c) { return c.stretch.lo <= shown && shown <= c.stretch.hi; }))
            return text;
    }
    return fixedText(metres / toDouble(metresPerUnit), 9);
}

std::string halfWaves(int k) { return std::to_string(k) + (k == 1 ? " half-wave" : " half-waves"); }

}  // namespace

// The first case that fits decides the wording: red, then hit by a higher multiple, then free with
// the gap closed by a higher multiple, open above, or closed on both sides. The order matters,
// because the later cases read fields that mean something only once the earlier ones are ruled
// out.
std::string explanationText(const Explanation& e, const std::vector<BandLimits>& bands, const std::string& unitName)
{
    const Extended metresPerUnit = metresPer(unitName);
    const double perUnit = toDouble(metresPerUnit);
    const std::string unit = " " + unitName;
    const auto in = [perUnit](double metres, int decimals) { return fixedText(metres / perUnit, decimals); };
    std::string text;
    if (!e.causes.empty()) {
        // One text heads the line of each cause, so it has to lie inside all their stretches at
        // once.
        const std::string shown = lengthShown(e.length, e.causes, metresPerUnit);
        const Extended shownMetres = *parseDecimal(shown) * metresPerUnit;
        for (const Cause& c : e.causes) {
            if (!text.empty())
                text += '\n';
            const int k = c.stretch.multiple;
            // the frequency that makes the length as shown exactly k half-waves
            const double f = toDouble(Extended(HalfWaveConstant * e.velocityFactor * k / shownMetres));
            text += shown + unit + ": avoid (" + bandLabel(bands[c.stretch.band]) + " band, " + halfWaves(k) + " at " +
                    fixedText(f, 3) + " MHz)";
        }
        return text;
    }
    const std::string length = in(e.length, 2) + unit;
    if (!e.higher.empty()) {
        text = length + ": clear of the " + halfWaves(e.multiples) + " drawn, but ";
        constexpr std::size_t Named = 2;  // short enough for a tooltip
        for (std::size_t i = 0; i < e.higher.size() && i < Named; ++i) {
            const RedInterval& r = e.higher[i];
            // Only the first entry spells out the word: 170 m with 15 counted gives "16 half-waves
            // on 20 m (167.25–171.43 m), 24 on 15 m (167.83–171.43 m)".
            text += (i ? ", " : "") + (i ? std::to_string(r.multiple) : halfWaves(r.multiple)) + " on " +
                    bandLabel(bands[r.band]) + " (" + in(r.lo, 2) + "\u2013" + in(r.hi, 2) + unit + ")";
        }
        if (e.higher.size() > Named)
            text += " and " + std::to_string(e.higher.size() - Named) + " more";
        return text;
    }
    // The gap's own upper end is infinite here, so the start of the higher stretch stands in for
    // it.
    if (!e.above && e.aboveHigher)
        return length + ": free (gap " + in(e.gap.lo, 2) + " to " + in(e.aboveHigher->lo, 2) + unit + ", " +
               in(e.aboveHigher->lo - e.gap.lo, 2) + unit + " wide, up to " + halfWaves(e.aboveHigher->multiple) +
               " on " + bandLabel(bands[e.aboveHigher->band]) + ")";
    if (!e.above)
        return length + ": free (gap from " + in(e.gap.lo, 2) + unit + ", nothing red above it)";
    return length + ": free (gap " + in(e.gap.lo, 2) + " to " + in(e.gap.hi, 2) + unit + ", " +
           in(e.gap.hi - e.gap.lo, 2) + unit + " wide)";
}

std::string shortText(double v)
{
    std::string text = fixedText(v, 3);
    // The test for a point protects whole numbers: "50.000" shrinks to "50." and then "50", where
    // the trimming stops before it can take the last zero.
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.'))
        text.pop_back();
    return text;
}

// The count is left out when all is set, and upTo is used only then.
std::string halfWavesCounted(int multiples, bool all, const std::string& upTo)
{
    if (all)
        return "every half-wave up to " + upTo + " counted";
    return "half-waves 1 to " + std::to_string(multiples) + " counted";
}

// The query's lengths are already in the unit while the gaps are in metres; only the gaps are
// divided by unitMetres, inside gapsTable.
std::string gapsReport(const std::vector<Gap>& gaps, const GapsQuery& q)
{
    const std::string range = shortText(q.maxLength) + " " + q.unitName;
    const std::string upTo = q.minLength > 0 ? "from " + shortText(q.minLength) + " to " + range : "up to " + range;
    const std::string counted = halfWavesCounted(q.multiples, q.allMultiples, range);
    if (gaps.empty()) {
        const std::string wide = q.minWidth > 0 ? " of " + shortText(q.minWidth) + " " + q.unitName + " or more" : "";
        return "no free gap" + wide + " " + upTo + " (" + counted + ")\n";
    }
    std::string report = "free gaps " + upTo + ", " + counted + ":\n" + gapsTable(gaps, q.unitName, q.unitMetres);
    // The same test by which gapsTable adds its last column, so the explanation appears exactly
    // when the column does.
    if (std::any_of(gaps.begin(), gaps.end(), [](const Gap& g) { return !g.higher.empty(); }))
        report += "not free of: more half-waves than the " + std::to_string(q.multiples) +
                  " counted (how many, on which band) land inside that gap; only lengths between them are free\n";
    return report;
}

std::string gapsCsv(const std::vector<Gap>& gaps, const std::string& counted, const std::string& unitName,
                    double unitMetres)
{
    std::string csv = "# " + counted + "\n";
    csv += "start_" + unitName + ",end_" + unitName + ",width_" + unitName + ",not_free_of\n";
    for (const Gap& g : gaps) {
        // The comma after the width is written even without a note, so each row has the header's
        // four fields.
        csv += fixedText(g.lo / unitMetres, 6) + "," + fixedText(g.hi / unitMetres, 6) + "," +
               fixedText((g.hi - g.lo) / unitMetres, 6) + ",";
        if (!g.higher.empty())
            csv += "\"" + g.higher + "\"";  // its commas are the note's own
        csv += "\n";
    }
    return csv;
}

std::string chartLegend(const std::vector<BandLimits>& bands, double velocityFactor, const std::string& counted,
                        const std::string& unitName)
{
    std::string names;
    for (const BandLimits& b : bands)
        names += (names.empty() ? "" : ", ") + bandLabel(b);
    return "bands " + (names.empty() ? std::string("none") : names) + "; velocity factor " + shortText(velocityFactor) +
           "; " + counted + "; lengths in " + unitName;
}

inline namespace LONGWIRE_EXTENDED_NS {

// Keeps the stretches that hold the length and those that begin a little above it; there is no
// margin on the other side, so a length just past a stretch's upper end is not reported. Dividing
// by 1 - CounterpoiseMargin turns the same condition into the highest start that can qualify, so
// enough multiples are counted.
std::vector<RedInterval> counterpoiseStretches(double metres, const std::vector<BandLimits>& bands,
                                               const Extended& velocityFactor)
{
    std::vector<RedInterval> found;
    const double reach = metres / (1 - CounterpoiseMargin);
    const int multiples = multiplesUpTo(bands, velocityFactor, reach);
    for (const RedInterval& r : redIntervals(bands, velocityFactor, multiples))
        if (r.hi >= metres && r.lo * (1 - CounterpoiseMargin) <= metres)
            found.push_back(r);
    return found;
}

}  // namespace LONGWIRE_EXTENDED_NS

std::string counterpoiseText(double metres, const std::vector<RedInterval>& stretches,
                             const std::vector<BandLimits>& bands, const std::string& unitName)
{
    const double perUnit = toDouble(metresPer(unitName));
    const auto in = [perUnit](double m) { return fixedText(m / perUnit, 2); };
    const std::string cp = "the " + in(metres) + " " + unitName + " counterpoise";
    if (stretches.empty())
        return cp + " is clear of every half-wave of the bands, and of " +
               std::to_string(int(std::lround(CounterpoiseMargin * 100))) + " % below each\n";
    std::string text;
    for (const RedInterval& r : stretches) {
        const std::string band = bandLabel(bands[r.band]);
        // A stretch from counterpoiseStretches never ends below the length, so being at or above
        // its start means being inside it. The percentage is rounded up, so a near miss never
        // reads as 0 %: 39 m against a start of 39.474 m is 1.2 % short and reads "within 2 %".
        const std::string where = metres >= r.lo
                                      ? " is "
                                      : " is within " + std::to_string(int(std::ceil((r.lo - metres) / r.lo * 100))) + " % of ";
        text.append(cp).append(where).append(halfWaves(r.multiple)).append(" on ").append(band);
        text.append(" (").append(in(r.lo)).append("\u2013").append(in(r.hi)).append(" ").append(unitName);
        text.append("): expect all of ").append(band).append(" to be hard to match, whatever the wire's length\n");
    }
    return text;
}
