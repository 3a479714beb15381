#include "suggest.h"

#include "fixedtext.h"
#include "reports.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// What a length scores: bands NEC-2 cannot model count first (fewer is better), then the worst SWR
// over the bands it can.
struct Score {
    int notModelled = 0;
    double swr = 0;
    bool operator<(const Score& o) const
    {
        return notModelled != o.notModelled ? notModelled < o.notModelled : swr < o.swr;
    }
};

// ranked: the bands that count (those some length can make workable, when there are any)
Score scoreOf(const std::vector<BandResult>& bands, const std::vector<bool>& ranked)
{
    Score s;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!ranked[i])
            continue;
        if (!bands[i].modelled())
            ++s.notModelled;
        else
            s.swr = std::max(s.swr, bands[i].worst.swr);
    }
    return s;
}

// Lengths in 1/1000 mm, so that the coarse and the fine grids meet exactly.
long long keyOf(double metres) { return std::llround(metres * 1e6); }

}  // namespace

SuggestResult suggest(const SuggestRequest& q, const NecRun& run)
{
    SuggestResult result;
    std::vector<bool> ranked(q.bands.size(), true);
    struct Evaluated {
        std::vector<BandResult> bands;
        Score score;
    };
    // [counterpoise][length key]
    std::vector<std::map<long long, Evaluated>> known(q.counterpoises.size());
    const auto evaluate = [&](std::size_t c, const std::vector<double>& lengths) {
        std::vector<double> wanted;
        for (double l : lengths)
            if (!known[c].count(keyOf(l)))
                wanted.push_back(l);
        if (wanted.empty())
            return true;
        WireModel wire = q.wire;
        wire.counterpoise = q.counterpoises[c];
        LengthsResult r = modelLengths(wire, q.bands, wanted, q.transformer, run);
        if (!r.problem.empty()) {
            result.problem = r.problem;
            result.refused = r.refused;
            return false;
        }
        for (std::size_t i = 0; i < wanted.size(); ++i)
            known[c][keyOf(wanted[i])] = Evaluated{r.bands[i], scoreOf(r.bands[i], ranked)};
        result.lengthsModelled += wanted.size();
        return true;
    };

    // Coarse: the whole range, for every counterpoise.
    const std::vector<double> coarse = scanLengths(q.fromMetres, q.toMetres, q.coarseStep);
    std::vector<double> grid = coarse;
    if (grid.back() < q.toMetres - 1e-9)
        grid.push_back(q.toMetres);
    if (q.onStage)
        q.onStage("coarse", grid.size() * q.counterpoises.size());
    for (std::size_t c = 0; c < q.counterpoises.size(); ++c)
        if (!evaluate(c, grid))
            return result;
    // A band no length of the coarse search makes workable is reported apart; the others rank.
    std::vector<std::vector<std::optional<double>>> worst;
    for (const auto& byLength : known)
        for (const auto& [key, e] : byLength) {
            worst.emplace_back();
            for (const BandResult& b : e.bands)
                worst.back().push_back(b.modelled() ? std::optional<double>(b.worst.swr) : std::nullopt);
        }
    ranked = rankedBands(worst, q.bands.size());
    for (auto& byLength : known)
        for (auto& [key, e] : byLength)
            e.score = scoreOf(e.bands, ranked);

    // The best coarse lengths of each counterpoise, a metre apart at least, so that the fine search
    // looks at as many places as answers are wanted (and a few more).
    struct Candidate {
        std::size_t counterpoise;
        double length;
        Score score;
    };
    std::vector<Candidate> candidates;
    for (std::size_t c = 0; c < q.counterpoises.size(); ++c) {
        std::vector<Candidate> all;
        all.reserve(grid.size());
        for (double l : grid)
            all.push_back({c, l, known[c][keyOf(l)].score});
        std::stable_sort(all.begin(), all.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        std::vector<Candidate> picked;
        for (const Candidate& cand : all) {
            if (int(picked.size()) >= q.top + 2)
                break;
            if (std::none_of(picked.begin(), picked.end(),
                             [&](const Candidate& p) { return std::abs(p.length - cand.length) < 1.0 - 1e-9; }))
                picked.push_back(cand);
        }
        candidates.insert(candidates.end(), picked.begin(), picked.end());
    }

    // Fine: around each candidate, every fineStep within a coarse step and the tolerance.
    const double reach = q.coarseStep + q.tolerance;
    std::vector<std::vector<double>> fineOf(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& cand = candidates[k];
        const double lo = std::max(q.fromMetres, cand.length - reach), hi = std::min(q.toMetres, cand.length + reach);
        // on the fine grid that starts at the range's start, so that neighbourhoods share their lengths
        const double first = q.fromMetres + std::ceil((lo - q.fromMetres) / q.fineStep - 1e-9) * q.fineStep;
        for (double l = first; l <= hi + 1e-9; l = first + double(fineOf[k].size()) * q.fineStep)
            fineOf[k].push_back(std::round(l * 1e6) / 1e6);
    }
    std::vector<std::vector<double>> fineLengths(q.counterpoises.size());
    std::size_t fineCount = 0;
    for (std::size_t c = 0; c < q.counterpoises.size(); ++c) {
        std::vector<double>& all = fineLengths[c];
        for (std::size_t k = 0; k < candidates.size(); ++k)
            if (candidates[k].counterpoise == c)
                for (double l : fineOf[k])
                    if (std::none_of(all.begin(), all.end(), [&](double m) { return keyOf(m) == keyOf(l); }))
                        all.push_back(l);
        for (double l : all)
            fineCount += known[c].count(keyOf(l)) ? 0 : 1;
    }
    if (q.onStage)
        q.onStage("fine", fineCount);
    for (std::size_t c = 0; c < q.counterpoises.size(); ++c)
        if (!evaluate(c, fineLengths[c]))
            return result;

    // Each neighbourhood's best length by the worst within the tolerance around it.
    std::vector<Suggestion> found;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const std::size_t c = candidates[k].counterpoise;
        const std::vector<double>& fine = fineOf[k];
        std::optional<std::pair<Score, std::size_t>> best;
        for (std::size_t i = 0; i < fine.size(); ++i) {
            Score tolerated;
            for (double l : fine)
                if (std::abs(l - fine[i]) <= q.tolerance + 1e-9) {
                    const Score s = known[c][keyOf(l)].score;
                    tolerated.notModelled = std::max(tolerated.notModelled, s.notModelled);
                    tolerated.swr = std::max(tolerated.swr, s.swr);
                }
            if (!best || tolerated < best->first ||
                (!(best->first < tolerated) &&
                 known[c][keyOf(fine[i])].score < known[c][keyOf(fine[best->second])].score))
                best = std::make_pair(tolerated, i);
        }
        if (!best)
            continue;
        const std::size_t at = best->second;
        const Evaluated& e = known[c][keyOf(fine[at])];
        Suggestion s;
        s.length = fine[at];
        s.counterpoise = q.counterpoises[c];
        s.worstSwr = e.score.swr;
        s.toleratedSwr = best->first.swr;
        s.notModelled = e.score.notModelled;
        s.bands = e.bands;
        // The window: neighbours on the fine grid whose SWR stays within the share of the answer's.
        const double limit = e.score.swr * (1 + q.withinShare);
        std::size_t lo = at, hi = at;
        while (lo > 0 && known[c][keyOf(fine[lo - 1])].score.swr <= limit)
            --lo;
        while (hi + 1 < fine.size() && known[c][keyOf(fine[hi + 1])].score.swr <= limit)
            ++hi;
        s.from = fine[lo];
        s.to = fine[hi];
        found.push_back(s);
    }
    std::sort(found.begin(), found.end(), [](const Suggestion& a, const Suggestion& b) {
        if (a.notModelled != b.notModelled)
            return a.notModelled < b.notModelled;
        if (a.toleratedSwr != b.toleratedSwr)
            return a.toleratedSwr < b.toleratedSwr;
        return a.worstSwr < b.worstSwr;
    });
    // One answer per neighbourhood of the same counterpoise: no two within the tolerance's double.
    for (const Suggestion& s : found) {
        const bool near = std::any_of(result.suggestions.begin(), result.suggestions.end(), [&](const Suggestion& t) {
            return t.counterpoise == s.counterpoise && std::abs(t.length - s.length) <= 2 * q.tolerance + 1e-9;
        });
        if (!near && int(result.suggestions.size()) < q.top)
            result.suggestions.push_back(s);
    }

    result.ranked = ranked;
    // The bands no length makes workable.
    for (std::size_t b = 0; b < q.bands.size(); ++b) {
        double bestSwr = HUGE_VAL;
        for (const auto& byLength : known)
            for (const auto& [key, e] : byLength)
                if (e.bands[b].modelled())
                    bestSwr = std::min(bestSwr, e.bands[b].worst.swr);
        if (bestSwr > TunerSwr) {
            const double quarterWave = 75 / toDouble(q.bands[b].stopf);
            result.unworkable.push_back({b, bestSwr, q.toMetres < quarterWave});
        }
    }
    return result;
}


