#include "measured.h"

#include "fixedtext.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

namespace {

// The finest step of the search, metres: below a centimetre no wire is cut.
constexpr double FinestStep = 0.005;

bool inside(double mhz, const BandLimits& b) { return mhz >= toDouble(b.startf) && mhz <= toDouble(b.stopf); }

// The sweep's points inside each ticked band, at most MaxPointsPerBand of each spread evenly (both
// ends kept), in order: each is a NEC-2 solution, and a point outside the bands says nothing of them.
std::vector<std::size_t> pointsToFit(const Sweep& sweep, const std::vector<BandLimits>& bands)
{
    std::vector<std::size_t> use;
    for (const BandLimits& b : bands) {
        std::vector<std::size_t> in;
        for (std::size_t i = 0; i < sweep.mhz.size(); ++i)
            if (inside(sweep.mhz[i], b))
                in.push_back(i);
        const std::size_t n = in.size(), m = std::min(n, MaxPointsPerBand);
        for (std::size_t k = 0; k < m; ++k)
            use.push_back(in[n <= MaxPointsPerBand ? k : (k * (n - 1) + (m - 1) / 2) / (m - 1)]);
    }
    std::sort(use.begin(), use.end());
    use.erase(std::unique(use.begin(), use.end()), use.end());
    return use;
}

std::string mhzText(double mhz) { return fixedText(mhz, 3) + " MHz"; }

}  // namespace

std::string sweepRefusal(const Sweep& sweep, const std::vector<BandLimits>& bands)
{
    std::size_t above = 0, worst = 0;
    for (std::size_t i = 0; i < sweep.mhz.size(); ++i)
        if (std::abs(sweep.gamma[i]) > 1 + SweepNoise) {
            ++above;
            if (std::abs(sweep.gamma[i]) > std::abs(sweep.gamma[worst]) || above == 1)
                worst = i;
        }
    if (above)
        return "|S11| is above 1 at " + std::to_string(above) + (above == 1 ? " point" : " points") + " (" +
               fixedText(std::abs(sweep.gamma[worst]), 2) + " at " + mhzText(sweep.mhz[worst]) +
               "): no wire reflects more than it is sent; calibrate the analyser and sweep again";
    const std::vector<std::size_t> use = pointsToFit(sweep, bands);
    if (use.empty())
        return "no point of the sweep lies in a ticked band (" + bandList(bands) +
               "): sweep across the bands you use, or tick the bands it covers";
    if (std::all_of(use.begin(), use.end(), [&](std::size_t i) { return std::abs(sweep.gamma[i]) >= AllReflected; }))
        return "every point in the ticked bands reflects nearly all that is sent (|S11| " + fixedText(AllReflected, 2) +
               " or more): an open or shorted feed, not a wire through the "
               "transformer; check the connections and sweep again";
    return std::string();
}

