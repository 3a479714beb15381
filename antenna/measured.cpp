#include "measured.h"
#include "words.h"

#include "fixedtext.h"
#include "reports.h"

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
        return above == 1 ? say("|S11| is above 1 at 1 point ({1} at {2}): no wire reflects more than it is sent; "
                                "calibrate the analyser and sweep again",
                                {fixedText(std::abs(sweep.gamma[worst]), 2), mhzText(sweep.mhz[worst])})
                          : say("|S11| is above 1 at {1} points ({2} at {3}): no wire reflects more than it is sent; "
                                "calibrate the analyser and sweep again",
                                {std::to_string(above), fixedText(std::abs(sweep.gamma[worst]), 2),
                                 mhzText(sweep.mhz[worst])});
    const std::vector<std::size_t> use = pointsToFit(sweep, bands);
    if (use.empty())
        return say("no point of the sweep lies in a ticked band ({1}): sweep across the bands you use, or tick the "
                   "bands it covers",
                   {bandList(bands)});
    if (std::all_of(use.begin(), use.end(), [&](std::size_t i) { return std::abs(sweep.gamma[i]) >= AllReflected; }))
        return say("every point in the ticked bands reflects nearly all that is sent (|S11| {1} or more): an open or "
                   "shorted feed, not a wire through the transformer; check the connections and sweep again",
                   {fixedText(AllReflected, 2)});
    return std::string();
}

namespace {

// What the sweep says of one length: the least cost of a line between the analyser and the
// transformer, free (readLine), and with the line given held near its own length (lineNear).
struct AtLength {
    LineReading free;
    std::optional<LineReading> given;
    double magnitudeSum = 0;  // (|measured| - |model through the line that ranks|)^2, summed
    const LineReading& ranking() const { return given ? *given : free; }
};

// A length for people, in the unit, to the centimetre (or hundredth of a foot).
std::string inUnit(double metres, bool feet)
{
    return fixedText(metres / (feet ? MetresPerFoot : 1), 2) + (feet ? " ft" : " m");
}

double rmsOf(double sum, std::size_t points) { return std::sqrt(sum / double(std::max<std::size_t>(points, 1))); }

// A line read from a sweep, in words: "about 10.1 m of coax (velocity factor 0.66 assumed), losing
// 0.46 dB at 10 MHz".
std::string lineReadText(const LineReading& r, double velocityFactor, bool assumed, bool feet)
{
    const double u = feet ? MetresPerFoot : 1;
    const std::string length = fixedText(r.lengthAt(velocityFactor) / u, 1), unit = feet ? "ft" : "m",
                      vf = fixedText(velocityFactor, 2), loss = fixedText(r.lossDbAt10MHz(), 2);
    return assumed
               ? say("about {1} {2} of coax (velocity factor {3} assumed), losing {4} dB at 10 MHz",
                     {length, unit, vf, loss})
               : say("about {1} {2} of coax (velocity factor {3}), losing {4} dB at 10 MHz", {length, unit, vf, loss});
}

}  // namespace