std::vector<bool> rankedBands(const std::vector<std::vector<std::optional<double>>>& worst, std::size_t bands)
{
    std::vector<bool> workable(bands, false);
    for (const std::vector<std::optional<double>>& length : worst)
        for (std::size_t b = 0; b < bands && b < length.size(); ++b)
            workable[b] = workable[b] || (length[b] && *length[b] <= TunerSwr);
    if (std::none_of(workable.begin(), workable.end(), [](bool w) { return w; }))
        return std::vector<bool>(bands, true);
    return workable;
}

std::string suggestHead(const SuggestRequest& q, const SuggestResult& r, const std::string& plan, bool feet)
{
    const double u = metresPerUnitOf(feet);
    std::vector<BandLimits> ranked;
    for (std::size_t b = 0; b < q.bands.size(); ++b)
        if (b < r.ranked.size() && r.ranked[b])
            ranked.push_back(q.bands[b]);
    WireModel wire = q.wire;
    if (q.counterpoises.size() == 1)
        wire.counterpoise = q.counterpoises.front();
    return "lengths to cut from " + shortText(q.fromMetres / u) + " to " + shortText(q.toMetres / u) +
           (feet ? " ft" : " m") + " for a wire " + hangingDescription(wire, q.transformer, feet, q.counterpoises) +
           "; " + plan + "; best first by the worst SWR over the bands (" + bandList(ranked) + ") within " +
           lengthWords(q.tolerance, feet) + " either way";
}