LengthFit fitLength(const WireModel& wire, double lengthMetres, double transformer, const Sweep& sweep,
                    const std::vector<BandLimits>& bands, const NecRun& run)
{
    LengthFit fit;
    const std::vector<std::size_t> use = pointsToFit(sweep, bands);
    if (use.empty()) {
        fit.problem = sweepRefusal(sweep, bands);
        fit.refused = true;
        return fit;
    }
    fit.points = use.size();
    // A deck per band, as the model's table has it: each band's own ground model and segments, so
    // that a low band's exact ground is paid for its points alone, and the high band's fine segments
    // only where they are needed.
    struct Group {
        std::vector<std::size_t> at;  // positions in use
        std::vector<double> frequencies;
    };
    std::vector<Group> groups;
    for (const BandLimits& b : bands) {
        Group g;
        for (std::size_t k = 0; k < use.size(); ++k)
            if (inside(sweep.mhz[use[k]], b)) {
                g.at.push_back(k);
                g.frequencies.push_back(sweep.mhz[use[k]]);
            }
        if (!g.at.empty())
            groups.push_back(std::move(g));
    }
    double highest = 0;
    for (const Group& g : groups)
        highest = std::max(highest, g.frequencies.back());
    const double lo = std::max({MinModelMetres, shortestWireBelow(wire), lengthMetres * (1 - FitReach)});
    const double hi = std::min(MaxModelMetres, lengthMetres * (1 + FitReach));
    // Fine enough not to step over a resonance at the sweep's top: a twentieth of its half-wave.
    const double step = std::min(0.25, 150 / highest / 20);

    std::map<double, double> rmsAt;  // length -> |gamma| off, root mean square; NaN where NEC-2 cannot
    const auto evaluate = [&](const std::vector<double>& lengths) -> bool {
        std::vector<NecJob> jobs;
        std::vector<std::pair<double, const Group*>> of;  // each job's length and band
        std::size_t asked = 0;
        for (double l : lengths) {
            if (rmsAt.count(l))
                continue;
            std::vector<NecJob> these;
            for (const Group& g : groups) {
                DeckRequest q;
                q.model = wire;
                q.model.length = l;
                q.frequencies = g.frequencies;
                const DeckResult d = writeDeck(q);
                if (!d.problem.empty()) {
                    fit.problem = d.problem;
                    fit.refused = true;
                    return false;
                }
                if (!d.deck)
                    break;
                these.push_back(NecJob{d.deck->text, g.frequencies, false});
                these.back().length = asked;
                of.emplace_back(l, &g);
            }
            if (these.size() < groups.size()) {  // a band NEC-2 cannot model at this length
                of.resize(jobs.size());
                rmsAt[l] = NAN;
                continue;
            }
            jobs.insert(jobs.end(), these.begin(), these.end());
            ++asked;
        }
        if (jobs.empty())
            return true;
        const std::vector<NecAnswer> answers = run(jobs);
        std::map<double, double> sums;
        for (std::size_t j = 0; j < answers.size(); ++j) {
            const NecAnswer& a = answers[j];
            const auto [l, g] = of[j];
            if (!a.problem.empty() && !a.outside) {
                fit.problem = a.problem;
                return false;
            }
            if (a.outside || std::isnan(sums[l])) {
                sums[l] = NAN;
                continue;
            }
            for (std::size_t i = 0; i < g->at.size(); ++i) {
                const double model = std::abs(gammaThrough(a.impedances[i], transformer));
                const double measured = std::min(1.0, std::abs(sweep.gamma[use[g->at[i]]]));
                sums[l] += (model - measured) * (model - measured);
            }
        }
        for (const auto& [l, sum] : sums)
            rmsAt[l] = std::sqrt(sum / double(use.size()));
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
    if (fit.atEdge)
        fit.flags.push_back({"atEdge", "that is at the end of the lengths searched (" + fixedText(FitReach * 100, 0) +
                                           " % either way of the length you gave): the sweep may be of another "
                                           "wire, or of this one hung otherwise"});
    else if (fit.rms > LooseFit)
        fit.flags.push_back({"loose", "the match is loose (|gamma| off by " + fixedText(fit.rms, 2) +
                                          " on average): the model does not hang the wire as it hangs"});
    double mean = 0, spread = 0;
    for (std::size_t i : use)
        mean += std::min(1.0, std::abs(sweep.gamma[i])) / double(use.size());
    for (std::size_t i : use)
        spread += std::pow(std::min(1.0, std::abs(sweep.gamma[i])) - mean, 2) / double(use.size());
    fit.rmsFlat = std::sqrt(spread);
    if (!fit.atEdge && fit.rms > FlatFit && fit.rms >= fit.rmsFlat)
        fit.flags.push_back({"flat", "a flat |gamma| of " + fixedText(mean, 2) + " matches the sweep as well (off by " +
                                         fixedText(fit.rmsFlat, 2) + " against the model's " + fixedText(fit.rms, 2) +
                                         "): the sweep does not show this wire"});
    return fit;
}

LengthFit measureWire(const WireRequest& request, const Sweep& sweep, const NecRun& run)
{
    LengthFit fit;
    fit.problem = sweepRefusal(sweep, request.bands);
    if (!fit.problem.empty()) {
        fit.refused = true;
        return fit;
    }
    // Taken at the radio through a feed line: what the transformer's side reflects, the line's loss
    // and turn taken back out. A line said to lose more than the sweep shows leaves no wire behind it.
    const Sweep atTransformer = request.feedLine ? sweepAtLoad(sweep, *request.feedLine) : sweep;
    const auto beyondNoise = [&] {
        for (std::size_t i = 0; i < atTransformer.mhz.size(); ++i)
            for (const BandLimits& b : request.bands)
                if (atTransformer.mhz[i] >= toDouble(b.startf) && atTransformer.mhz[i] <= toDouble(b.stopf) &&
                    std::abs(atTransformer.gamma[i]) > 1 + SweepNoise)
                    return true;
        return false;
    };
    if (request.feedLine && beyondNoise()) {
        fit.problem = "through the feed line given (" + feedLineText(*request.feedLine, request.feet) +
                      ") the wire would reflect more than it is sent: check the line's length and loss";
        fit.refused = true;
        return fit;
    }
    fit = fitLength(request.wire, request.lengthMetres, request.transformer, atTransformer, request.bands, run);
    if (!fit.metres || !fit.flags.empty())
        return fit;
    // The lengths the ham can reach from the wire as it is: cut it, or add a little.
    WireRequest near = request;
    near.fromMetres = *fit.metres * (1 - TrimShorter);
    near.toMetres = *fit.metres * (1 + TrimLonger);
    near.counterpoises = {request.wire.counterpoise};
    near.top = 1;
    const SuggestRequest q = suggestRequestOf(near);
    fit.reachFrom = q.fromMetres;
    fit.reachTo = q.toMetres;
    if (!(q.fromMetres < q.toMetres))
        return fit;
    const SuggestResult r = suggest(q, run);
    if (!r.problem.empty()) {
        if (!r.refused)
            fit.problem = r.problem;  // a run failed: the caller says so
        return fit;
    }
    if (r.suggestions.empty())
        return fit;
    fit.target = r.suggestions.front();
    // The wire as it is, ranked as Suggest ranks: where it does within a tenth as well as the best
    // near it, no cut is worth making.
    const double t = q.tolerance;
    const LengthsResult here =
        modelLengths(q.wire, q.bands, {*fit.metres - t, *fit.metres, *fit.metres + t}, q.transformer, run);
    if (!here.problem.empty())
        return fit;
    double worst = 0;
    int notModelled = 0;
    for (const std::vector<BandResult>& at : here.bands)
        for (std::size_t b = 0; b < at.size(); ++b)
            if (b < r.ranked.size() && r.ranked[b]) {
                if (at[b].modelled())
                    worst = std::max(worst, at[b].worst.swr);
                else
                    ++notModelled;
            }
    if (notModelled)
        return fit;
    fit.fittedSwr = worst;
    fit.keep = fit.target->notModelled == 0 && worst <= fit.target->toleratedSwr * (1 + q.withinShare);
    return fit;
}

std::string fitText(const LengthFit& fit, double givenMetres, const std::vector<BandLimits>& bands, bool feet)
{
    if (!fit.metres)
        return fit.problem;
    const double perUnit = feet ? MetresPerFoot : 1;
    const std::string unit = feet ? " ft" : " m";
    const auto text = [&](double metres) { return fixedText(metres / perUnit, 2) + unit; };
    const auto same = [&](double a, double b) { return fixedText(std::abs(a - b) / perUnit, 2) == "0.00"; };
    std::string words =
        "your wire behaves like " + text(*fit.metres) + " in the model" +
        (same(*fit.metres, givenMetres) ? ", the length you gave" : " (you gave " + text(givenMetres) + ")");
    if (!fit.flags.empty()) {
        for (const FitFlag& f : fit.flags)
            words += "; " + f.text;
        return words + "; no figure to cut or add from it: check the length you gave, the feed line, the height, "
                       "the counterpoise, the ground and the transformer";
    }
    if (!fit.target)
        return words + "; no length from " + text(fit.reachFrom) + " to " + text(fit.reachTo) +
               " is one the model takes on the ticked bands";
    const Suggestion& t = *fit.target;
    std::string verdicts;
    const std::vector<std::string> cells = suggestCells(t, feet);
    for (std::size_t b = 0; b < bands.size() && 5 + b < cells.size(); ++b)
        verdicts += ", " + bandLabel(bands[b]) + " " + cells[5 + b];
    words += "; the best length near it for the ticked bands is " + text(t.length) + " (worst SWR " +
             swrText(t.toleratedSwr) + " within " + lengthWords(SuggestRequest().tolerance, feet) + verdicts + ")";
    const double trim = t.length - *fit.metres;
    if (same(t.length, *fit.metres))
        return words + ": keep it as it is";
    if (fit.keep)
        return words + "; as it is its worst SWR within " + lengthWords(SuggestRequest().tolerance, feet) + " is " +
               swrText(*fit.fittedSwr) + ", within a tenth of that: keep it as it is";
    return words + (trim < 0 ? ": cut " : ": add ") + text(std::abs(trim));
}

std::string measuredText(const std::string& fileName, const Sweep& sweep, const LengthFit& fit, double givenMetres,
                         const std::vector<BandLimits>& bands, bool feet, const FeedLine* line)
{
    return "measured (" + fileName + ", " + std::to_string(sweep.mhz.size()) + " points from " +
           fixedText(sweep.mhz.front(), 3) + " to " + fixedText(sweep.mhz.back(), 3) + " MHz, " +
           std::to_string(fit.points) + " fitted" +
           (line ? ", at the radio through " + feedLineText(*line, feet) : "") +
           "): " + fitText(fit, givenMetres, bands, feet);
}

std::vector<std::pair<double, double>> measuredSwrIn(const Sweep& sweep, double lowMHz, double highMHz)
{
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < sweep.mhz.size(); ++i)
        if (sweep.mhz[i] >= lowMHz && sweep.mhz[i] <= highMHz)
            points.emplace_back(sweep.mhz[i], swrOfGamma(sweep.gamma[i]));
    return points;
}
