// The red stretches, the free gaps and why a length is red: the numbers behind the chart, shared by
// the window, the command line and the web page. Standard C++ on numbers/.
#pragma once

#include "fixedtext.h"
#include "lengths.h"

#include <optional>
#include <string>
#include <vector>

inline namespace LONGWIRE_EXTENDED_NS {

struct BandLimits {
    std::string name;  // "80" for a band of a plan, "7.0-7.2" for one given by its limits
    Extended startf;   // MHz
    Extended stopf;    // MHz
};

}  // namespace LONGWIRE_EXTENDED_NS

// The red stretch of one band and multiple, in metres: every length that is exactly `multiple`
// half-waves for some frequency of the band, from 150 VF k / f_high to 150 VF k / f_low (computed in
// the extended type, rounded to double). The chart's strokes, 0.01 m apart, lie inside it.
struct RedInterval {
    double lo;
    double hi;
    std::size_t band;  // index into the bands given
    int multiple;      // k: the wire is k half-wavelengths long
};

// Lengths in feet are lengths in metres divided by this.
inline constexpr double MetresPerFoot = 0.3048;
// The metres of one unit of lengths as shown: a foot, or a metre.
inline constexpr double metresPerUnitOf(bool feet) { return feet ? MetresPerFoot : 1.0; }

// Multiples first ... last of one band, past those counted, whose stretches reach a length or a gap.
struct HigherRun {
    std::size_t band;
    int first, last;
};

// A free stretch (lo, hi), in metres: no red stretch reaches inside; its ends are the ends of red
// stretches or of the range.
struct Gap {
    double lo;
    double hi;
    // Higher multiples than those counted that reach into it, by band, and the same as text
    // ("17 on 10 m") for the tables that know no bands; empty when none: a gap with a note is not
    // wholly free.
    std::vector<HigherRun> higherRuns = {};
    std::string higher = std::string();
};

// One reason a length is red: a band and multiple whose stretch holds it, and the frequency at
// which the length is exactly that many half-waves.
struct Cause {
    RedInterval stretch;
    double frequencyMHz;
};

inline namespace LONGWIRE_EXTENDED_NS {

// The velocity factors the program takes: 0.1 to 1. Below 0.1 there is no wire or line.
inline bool velocityFactorAccepted(const Extended& vf)
{
    return vf >= decimalConstant("0.1") && vf <= 1;
}

struct Explanation {
    double length = 0;          // metres
    Extended velocityFactor = 1;
    int multiples = 0;          // half-waves counted: 1 ... multiples
    std::vector<Cause> causes;  // the counted stretches that hold the length
    // The stretches of more half-waves than those counted that hold it anyway (each band's, by
    // multiple). The chart does not draw them, but such a length is not free.
    std::vector<RedInterval> higher;
    // When clear of the counted stretches: the gap around it. Its upper end is the nearest counted
    // red stretch above, if any.
    Gap gap{0, 0};
    std::optional<RedInterval> below, above;
    // With no counted stretch above: the nearest stretch of more half-waves above, if any.
    std::optional<RedInterval> aboveHigher;

    bool clearOfCounted() const { return causes.empty(); }
    // No half-wave of any multiple lands on it.
    bool free() const { return causes.empty() && higher.empty(); }
};

// The red stretch of multiple k of a band: 150 VF k / f_high to 150 VF k / f_low.
RedInterval stretchOf(const std::vector<BandLimits>& bands, std::size_t band, const Extended& velocityFactor, int k);

// Half a wavelength in metres is 150 * velocityFactor / f. With a velocity factor of 1 and 15
// multiples, the strokes are exactly those of BeregnLengder.
std::vector<RedInterval> redIntervals(const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples);

// Every band and multiple whose stretch holds the length, with the frequency that makes it exactly
// that many half-waves, or else the gap around it; and the stretches past the counted multiples
// that hold it.
Explanation explainLength(double metres, const std::vector<BandLimits>& bands, Extended velocityFactor,
                          int multiples);

// The stretches of multiples above `multiples` that reach into the open stretch (lo, hi) (or, with
// lo == hi, that hold the length lo), by band and run of multiples, bands in their order.
std::vector<HigherRun> higherInside(const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                                    int multiples, double lo, double hi);

// Writes each gap's note of the higher multiples that reach into it.
void noteHigher(std::vector<Gap>& gaps, const std::vector<BandLimits>& bands, const Extended& velocityFactor,
                int multiples);

// The free gaps that `gaps` lists and the page shows: those of the counted stretches from fromMetres
// to toMetres at least minWidth wide (in a unit of metresPerUnit metres), each with its note.
std::vector<Gap> freeGaps(const std::vector<BandLimits>& bands, const Extended& velocityFactor, int multiples,
                          double fromMetres, double toMetres, double minWidth, double metresPerUnit);

// The greatest multiple whose stretch begins at or below maxMetres in some band: counting 1 to
// it counts every half-wave up to maxMetres.
int multiplesUpTo(const std::vector<BandLimits>& bands, const Extended& velocityFactor, double maxMetres);

}  // namespace LONGWIRE_EXTENDED_NS

// The free stretches between 0 and maxLength, ascending.
std::vector<Gap> gapsOf(const std::vector<RedInterval>& red, double maxLength);

// "17 on 10 m, 16-34 on 6 m": the higher multiples that reach into a gap, by band.
std::string higherNote(const std::vector<HigherRun>& runs, const std::vector<BandLimits>& bands);


// "80 m" for a band of a plan, "7.0-7.3 MHz" for one given by its limits.
std::string bandLabel(const BandLimits& band);
// Their labels: "80 m, 40 m, 20 m".
std::string bandList(const std::vector<BandLimits>& bands);

// The fewest decimals, from `least` up to 9, with which the value's text differs from that of every
// other number it is compared with.
int decimalsToTell(double value, const std::vector<double>& others, int least);

// A counterpoise is a wire too: where it is a whole number of half-waves on a band, or a little
// shorter (NEC-2 puts the impedance peaks 1 to 4 % below 150 k VF / f), the whole band is hard to
// match whatever the wire's length. This margin is that 4 %.
inline constexpr double CounterpoiseMargin = 0.04;

inline namespace LONGWIRE_EXTENDED_NS {
// The stretches (every multiple) that hold a counterpoise of the given length, or lie at most the
// margin above it, by band.
std::vector<RedInterval> counterpoiseStretches(double metres, const std::vector<BandLimits>& bands,
                                               const Extended& velocityFactor);
}  // namespace LONGWIRE_EXTENDED_NS

