#include "redintervals.h"

#include <algorithm>

namespace {

struct Ends {
    double first = 0, last = 0;
    bool any = false;
    void MoveTo(double, double) {}
    void DrawTo(double x, double)
    {
        if (!any)
            first = x;
        last = x;
        any = true;
    }
};

}  // namespace

std::vector<RedInterval> redIntervals(const std::vector<BandLimits>& bands, Extended velocityFactor,
                                      int multiples)
{
    std::vector<RedInterval> red;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        for (int k = 1; k <= multiples; ++k) {
            Ends ends;
            SweepMultiple(HalfWaveConstant * velocityFactor * k, bands[b].startf, bands[b].stopf, ends);
            red.push_back(RedInterval{ends.last, ends.first, b, k});
        }
    }
    return red;
}

std::vector<Gap> gapsOf(const std::vector<RedInterval>& red, double maxLength)
{
    std::vector<RedInterval> sorted = red;
    std::sort(sorted.begin(), sorted.end(), [](const RedInterval& a, const RedInterval& b) { return a.lo < b.lo; });
    std::vector<Gap> gaps;
    double free = 0;  // everything below it is red or the start of the range
    for (const RedInterval& r : sorted) {
        if (free >= maxLength)
            break;
        if (r.lo > free)
            gaps.push_back(Gap{free, std::min(r.lo, maxLength)});
        free = std::max(free, r.hi);
    }
    if (free < maxLength)
        gaps.push_back(Gap{free, maxLength});
    return gaps;
}