LengthFit fitLength(const WireModel& wire, double lengthMetres, double transformer, const Sweep& sweep,
                    const std::vector<BandLimits>& bands, const NecRun& run, const FeedLine* line, bool feet)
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
    const double reach = std::max(FitReachMetres, lengthMetres * FitReach);
    const double lo = std::max({MinModelMetres, shortestWireBelow(wire), lengthMetres - reach});
    const double hi = std::min(MaxModelMetres, lengthMetres + reach);
    fit.searchedFrom = lo;
    fit.searchedTo = hi;
    // Fine enough not to step over a resonance at the sweep's top: a twentieth of its half-wave.
    const double step = std::min(0.25, 150 / highest / 20);
    LinePoints measured;
    for (const std::size_t i : use) {
        measured.measured.push_back(sweep.gamma[i]);
        measured.mhz.push_back(sweep.mhz[i]);
    }
    // the line given's delay: its length over its velocity factor (its loss the sweep reads)
    const std::optional<double> givenDelay =
        line ? std::optional<double>(line->lengthMetres / line->velocityFactor) : std::nullopt;

    std::map<double, std::optional<AtLength>> at;  // length -> the sweep's account of it; none where NEC-2 cannot
    const auto evaluate = [&](const std::vector<double>& lengths) -> bool {
        std::vector<NecJob> jobs;
        std::vector<std::pair<double, const Group*>> of;  // each job's length and band
        for (double l : lengths) {
            if (at.count(l))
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
            }
            if (these.size() < groups.size()) {  // a band NEC-2 cannot model at this length
                at[l] = std::nullopt;
                continue;
            }
            for (const Group& g : groups)
                of.emplace_back(l, &g);
            jobs.insert(jobs.end(), these.begin(), these.end());
        }
        if (jobs.empty())
            return true;
        const std::vector<NecAnswer> answers = run(jobs);
        std::map<double, std::vector<std::complex<double>>> model;
        std::map<double, bool> outside;
        for (std::size_t j = 0; j < answers.size(); ++j) {
            const NecAnswer& a = answers[j];
            const auto [l, g] = of[j];
            if (!a.problem.empty() && !a.outside) {
                fit.problem = a.problem;
                return false;
            }
            std::vector<std::complex<double>>& m = model[l];
            m.resize(use.size());
            if (a.outside) {
                outside[l] = true;
                continue;
            }
            for (std::size_t i = 0; i < g->at.size(); ++i)
                m[g->at[i]] = gammaThrough(a.impedances[i], transformer);
        }
        for (auto& [l, m] : model) {
            if (outside[l]) {
                at[l] = std::nullopt;
                continue;
            }
            LinePoints p = measured;
            p.model = std::move(m);
            AtLength here;
            here.free = readLine(p);
            if (givenDelay)
                here.given = lineNear(p, *givenDelay, LineLengthShare);
            const LineReading& r = here.ranking();
            for (std::size_t i = 0; i < use.size(); ++i) {
                const double through = std::abs(p.model[i]) * std::exp(-r.lossNepers * std::sqrt(p.mhz[i] / 10));
                here.magnitudeSum += std::pow(std::min(1.0, std::abs(p.measured[i])) - through, 2);
            }
            at[l] = here;
        }
        return true;
    };
    // The length of least cost, ranked by the line given or, without one, by the line read; among
    // the lengths within [from, to].
    const auto best = [&](bool free, double from, double to) {
        std::optional<std::pair<double, double>> b;  // length, cost
        for (const auto& [l, a] : at)
            if (a && l >= from && l <= to) {
                const double c = free ? a->free.cost : a->ranking().cost;
                if (!b || c < b->second)
                    b = std::make_pair(l, c);
            }
        return b;
    };
    // Halve the step around a length until it is finer than a wire is cut.
    const auto refine = [&](bool free, std::pair<double, double> b, double from, double to)
        -> std::optional<std::pair<double, double>> {
        for (double h = step / 2; h >= FinestStep; h /= 2) {
            std::vector<double> around;
            for (double l : {b.first - h, b.first + h})
                if (l >= from && l <= to)
                    around.push_back(l);
            if (!evaluate(around))
                return std::nullopt;
            b = *best(free, std::max(from, b.first - h), std::min(to, b.first + h));
        }
        return b;
    };

    std::vector<double> coarse = scanLengths(lo, hi, step);
    coarse.push_back(lengthMetres);
    if (!evaluate(coarse))
        return fit;
    const std::optional<std::pair<double, double>> first = best(false, lo, hi);
    if (!first) {
        fit.problem =
            say("{1}: the model cannot answer for these lengths across the sweep's frequencies", {tr(OutsideNec2)});
        return fit;
    }
    // The other valleys of the coarse search: where one explains the sweep about as well through
    // another line, the sweep cannot tell the wire's length from the line's.
    std::vector<std::pair<double, double>> valleys;  // length, cost
    {
        std::vector<std::pair<double, double>> along;
        for (const auto& [l, a] : at)
            if (a)
                along.emplace_back(l, line ? a->ranking().cost : a->free.cost);
        // the floor of each valley, and the best length of a broad one's far side
        std::optional<std::pair<double, double>> far;
        for (std::size_t k = 0; k < along.size(); ++k) {
            if (std::abs(along[k].first - first->first) <= ValleysApart)
                continue;
            if ((k == 0 || along[k].second <= along[k - 1].second) &&
                (k + 1 == along.size() || along[k].second <= along[k + 1].second))
                valleys.push_back(along[k]);
            if (!far || along[k].second < far->second)
                far = along[k];
        }
        if (far && std::find(valleys.begin(), valleys.end(), *far) == valleys.end())
            valleys.push_back(*far);
        std::sort(valleys.begin(), valleys.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        valleys.resize(std::min<std::size_t>(valleys.size(), 3));
    }
    if (line) {
        // The line given against the one the sweep reads: a line it refuses leaves no figure.
        const std::optional<std::pair<double, double>> freeFirst = best(true, lo, hi);
        const std::optional<std::pair<double, double>> freeBest =
            freeFirst ? refine(true, *freeFirst, lo, hi) : std::nullopt;
        const std::optional<std::pair<double, double>> givenBest = refine(false, *first, lo, hi);
        if (!freeBest || !givenBest)
            return fit;
        const double rmsFree = rmsOf(freeBest->second, use.size()), rmsGiven = rmsOf(givenBest->second, use.size());
        // read at the bound searched, the line says nothing: the wire may be another (said below)
        const bool freeAtEdge = freeBest->first - lo < FinestStep || hi - freeBest->first < FinestStep;
        // A line's loss is known to a fifth or so (makers, age, connectors): only a line the sweep reads
        // otherwise beyond that, or of another length, is refused.
        const LineReading read = at[freeBest->first]->free;
        const double givenDb = line->matchedLossDb(10), readDb = at[givenBest->first]->given->lossDbAt10MHz();
        const bool otherLength = std::abs(read.lengthAt(line->velocityFactor) - line->lengthMetres) >
                                     std::max(LineLengthSlack, LineLengthShare * line->lengthMetres) &&
                                 rmsGiven > std::max(rmsFree * ContradictShare, rmsFree + ContradictFloor);
        const bool otherLoss = std::abs(readDb - givenDb) > std::max(LineLossSlackDb, LineLossShare * givenDb);
        if (!freeAtEdge && (otherLength || otherLoss)) {
            fit.lineFound = read;
            fit.metres = freeBest->first;
            fit.rms = rmsOf(at[freeBest->first]->magnitudeSum, use.size());
            fit.rmsComplex = rmsFree;
            if (at[lengthMetres])
                fit.rmsGiven = rmsOf(at[lengthMetres]->magnitudeSum, use.size());
            fit.flags.push_back({"lineContradicted",
                                 say("the sweep does not look taken through the line given ({1}): it reads as {2}, "
                                     "and the wire as {3}; check the line's length and loss",
                                     {feedLineText(*line, feet), lineReadText(read, line->velocityFactor, false, feet),
                                      inUnit(freeBest->first, feet)})});
            return fit;
        }
    }
    const std::optional<std::pair<double, double>> b = refine(false, *first, lo, hi);
    if (!b)
        return fit;
    const AtLength& there = *at[b->first];
    fit.metres = b->first;
    fit.rms = rmsOf(there.magnitudeSum, use.size());
    fit.rmsComplex = rmsOf(there.ranking().cost, use.size());
    if (at[lengthMetres]) {
        fit.rmsGiven = rmsOf(at[lengthMetres]->magnitudeSum, use.size());
    }
    fit.atEdge = b->first - lo < FinestStep || hi - b->first < FinestStep;
    // A flat |gamma| that explains the sweep as well as any wire does: no wire shows in it, wherever
    // the search ended.
    double mean = 0, spread = 0;
    for (std::size_t i : use)
        mean += std::min(1.0, std::abs(sweep.gamma[i])) / double(use.size());
    for (std::size_t i : use)
        spread += std::pow(std::min(1.0, std::abs(sweep.gamma[i])) - mean, 2) / double(use.size());
    fit.rmsFlat = std::sqrt(spread);
    if (fit.rms > FlatFit && fit.rms >= fit.rmsFlat) {
        fit.flags.push_back({"flat", say("a flat |gamma| of {1} matches the sweep as well (off by {2} against the "
                                         "model's {3}): the sweep does not show this wire",
                                         {fixedText(mean, 2), fixedText(fit.rmsFlat, 2), fixedText(fit.rms, 2)})});
        return fit;
    }
    if (fit.atEdge) {
        fit.flags.push_back({"atEdge", say("that is at the end of the lengths searched ({1} to {2}): the sweep may "
                                           "be of another wire, or of this one hung otherwise",
                                           {inUnit(lo, feet), inUnit(hi, feet)})});
        return fit;
    }
    if (!line && there.free.lengthAt(AssumedVelocityFactor) >= MinLineShown)
        fit.lineFound = there.free;
    for (const auto& v : valleys) {
        // within its own valley: never nearer the best than ValleysApart
        const double from = v.first > *fit.metres ? std::max({lo, v.first - step, *fit.metres + ValleysApart})
                                                  : std::max(lo, v.first - step);
        const double to = v.first > *fit.metres ? std::min(hi, v.first + step)
                                                : std::min({hi, v.first + step, *fit.metres - ValleysApart});
        const std::optional<std::pair<double, double>> other = refine(false, v, from, to);
        if (!other)
            return fit;
        const double rmsThere = rmsOf(other->second, use.size());
        if (rmsThere <= fit.rmsComplex * UnclearShare + UnclearFloor) {
            const AtLength& o = *at[other->first];
            const std::string one = inUnit(*fit.metres, feet), other2 = inUnit(other->first, feet);
            std::string text;
            if (line) {
                text = say("through the line given the sweep fits a wire of {1} as well as one of {2}: sweep across "
                           "more bands",
                           {one, other2});
            } else {
                text = say("the sweep cannot tell the wire's length from the feed line's: a wire of {1} through {2} "
                           "explains it as well as one of {3} through {4}; give the feed line it was taken through, "
                           "or sweep across more bands",
                           {one, lineReadText(there.free, AssumedVelocityFactor, true, feet), other2,
                            lineReadText(o.free, AssumedVelocityFactor, true, feet)});
            }
            fit.flags.push_back({"lineUnclear", text});
            fit.metres.reset();
            return fit;
        }
    }
    if (fit.rms > LooseFit)
        fit.flags.push_back({"loose", say("the match is loose (|gamma| off by {1} on average): the model does not "
                                          "hang the wire as it hangs",
                                          {fixedText(fit.rms, 2)})});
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
    // A line said to lose more than the sweep shows leaves no wire behind it.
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
        fit.problem = say("through the feed line given ({1}) the wire would reflect more than it is sent: check the "
                          "line's length and loss",
                          {feedLineText(*request.feedLine, request.feet)});
        fit.refused = true;
        return fit;
    }
    fit = fitLength(request.wire, request.lengthMetres, request.transformer, sweep, request.bands, run,
                    request.feedLine ? &*request.feedLine : nullptr, request.feet);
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
    fit.unhelped = r.unworkable;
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
    const std::string check = tr("no figure to cut or add from it: check the length you gave, the feed line, the "
                                 "height, the counterpoise, the ground and the transformer");
    if (!fit.metres) {
        if (fit.flags.empty())
            return fit.problem;
        std::string words;
        for (const FitFlag& f : fit.flags)
            words += (words.empty() ? "" : "; ") + f.text;
        return words + "; " + check;
    }
    const double perUnit = feet ? MetresPerFoot : 1;
    const auto text = [&](double metres) { return inUnit(metres, feet); };
    const auto same = [&](double a, double b) { return fixedText(std::abs(a - b) / perUnit, 2) == "0.00"; };
    const bool contradicted = std::any_of(fit.flags.begin(), fit.flags.end(),
                                          [](const FitFlag& f) { return f.key == "lineContradicted"; });
    std::string words =
        (fit.lineFound && !contradicted ? say("the sweep looks taken through {1}; ",
                                              {lineReadText(*fit.lineFound, AssumedVelocityFactor, true, feet)})
                                        : std::string()) +
        (same(*fit.metres, givenMetres)
             ? say("your wire behaves like {1} in the model, the length you gave", {text(*fit.metres)})
             : say("your wire behaves like {1} in the model (you gave {2})", {text(*fit.metres), text(givenMetres)}));
    if (!fit.flags.empty()) {
        for (const FitFlag& f : fit.flags)
            words += "; " + f.text;
        return words + "; " + check;
    }
    if (!fit.target)
        return words + say("; no length from {1} to {2} is one the model takes on the ticked bands",
                           {text(fit.reachFrom), text(fit.reachTo)});
    const Suggestion& t = *fit.target;
    // The bands the worst SWR goes by, and those no length within reach helps, said as such: a figure
    // that leaves a band out says which.
    std::vector<BandLimits> counted, helpless;
    for (std::size_t b = 0; b < bands.size(); ++b)
        (std::any_of(fit.unhelped.begin(), fit.unhelped.end(), [&](const Unworkable& u) { return u.band == b; })
             ? helpless
             : counted)
            .push_back(bands[b]);
    // every band beyond help: the figure goes by them all, and each is said as such
    const bool leftOut = !helpless.empty() && !counted.empty();
    std::string verdicts;
    const std::vector<std::string> cells = suggestCells(t, feet);
    const std::size_t first = cells.size() - std::min(cells.size(), t.bands.size());  // past the radio's cells
    for (std::size_t b = 0; b < bands.size() && first + b < cells.size(); ++b)
        verdicts += (b == 0 && leftOut ? "; " : ", ") + bandLabel(bands[b]) + " " + cells[first + b];
    const std::string over = leftOut ? say(" over {1}", {bandList(counted)}) : std::string();
    std::string nothing;
    for (const Unworkable& u : fit.unhelped)
        if (u.band < bands.size())
            nothing += say("; on {1} nothing near it gets below {2} ({3} at best)",
                           {bandLabel(bands[u.band]), shortText(TunerSwr), swrText(u.bestSwr)});
    const std::string within = lengthWords(SuggestRequest().tolerance, feet);
    words += say("; the best length near it for the ticked bands is {1} (worst SWR {2} within {3}{4}{5})",
                 {text(t.length), swrText(t.toleratedSwr), within, over, verdicts}) +
             nothing;
    const double trim = t.length - *fit.metres;
    if (same(t.length, *fit.metres))
        return words + tr(": keep it as it is");
    if (fit.keep)
        return words + say("; as it is its worst SWR within {1}{2} is {3}, within a tenth of that: keep it as it is",
                           {within, over, swrText(*fit.fittedSwr)});
    return words + (trim < 0 ? say(": cut {1}", {text(std::abs(trim))}) : say(": add {1}", {text(std::abs(trim))}));
}

std::string measuredText(const std::string& fileName, const Sweep& sweep, const LengthFit& fit, double givenMetres,
                         const std::vector<BandLimits>& bands, bool feet, const FeedLine* line)
{
    const std::string points = std::to_string(sweep.mhz.size()), from = fixedText(sweep.mhz.front(), 3),
                      to = fixedText(sweep.mhz.back(), 3), fitted = std::to_string(fit.points);
    return (line ? say("measured ({1}, {2} points from {3} to {4} MHz, {5} fitted, at the radio through {6}): ",
                       {asIs(fileName), points, from, to, fitted, feedLineText(*line, feet)})
                 : say("measured ({1}, {2} points from {3} to {4} MHz, {5} fitted): ",
                       {asIs(fileName), points, from, to, fitted})) +
           fitText(fit, givenMetres, bands, feet);
}

std::vector<std::pair<double, double>> measuredSwrIn(const Sweep& sweep, double lowMHz, double highMHz)
{
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < sweep.mhz.size(); ++i)
        if (sweep.mhz[i] >= lowMHz && sweep.mhz[i] <= highMHz)
            points.emplace_back(sweep.mhz[i], swrOfGamma(sweep.gamma[i]));
    return points;
}