std::vector<std::string> suggestColumns(const SuggestRequest& q, bool feet)
{
    std::vector<std::string> columns{std::string("length (") + (feet ? "ft" : "m") + ")", "from", "to", "counterpoise",
                                     "SWR within " + lengthWords(q.tolerance, feet)};
    for (const BandLimits& b : q.bands)
        columns.push_back(bandLabel(b));
    return columns;
}

std::vector<std::string> suggestCells(const Suggestion& s, bool feet)
{
    const double u = metresPerUnitOf(feet);
    std::vector<std::string> cells{fixedText(s.length / u, 2), fixedText(s.from / u, 2), fixedText(s.to / u, 2),
                                   fixedText(s.counterpoise / u, 2), swrText(s.toleratedSwr)};
    for (const BandResult& b : s.bands)
        cells.push_back(b.modelled() ? swrText(b.worst.swr) + " " + verdictOf(b.worst.swr)
                                     : std::string("not modelled"));
    return cells;
}

std::string unworkableText(const SuggestRequest& q, const Unworkable& u, double metresPerUnit, const std::string& unit)
{
    std::string line = bandLabel(q.bands[u.band]) + ": nothing from " + shortText(q.fromMetres / metresPerUnit) +
                       " to " + shortText(q.toMetres / metresPerUnit) + " " + unit + " gets below SWR " +
                       swrText(u.bestSwr) + ": ";
    if (u.shorterThanQuarterWave)
        return line + "the wire is shorter than a quarter-wave there; add a loading coil or a tuner at the feed";
    return line + "no length in the range matches it through the " + shortText(q.transformer) +
           ":1; a tuner at the feed may match it";
}
