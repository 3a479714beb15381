// Why a length is to be avoided, and which lengths are free: the numbers behind the chart, shared
// by the window, the command line and the web page. Standard C++ only.
#pragma once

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

// A free stretch (lo, hi), in metres: no red stretch reaches inside; its ends are the ends of red
// stretches or of the range.
struct Gap {
    double lo;
    double hi;
};

// One reason a length is red: a band and multiple whose stretch holds it, and the frequency at
// which the length is exactly that many half-waves.
struct Cause {
    RedInterval stretch;
    double frequencyMHz;
};

struct Explanation {
    double length = 0;          // metres
    std::vector<Cause> causes;  // empty when the length is free
    // When free: the gap around it. Its upper end is the nearest red stretch above, if any.
    Gap gap{0, 0};
    std::optional<RedInterval> below, above;

    bool free() const { return causes.empty(); }
};

inline namespace LONGWIRE_EXTENDED_NS {

// The velocity factors the program takes: 0.1 to 1. Below 0.1 there is no wire or line.
inline bool velocityFactorAccepted(const Extended& vf)
{
    return vf >= decimalConstant("0.1") && vf <= 1;
}

// Half a wavelength in metres is 150 * velocityFactor / f. With a velocity factor of 1 and 15
// multiples, the strokes are exactly those of BeregnLengder.
std::vector<RedInterval> redIntervals(const std::vector<BandLimits>& bands, Extended velocityFactor, int multiples);

// Every band and multiple whose stretch holds the length, with the frequency that makes it exactly
// that many half-waves, or else the gap around it.
Explanation explainLength(double metres, const std::vector<BandLimits>& bands, Extended velocityFactor,
                          int multiples);

}  // namespace LONGWIRE_EXTENDED_NS

// The free stretches between 0 and maxLength, ascending.
std::vector<Gap> gapsOf(const std::vector<RedInterval>& red, double maxLength);

// v with exactly `decimals` decimals, rounded to nearest from its exact binary value, with a point
// whatever the locale, and never "-0.00".
std::string fixedText(double v, int decimals);

// "80 m" for a band of a plan, "7.0-7.3 MHz" for one given by its limits.
std::string bandLabel(const BandLimits& band);

// The gaps as a text table, as `longwire-cli gaps` prints it: start, end and width in the unit
// (lengths are divided by unitMetres: 1 for metres, 0.3048 for feet), three decimals.
std::string gapsTable(const std::vector<Gap>& gaps, const std::string& unitName, double unitMetres);

// One line per cause, or one line for a free length, with two decimals as the readout shows them:
// "39.90 m: avoid (80 m band, 1 half-wave at 3.759 MHz)" or
// "38.50 m: free (gap 37.50 to 39.47 m, 1.97 m wide)".
std::string explanationText(const Explanation& e, const std::vector<BandLimits>& bands);

// "50", "32.808": up to three decimals, no trailing zeros.
std::string shortText(double v);

// "half-waves 1 to 15 counted"
std::string halfWavesCounted(int multiples);

struct GapsQuery {
    std::string unitName;  // "m" or "ft"
    double unitMetres;     // 1 or 0.3048
    double maxLength;      // in the unit
    double minWidth;       // in the unit; 0 for every gap
    int multiples;
};

// What `longwire-cli gaps` prints: a line saying what was looked at, then the gap table; or one line
// saying that no gap qualifies.
std::string gapsReport(const std::vector<Gap>& gaps, const GapsQuery& query);
