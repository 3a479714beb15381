#include "linefit.h"

#include "deck.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double Pi = 3.14159265358979323846;
const double NepersPerDb = std::log(10.0) / 20;
const double MaxLossNepers = 2 * MaxLineLossDbAt10MHz * NepersPerDb;  // the round trip

// Radians per metre of D at f, for the round trip.
double turnPerMetre(double mhz) { return 4 * Pi * mhz / SpeedOfLight; }
double lossScale(double mhz) { return std::sqrt(std::max(mhz, 0.0) / 10); }

// The least of a function of one variable on [lo, hi], taken to have one minimum there: its place
// and value.
template <class F> std::pair<double, double> goldenMinimum(double lo, double hi, F f, int steps)
{
    const double r = (std::sqrt(5.0) - 1) / 2;
    double a = lo, b = hi, c = b - r * (b - a), d = a + r * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < steps; ++i) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - r * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + r * (b - a);
            fd = f(d);
        }
    }
    // the ends too: a line of no loss, or none at all, is a minimum at the bound
    std::pair<double, double> best = fc <= fd ? std::make_pair(c, fc) : std::make_pair(d, fd);
    for (const double end : {lo, hi})
        if (const double v = f(end); v < best.second)
            best = {end, v};
    return best;
}

// At one D, the A of least cost and that cost.
std::pair<double, double> bestLoss(const LinePoints& p, double delayMetres)
{
    const std::size_t n = p.mhz.size();
    std::vector<double> re(n), q(n), s(n);
    double measured = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::complex<double> turn = std::polar(1.0, turnPerMetre(p.mhz[i]) * delayMetres);
        re[i] = (p.measured[i] * std::conj(p.model[i]) * turn).real();
        q[i] = std::norm(p.model[i]);
        s[i] = lossScale(p.mhz[i]);
        measured += std::norm(p.measured[i]);
    }
    const auto cost = [&](double a) {
        double sum = measured;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = std::exp(-a * s[i]);
            sum += q[i] * x * x - 2 * re[i] * x;
        }
        return sum;
    };
    const auto [a, c] = goldenMinimum(0, MaxLossNepers, cost, 40);
    return {a, std::max(0.0, c)};
}

}  // namespace

double LineReading::lossDbAt10MHz() const { return lossNepers / 2 / NepersPerDb; }

double lineCost(const LinePoints& p, double delayMetres, double lossNepers)
{
    double sum = 0;
    for (std::size_t i = 0; i < p.mhz.size(); ++i) {
        const std::complex<double> through =
            p.model[i] *
            std::exp(std::complex<double>(-lossNepers * lossScale(p.mhz[i]), -turnPerMetre(p.mhz[i]) * delayMetres));
        sum += std::norm(p.measured[i] - through);
    }
    return sum;
}

LineReading lineNear(const LinePoints& p, double delayMetres, double share)
{
    if (p.mhz.empty())
        return LineReading{delayMetres, 0, 0};
    const double lo = std::max(0.0, delayMetres * (1 - share)), hi = delayMetres * (1 + share);
    const auto [d, cost] = goldenMinimum(lo, hi, [&](double delay) { return bestLoss(p, delay).second; }, 30);
    return LineReading{d, bestLoss(p, d).first, cost};
}

LineReading readLine(const LinePoints& p)
{
    const std::size_t n = p.mhz.size();
    if (n == 0)
        return {};
    const double highest = *std::max_element(p.mhz.begin(), p.mhz.end());
    const double step = 0.25 / turnPerMetre(highest);
    const std::size_t steps = std::size_t(std::ceil(MaxLineDelayMetres / step)) + 1;
    // First every D of the grid with one loss factor common to all points (in closed form), which
    // finds where the phases line up; then the best few with the loss as it grows with f.
    double measured = 0, modelled = 0, meanScale = 0;
    for (std::size_t i = 0; i < n; ++i) {
        measured += std::norm(p.measured[i]);
        modelled += std::norm(p.model[i]);
        meanScale += lossScale(p.mhz[i]) / double(n);
    }
    const double least = std::exp(-MaxLossNepers * meanScale);
    std::vector<std::complex<double>> turn(n), byStep(n), product(n);
    for (std::size_t i = 0; i < n; ++i) {
        product[i] = p.measured[i] * std::conj(p.model[i]);
        byStep[i] = std::polar(1.0, turnPerMetre(p.mhz[i]) * step);
    }
    std::vector<double> rough(steps);
    for (std::size_t j = 0; j < steps; ++j) {
        if (j % 64 == 0)  // afresh now and then, so that the products do not drift
            for (std::size_t i = 0; i < n; ++i)
                turn[i] = std::polar(1.0, turnPerMetre(p.mhz[i]) * step * double(j));
        double along = 0;
        for (std::size_t i = 0; i < n; ++i) {
            along += (product[i] * turn[i]).real();
            turn[i] *= byStep[i];
        }
        const double x = modelled > 0 ? std::clamp(along / modelled, least, 1.0) : 1.0;
        rough[j] = measured - 2 * x * along + x * x * modelled;
    }
    std::vector<std::size_t> minima;
    for (std::size_t j = 0; j < steps; ++j)
        if ((j == 0 || rough[j] <= rough[j - 1]) && (j + 1 == steps || rough[j] <= rough[j + 1]))
            minima.push_back(j);
    std::sort(minima.begin(), minima.end(), [&](std::size_t a, std::size_t b) { return rough[a] < rough[b]; });
    minima.resize(std::min<std::size_t>(minima.size(), 4));
    LineReading best;
    best.cost = HUGE_VAL;
    for (const std::size_t j : minima) {
        const double lo = std::max(0.0, double(j) * step - step),
                     hi = std::min(MaxLineDelayMetres, double(j) * step + step);
        const auto [d, c] = goldenMinimum(
            lo, hi, [&](double delay) { return bestLoss(p, delay).second; }, 30);
        if (c < best.cost)
            best = LineReading{d, bestLoss(p, d).first, c};
    }
    return best;
}
