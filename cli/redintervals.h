// The lengths to avoid as intervals, and the free gaps between them: the numbers behind the chart.
// Standard C++ only.
#pragma once

#include "lengths.h"

#include <string>
#include <vector>

struct BandLimits {
    std::string name;    // "80" for a band of the table, "7.0-7.2" for one given by its limits
    Extended startf;  // MHz
    Extended stopf;   // MHz
};

// The red stretch of one band and multiple: from its last stroke to its first, in metres. Strokes
// 0.01 m apart belong together, so on the chart the whole stretch is red.
struct RedInterval {
    double lo;
    double hi;
    std::size_t band;  // index into the bands given
    int multiple;      // k: the wire is k half-wavelengths long
};

// A free stretch (lo, hi), in metres: no stroke lies inside; its ends are red strokes or the ends
// of the range.
struct Gap {
    double lo;
    double hi;
};

// Half a wavelength in metres is 150 * velocityFactor / f. With a velocity factor of 1 and 15
// multiples, the strokes are exactly those of BeregnLengder.
std::vector<RedInterval> redIntervals(const std::vector<BandLimits>& bands, Extended velocityFactor,
                                      int multiples);

// The free stretches between 0 and maxLength, ascending.
std::vector<Gap> gapsOf(const std::vector<RedInterval>& red, double maxLength);
