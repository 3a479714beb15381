/*
 * Turns each band and half-wave multiple into an interval of wire lengths, then finds what lies
 * between those intervals and what holds or surrounds a given length. Counted and higher multiples
 * both get their ends from stretchOf, so different functions compare the same rounded doubles.
 * redIntervals feeds gapsOf, whose gaps freeGaps trims, filters and passes to noteHigher;
 * explainLength and counterpoiseStretches test the intervals against one length. A band index has
 * meaning only with the band vector it was made from.
 */
#include "stretches.h"

#include <algorithm>
#include <cmath>
#include <limits>

inline namespace LONGWIRE_EXTENDED_NS {

RedInterval stretchOf(const std::vector<BandLimits>& bands, std::size_t band, const Extended& velocityFactor, int k)
{
    // Exactly k half-waves at some f in [startf, stopf]: the length c/f for c = 150 VF k.
    const Extended c = HalfWaveConstant * velocityFactor * k;
    // The highest frequency gives the shortest length, so stopf makes the lower end. With velocity
    // factor 1 and k = 1, 7.0 to 7.2 MHz gives 150 / 7.2 = 20.83 m to 150 / 7.0 = 21.43 m.
    return RedInterval{toDouble(Extended(c / bands[band].stopf)), toDouble(Extended(c / bands[band].startf)), band, k};
}

std::vector<RedInterval> redIntervals(const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples)
{
    std::vector<RedInterval> red;
    // A negative count would convert to a huge size_t; held at 0 it reserves nothing, and the list
    // stays empty.
    red.reserve(bands.size() * std::size_t(std::max(multiples, 0)));
    for (std::size_t b = 0; b < bands.size(); ++b)
        for (int k = 1; k <= multiples; ++k)
            red.push_back(stretchOf(bands, b, velocityFactor, k));
    return red;
}

std::vector<HigherRun> higherInside(const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                                    int multiples, double lo, double hi)
{
    std::vector<HigherRun> runs;
    // An open stretch with equal ends holds nothing, so a single length is tested with the ends
    // included, as explainLength does for counted multiples.
    const bool point = lo == hi;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // k reaches (lo, hi) when 150 VF k / f_high < hi and 150 VF k / f_low > lo: k lies between
        // lo f_low / (150 VF) and hi f_high / (150 VF). Those bounds only pick the candidates; each
        // is decided by its stretch as redIntervals gives it, one more on either side for rounding.
        const Extended perMetre = Extended(1) / (HalfWaveConstant * velocityFactor);
        // With velocity factor 1, a band of 7.0 to 7.2 MHz and a gap of 60 to 63 m, the candidates
        // run from floor(2.8) - 1 = 1 to floor(3.024) + 1 = 4. Of these, 3 reaches in, with 62.5
        // to 64.29 m.
        const double kLow = std::floor(toDouble(Extended(Extended(lo) * bands[b].startf * perMetre))) - 1;
        const double kHigh = std::floor(toDouble(Extended(Extended(hi) * bands[b].stopf * perMetre))) + 1;
        const double from = std::max(kLow, double(multiples) + 1);
        // The bounds stay doubles until capped here, because a great length could put them past
        // the range of int and make the conversion of kk undefined.
        const double to = std::min(kHigh, double(std::numeric_limits<int>::max() - 1));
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
        const double k =
            std::floor(toDouble(Extended(Extended(maxMetres) * b.stopf / (HalfWaveConstant * velocityFactor)))) + 1;
        // The extra one can lie past maxMetres: 45 m at 7.2 MHz gives floor(2.16) + 1 = 3, whose
        // stretch begins at 62.5 m. A caller that needs the limit kept must test the lengths too.
        greatest = std::max(greatest, k);
    }
    return int(std::min(greatest, std::numeric_limits<int>::max() / 2.0));
}

