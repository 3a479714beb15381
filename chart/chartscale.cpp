#include "chartscale.h"

#include <algorithm>
#include <cmath>

namespace {

// Tolerance, in units of the step, for values that miss a multiple of the step by rounding only.
constexpr double Epsilon = 1e-9;

double snapToZero(double value, double step)
{
    return std::abs(value) < step * Epsilon ? 0.0 : value;
}

}  // namespace

TScaleTicks computeScaleTicks(double min, double max, int minTicks, bool shortTicks, int decimals)
{
    TScaleTicks ticks;
    const double range = max - min;
    if (!std::isfinite(range) || range <= 0)
        return ticks;
    const int intervals = std::max(1, minTicks);

    // Walk down from a power of ten above the range: 5, 2, 1 x 10^n, and take the first that fits.
    int exponent = int(std::floor(std::log10(range))) + 1;
    double mantissa = 1;
    double step = 0;
    for (;;) {
        for (double m : {5.0, 2.0, 1.0}) {
            const double candidate = m * std::pow(10.0, exponent);
            if (range / candidate >= intervals * (1 - Epsilon)) {
                step = candidate;
                mantissa = m;
                break;
            }
        }
        if (step > 0)
            break;
        --exponent;
    }
    ticks.step = step;
    ticks.decimals = decimals >= 0 ? decimals
                                   : std::max(0, -int(std::floor(std::log10(step) + Epsilon)));

    const double first = std::ceil(min / step - Epsilon);
    for (double i = first; i * step <= max + step * Epsilon; ++i)
        ticks.major.push_back(snapToZero(i * step, step));

    if (shortTicks) {
        const int parts = mantissa == 2.0 ? 4 : 5;
        const double minorStep = step / parts;
        const double firstMinor = std::ceil(min / minorStep - Epsilon);
        for (double i = firstMinor; i * minorStep <= max + minorStep * Epsilon; ++i) {
            if (std::fmod(i, parts) == 0)
                continue;  // a labelled tick stands there
            ticks.minor.push_back(snapToZero(i * minorStep, step));
        }
    }
    return ticks;
}
