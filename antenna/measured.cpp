#include "measured.h"

#include "fixedtext.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

namespace {

// The finest step of the search, metres: below a centimetre no wire is cut.
constexpr double FinestStep = 0.005;
// A fit off by more than this (|gamma|, root mean square) is no close match.
constexpr double LooseFit = 0.15;

}  // namespace

LengthFit fitLength(const WireModel& wire, double lengthMetres, double transformer, const Sweep& sweep,
                    const NecRun& run)
{
    LengthFit fit;
    // At most MaxFitPoints of the sweep, spread evenly, both ends kept: each is a NEC-2 solution.
    std::vector<std::size_t> use;
    use.reserve(MaxFitPoints);
    const std::size_t n = sweep.mhz.size();
    if (n == 0) {
        fit.problem = "the sweep holds no points";
        return fit;
    }
    for (std::size_t i = 0; i < std::min(n, MaxFitPoints); ++i)
        use.push_back(n <= MaxFitPoints ? i : (i * (n - 1) + (MaxFitPoints - 1) / 2) / (MaxFitPoints - 1));
    use.erase(std::unique(use.begin(), use.end()), use.end());
    fit.points = use.size();
    std::vector<double> frequencies;
    frequencies.reserve(use.size());
    for (std::size_t i : use)
        frequencies.push_back(sweep.mhz[i]);
    const double lo = std::max({MinModelMetres, shortestWireBelow(wire), lengthMetres * (1 - FitReach)});
    const double hi = std::min(MaxModelMetres, lengthMetres * (1 + FitReach));
    // Fine enough not to step over a resonance at the sweep's top: a twentieth of its half-wave.
    const double step = std::min(0.25, 150 / frequencies.back() / 20);

    std::map<double, double> rmsAt;  // length -> |gamma| off, root mean square; NaN where NEC-2 cannot
    const auto evaluate = [&](const std::vector<double>& lengths) -> bool {
        std::vector<NecJob> jobs;
        std::vector<double> asked;
        for (double l : lengths) {
            if (rmsAt.count(l))
                continue;
            DeckRequest q;
            q.model = wire;
            q.model.length = l;
            q.frequencies = frequencies;
            const DeckResult d = writeDeck(q);
            if (!d.problem.empty()) {
                fit.problem = d.problem;
                fit.refused = true;
                return false;
            }
            if (!d.deck) {
                rmsAt[l] = NAN;
                continue;
            }
            jobs.push_back(NecJob{d.deck->text, frequencies, false});
            jobs.back().length = asked.size();
            asked.push_back(l);
        }
        if (jobs.empty())
            return true;
        const std::vector<NecAnswer> answers = run(jobs);
        for (std::size_t j = 0; j < answers.size(); ++j) {
            const NecAnswer& a = answers[j];
            if (!a.problem.empty() && !a.outside) {
                fit.problem = a.problem;
                return false;
            }
            if (a.outside) {
                rmsAt[asked[j]] = NAN;
                continue;
            }
            double sum = 0;
            for (std::size_t k = 0; k < use.size(); ++k) {
                const std::complex<double> z =
                    std::complex<double>(a.impedances[k].resistance, a.impedances[k].reactance) / transformer;
                const double model = std::abs((z - 50.0) / (z + 50.0));
                const double measured = std::min(1.0, std::abs(sweep.gamma[use[k]]));
                sum += (model - measured) * (model - measured);
            }
            rmsAt[asked[j]] = std::sqrt(sum / double(use.size()));
        }
        return true;
    };
    const auto best = [&]() {
        std::optional<std::pair<double, double>> b;  // length, rms
        for (const auto& [l, r] : rmsAt)
            if (!std::isnan(r) && (!b || r < b->second))
                b = std::make_pair(l, r);
        return b;
    };

    std::vector<double> coarse = scanLengths(lo, hi, step);
    coarse.push_back(lengthMetres);
    if (!evaluate(coarse))
        return fit;
    std::optional<std::pair<double, double>> b = best();
    if (!b) {
        fit.problem = OutsideNec2 + std::string(": the model cannot answer for these lengths across the sweep's "
                                                "frequencies");
        return fit;
    }
    // Halve the step around the best until it is finer than a wire is cut.
    for (double h = step / 2; h >= FinestStep; h /= 2) {
        std::vector<double> around;
        for (double l : {b->first - h, b->first + h})
            if (l >= lo && l <= hi)
                around.push_back(l);
        if (!evaluate(around))
            return fit;
        b = best();
    }
    fit.metres = b->first;
    fit.rms = b->second;
    fit.rmsGiven = rmsAt[lengthMetres];
    fit.atEdge = b->first - lo < step || hi - b->first < step;
    return fit;
}

std::string fitText(const LengthFit& fit, double givenMetres, bool feet)
{
    if (!fit.metres)
        return fit.problem;
    const double perUnit = feet ? MetresPerFoot : 1;
    const std::string unit = feet ? " ft" : " m";
    const auto text = [&](double metres) { return fixedText(metres / perUnit, 2) + unit; };
    const double off = *fit.metres - givenMetres;
    std::string words = "your wire behaves like " + text(*fit.metres) + " in the model";
    if (fixedText(std::abs(off) / perUnit, 2) == "0.00")
        words += ", the length you gave";
    else if (off > 0)
        words += ": " + text(off) + " longer than you gave; cut " + text(off) + " to reach " + text(givenMetres);
    else
        words += ": " + text(-off) + " shorter than you gave; add " + text(-off) + " to reach " + text(givenMetres);
    if (fit.atEdge)
        words += "; that is at the end of the lengths searched (" + fixedText(FitReach * 100, 0) +
                 " % either way): the sweep may be of another wire, or of this one hung otherwise";
    else if (fit.rms > LooseFit)
        words += "; the match is loose (|gamma| off by " + fixedText(fit.rms, 2) +
                 " on average): check the height, feed, counterpoise and ground given";
    return words;
}

std::string measuredText(const std::string& fileName, const Sweep& sweep, const LengthFit& fit, double givenMetres,
                         bool feet)
{
    return "measured (" + fileName + ", " + std::to_string(sweep.mhz.size()) + " points from " +
           fixedText(sweep.mhz.front(), 3) + " to " + fixedText(sweep.mhz.back(), 3) + " MHz, " +
           std::to_string(fit.points) + " fitted): " + fitText(fit, givenMetres, feet);
}

std::vector<std::pair<double, double>> measuredSwrIn(const Sweep& sweep, double lowMHz, double highMHz)
{
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < sweep.mhz.size(); ++i)
        if (sweep.mhz[i] >= lowMHz && sweep.mhz[i] <= highMHz)
            points.emplace_back(sweep.mhz[i], swrOfGamma(sweep.gamma[i]));
    return points;
}