Explanation explainLength(double metres, const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples)
{
    Explanation e;
    e.length = metres;
    e.velocityFactor = velocityFactor;
    e.multiples = multiples;
    for (const RedInterval& r : redIntervals(bands, velocityFactor, multiples)) {
        if (r.lo <= metres && metres <= r.hi) {
            const Extended f = HalfWaveConstant * velocityFactor * r.multiple / Extended(metres);
            e.causes.push_back({r, toDouble(f)});
        } else if (r.hi < metres && (!e.below || r.hi > e.below->hi)) {
            // Stretches of different bands can overlap, so the nearest one below is that with the
            // greatest upper end, not the greatest lower end.
            e.below = r;
        } else if (r.lo > metres && (!e.above || r.lo < e.above->lo)) {
            e.above = r;
        }
    }
    // With no neighbour the gap starts at 0 or runs to infinity. It is filled in even when causes
    // is not empty, and describes a gap only when causes is empty.
    e.gap = {e.below ? e.below->hi : 0.0, e.above ? e.above->lo : HUGE_VAL};
    for (const HigherRun& run : higherInside(bands, velocityFactor, multiples, metres, metres))
        for (int k = run.first; k <= run.last; ++k)
            e.higher.push_back(stretchOf(bands, run.band, velocityFactor, k));
    if (!e.above) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            // the first multiple past those counted whose stretch begins above the length
            const double guess = std::floor(toDouble(Extended(Extended(metres) * bands[b].stopf /
                                                              (HalfWaveConstant * velocityFactor))));
            // Stretches begin above the length from about guess + 1 on; four tries from guess - 1
            // leave room for rounding on both sides.
            const double from = std::max(double(multiples) + 1, guess - 1);
            for (double k = from; k < from + 4 && k < double(std::numeric_limits<int>::max()); ++k) {
                const RedInterval r = stretchOf(bands, b, velocityFactor, int(k));
                if (r.lo > metres) {
                    if (!e.aboveHigher || r.lo < e.aboveHigher->lo)
                        e.aboveHigher = r;
                    break;
                }
            }
        }
    }
    return e;
}

void noteHigher(std::vector<Gap>& gaps, const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                int multiples)
{
    for (Gap& g : gaps) {
        g.higherRuns = higherInside(bands, velocityFactor, multiples, g.lo, g.hi);
        g.higher = higherNote(g.higherRuns, bands);
    }
}

std::vector<Gap> freeGaps(const std::vector<BandLimits>& bands, const Extended& velocityFactor, int multiples,
                          double fromMetres, double toMetres, double minWidth, double metresPerUnit)
{
    std::vector<Gap> gaps;
    for (Gap g : gapsOf(redIntervals(bands, velocityFactor, multiples), toMetres)) {
        g.lo = std::max(g.lo, fromMetres);  // the gaps of the range asked for
        // The width is judged after the cut and in the unit shown: 0.5 m is 1.64 ft, so it passes
        // a least width of 1 in feet but not in metres.
        if (g.hi > g.lo && (g.hi - g.lo) / metresPerUnit >= minWidth)
            gaps.push_back(g);
    }
    noteHigher(gaps, bands, velocityFactor, multiples);
    return gaps;
}

}  // namespace LONGWIRE_EXTENDED_NS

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

std::vector<Gap> gapsOf(const std::vector<RedInterval>& red, double maxLength)
{
    std::vector<RedInterval> sorted = red;
    std::sort(sorted.begin(), sorted.end(), [](const RedInterval& a, const RedInterval& b) { return a.lo < b.lo; });
    std::vector<Gap> gaps;
    double free = 0;  // everything below it is red or the start of the range
    // Sweeps upwards by lower end: red 10 to 12, 11 to 15 and 20 to 21 with a maximum of 30 leaves
    // 0 to 10, 15 to 20 and 21 to 30.
    for (const RedInterval& r : sorted) {
        if (free >= maxLength)
            break;
        if (r.lo > free)
            gaps.push_back(Gap{free, std::min(r.lo, maxLength)});
        // A wide stretch can end beyond a later, narrower one, so the mark must not move back.
        free = std::max(free, r.hi);
    }
    if (free < maxLength)
        gaps.push_back(Gap{free, maxLength});
    return gaps;
}

std::string bandLabel(const BandLimits& band)
{
    return band.name + (band.name.find('-') != std::string::npos ? " MHz" : " m");
}

int decimalsToTell(double value, const std::vector<double>& others, int least)
{
    // Equal numbers are passed over, since no decimals could part them. 20.123 and 20.124 both
    // read 20.12 with 2 decimals, so 3 are needed.
    int d = least;
    while (d < 9 && std::any_of(others.begin(), others.end(), [&](double other) {
               return other != value && fixedText(other, d) == fixedText(value, d);
           }))
        ++d;
    return d;
}

inline namespace LONGWIRE_EXTENDED_NS {

std::vector<RedInterval> counterpoiseStretches(double metres, const std::vector<BandLimits>& bands,
                                               const Extended& velocityFactor)
{
    std::vector<RedInterval> found;
    // The greatest lower end that can pass the test below. For 20.1 m it is 20.94 m, so a stretch
    // of 20.83 to 21.43 m is found although the length falls short of it.
    const double reach = metres / (1 - CounterpoiseMargin);
    const int multiples = multiplesUpTo(bands, velocityFactor, reach);
    for (const RedInterval& r : redIntervals(bands, velocityFactor, multiples))
        if (r.hi >= metres && r.lo * (1 - CounterpoiseMargin) <= metres)
            found.push_back(r);
    return found;
}

}  // namespace LONGWIRE_EXTENDED_NS

std::string bandList(const std::vector<BandLimits>& bands)
{
    std::string list;
    for (const BandLimits& b : bands)
        list += (list.empty() ? "" : ", ") + bandLabel(b);
    return list;
}
