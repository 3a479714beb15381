#include "words.h"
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

// How many lengths of the fine grid a neighbourhood grows by at a time, where its best or its
// window reaches its edge.
constexpr int WidenBy = 4;

// Lengths in 1/1000 mm, so that the coarse and the fine grids meet exactly.
long long keyOf(double metres) { return std::llround(metres * 1e6); }

}  // namespace

namespace {

struct Candidate {
    std::size_t counterpoise;
    double length;
    Score score;
};

// One search: what it has modelled, and its stages, each a method. A stage that returns false
// failed a run or was refused; result.problem then says why.
class Search {
public:
    Search(const SuggestRequest& q, const NecRun& run)
        : q(q), run(run), ranked(q.bands.size(), true), known(q.counterpoises.size()), explored(q.counterpoises.size())
    {
    }

    SuggestResult answer()
    {
        if (!coarse())
            return result;
        if (q.onPlan)
            q.onPlan(finePlan());
        std::vector<Suggestion> found;
        std::vector<Candidate> searched;
        for (const Candidate& cand : valleys()) {
            if (int(distinct(found).size()) >= q.top || int(searched.size()) >= q.top + 2)
                break;
            if (covered(cand, searched))
                continue;
            searched.push_back(cand);
            bool failed = false;
            const std::optional<Suggestion> s = refine(cand, failed);
            if (failed)
                return result;
            if (s)
                found.push_back(*s);
        }
        result.suggestions = distinct(found);
        // A stretch where the wire is hard to match is no length to cut while a workable one exists.
        if (!result.suggestions.empty() && result.suggestions.front().toleratedSwr <= TunerSwr)
            result.suggestions.erase(std::remove_if(result.suggestions.begin(), result.suggestions.end(),
                                                    [](const Suggestion& s) { return s.toleratedSwr > TunerSwr; }),
                                     result.suggestions.end());
        if (q.feedLine)
            for (Suggestion& s : result.suggestions)
                s.atRadio = atRadioOf(s.bands);
        result.ranked = ranked;
        result.unworkable = unworkable();
        return result;
    }

private:
    // The radio's worst over the modelled bands, and the line's loss where it is.
    AtRadio atRadioOf(const std::vector<BandResult>& bands) const
    {
        AtRadio worst;
        for (const BandResult& b : bands)
            if (b.modelled()) {
                const AtRadio band = worstAtRadio(b.samples, q.transformer, *q.feedLine);
                if (band.swr >= worst.swr)
                    worst = band;
            }
        return worst;
    }

    struct Evaluated {
        std::vector<BandResult> bands;
        Score score;
    };

    const SuggestRequest& q;
    const NecRun& run;
    SuggestResult result;
    std::vector<bool> ranked;
    std::vector<double> grid;                                      // the coarse search's lengths
    std::vector<std::map<long long, Evaluated>> known;             // [counterpoise][length key]
    std::vector<std::vector<std::pair<double, double>>> explored;  // [counterpoise]: each fine search's span

    // Models the lengths of a counterpoise not known yet.
    bool evaluate(std::size_t c, const std::vector<double>& lengths)
    {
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
    }

    // The same, told as the fine stage's.
    bool modelFine(std::size_t c, const std::vector<double>& lengths)
    {
        std::size_t unknown = 0;
        for (double l : lengths)
            unknown += known[c].count(keyOf(l)) ? 0 : 1;
        if (unknown && q.onStage)
            q.onStage("fine", unknown);
        return evaluate(c, lengths);
    }

    Score scoreAt(std::size_t c, double l) { return known[c][keyOf(l)].score; }

    double onFineGrid(double l) const
    {
        return std::round((q.fromMetres + std::round((l - q.fromMetres) / q.fineStep) * q.fineStep) * 1e6) / 1e6;
    }

    // The whole range every coarseStep, for every counterpoise; then the bands that rank: a band no
    // length of it makes workable is reported apart.
    bool coarse()
    {
        grid = scanLengths(q.fromMetres, q.toMetres, q.coarseStep);
        if (grid.back() < q.toMetres - 1e-9)
            grid.push_back(q.toMetres);
        if (q.onStage)
            q.onStage("coarse", grid.size() * q.counterpoises.size());
        for (std::size_t c = 0; c < q.counterpoises.size(); ++c)
            if (!evaluate(c, grid))
                return false;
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
        return true;
    }

    // What the fine search will model, as the coarse search foresees it: the valleys it goes to (as
    // answer() takes them, up to top + 2), each its neighbourhood and the window its coarse
    // neighbours within withinShare of it suggest, at fineStep.
    std::size_t finePlan()
    {
        const double reach = q.coarseStep + q.tolerance;
        std::vector<Candidate> taken;
        double metres = 0;
        for (const Candidate& cand : valleys()) {
            if (int(taken.size()) >= q.top + 2)
                break;
            if (covered(cand, taken))  // as answer() skips it (no fine search has run yet)
                continue;
            taken.push_back(cand);
            const std::size_t at = std::size_t(std::find(grid.begin(), grid.end(), cand.length) - grid.begin());
            const double limit = cand.score.swr * (1 + q.withinShare);
            const auto within = [&](std::size_t i) {
                const Score o = scoreAt(cand.counterpoise, grid[i]);
                return o.notModelled <= cand.score.notModelled && o.swr <= limit;
            };
            std::size_t lo = at, hi = at;
            while (lo > 0 && within(lo - 1))
                --lo;
            while (hi + 1 < grid.size() && within(hi + 1))
                ++hi;
            metres += std::min(q.toMetres, grid[hi] + reach) - std::max(q.fromMetres, grid[lo] - reach);
        }
        return std::size_t(std::lround(metres / q.fineStep)) + taken.size();
    }

    // The coarse search's valleys, best first: a length with a better neighbour lies on a slope to
    // another, whose fine search would end where that one's does.
    std::vector<Candidate> valleys()
    {
        std::vector<Candidate> candidates;
        for (std::size_t c = 0; c < q.counterpoises.size(); ++c)
            for (std::size_t i = 0; i < grid.size(); ++i) {
                const Score here = scoreAt(c, grid[i]);
                if ((i > 0 && scoreAt(c, grid[i - 1]) < here) ||
                    (i + 1 < grid.size() && scoreAt(c, grid[i + 1]) < here))
                    continue;
                candidates.push_back({c, grid[i], here});
            }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        return candidates;
    }

    // A metre from a valley already searched, or in a stretch a fine search went through.
    bool covered(const Candidate& cand, const std::vector<Candidate>& searched) const
    {
        const auto& spans = explored[cand.counterpoise];
        return std::any_of(searched.begin(), searched.end(),
                           [&](const Candidate& o) {
                               return o.counterpoise == cand.counterpoise &&
                                      std::abs(o.length - cand.length) < 1 - 1e-9;
                           }) ||
               std::any_of(spans.begin(), spans.end(), [&](const std::pair<double, double>& e) {
                   return cand.length >= e.first - 1e-9 && cand.length <= e.second + 1e-9;
               });
    }

    // More lengths beyond one end of a neighbourhood (side -1: below it), twice as many each time
    // that end grows (`grown` counts it), so that a long climb or a wide window takes few rounds of
    // runs: false when the range ends there, or a run failed (then `failed`).
    bool widen(std::size_t c, std::vector<double>& fine, int side, int& grown, bool& failed)
    {
        std::vector<double> more;
        const int count = WidenBy << std::min(grown++, 6);
        for (int i = 1; i <= count; ++i) {
            const double l = onFineGrid((side < 0 ? fine.front() : fine.back()) + side * i * q.fineStep);
            if (l < q.fromMetres - 1e-9 || l > q.toMetres + 1e-9)
                break;
            more.push_back(l);
        }
        if (more.empty())
            return false;
        if (!modelFine(c, more)) {
            failed = true;
            return false;
        }
        if (side < 0)
            fine.insert(fine.begin(), more.rbegin(), more.rend());
        else
            fine.insert(fine.end(), more.begin(), more.end());
        return true;
    }

    // The best length of a neighbourhood by the worst within the tolerance around it, judging only
    // lengths whose whole tolerance is known (or ends at the range's ends); and the first and last
    // lengths judged.
    std::optional<std::pair<Score, std::size_t>> bestOf(std::size_t c, const std::vector<double>& fine,
                                                        std::size_t& firstJudged, std::size_t& lastJudged)
    {
        std::optional<std::pair<Score, std::size_t>> best;
        firstJudged = fine.size();
        lastJudged = 0;
        for (std::size_t i = 0; i < fine.size(); ++i) {
            const double lo = std::max(q.fromMetres, fine[i] - q.tolerance);
            const double hi = std::min(q.toMetres, fine[i] + q.tolerance);
            if (fine.front() > lo + 1e-9 || fine.back() < hi - 1e-9)
                continue;
            firstJudged = std::min(firstJudged, i);
            lastJudged = i;
            Score tolerated;
            for (double l : fine)
                if (std::abs(l - fine[i]) <= q.tolerance + 1e-9) {
                    const Score s = scoreAt(c, l);
                    tolerated.notModelled = std::max(tolerated.notModelled, s.notModelled);
                    tolerated.swr = std::max(tolerated.swr, s.swr);
                }
            if (!best || tolerated < best->first ||
                (!(best->first < tolerated) && scoreAt(c, fine[i]) < scoreAt(c, fine[best->second])))
                best = std::make_pair(tolerated, i);
        }
        return best;
    }

    // One valley's answer: its neighbourhood's best length and its window. Neither may stop at the
    // neighbourhood's edge: where the best or the window reaches it, the lengths beyond are modelled
    // too, a few at a time, until the best has worse lengths on both sides and the window ends where
    // the SWR leaves it (or at the range's ends). A search that climbs into a stretch another one
    // went through ends there: nullopt.
    std::optional<Suggestion> refine(const Candidate& cand, bool& failed)
    {
        const std::size_t c = cand.counterpoise;
        const double reach = q.coarseStep + q.tolerance;
        std::vector<double> fine;
        for (double l = onFineGrid(std::max(q.fromMetres, cand.length - reach));
             l <= std::min(q.toMetres, cand.length + reach) + 1e-9; l = onFineGrid(l + q.fineStep))
            if (l >= q.fromMetres - 1e-9)
                fine.push_back(l);
        if (fine.empty() || !modelFine(c, fine)) {
            failed = !fine.empty();
            return std::nullopt;
        }
        const auto& spans = explored[c];
        int grown[2] = {0, 0};  // below, above
        std::optional<std::pair<Score, std::size_t>> best;
        for (;;) {
            std::size_t firstJudged = 0, lastJudged = 0;
            best = bestOf(c, fine, firstJudged, lastJudged);
            // The best at the first or last length judged: the lengths beyond may be better still.
            const int side = !best ? 0 : best->second == firstJudged ? -1 : best->second == lastJudged ? 1 : 0;
            if (side == 0 || !widen(c, fine, side, grown[side > 0], failed))
                break;
            const double end = side < 0 ? fine.front() : fine.back();
            if (std::any_of(spans.begin(), spans.end(), [&](const std::pair<double, double>& e) {
                    return end >= e.first - 1e-9 && end <= e.second + 1e-9;
                }))
                return std::nullopt;
        }
        if (failed || !best)
            return std::nullopt;
        const double length = fine[best->second];
        const Evaluated& e = known[c][keyOf(length)];
        Suggestion s;
        s.length = length;
        s.counterpoise = q.counterpoises[c];
        s.worstSwr = e.score.swr;
        s.toleratedSwr = best->first.swr;
        s.notModelled = e.score.notModelled;
        s.bands = e.bands;
        if (!window(c, fine, e.score, s, grown, failed))
            return std::nullopt;
        explored[c].emplace_back(fine.front(), fine.back());
        return s;
    }

    // The window: the lengths either side of the answer whose SWR stays within the share of its.
    bool window(std::size_t c, std::vector<double>& fine, const Score& answer, Suggestion& s, int (&grown)[2],
                bool& failed)
    {
        const double limit = answer.swr * (1 + q.withinShare);
        s.from = s.to = s.length;
        for (int side : {-1, 1}) {
            double& end = side < 0 ? s.from : s.to;
            for (;;) {
                const auto at =
                    std::find_if(fine.begin(), fine.end(), [&](double l) { return keyOf(l) == keyOf(end); });
                const std::size_t i = std::size_t(at - fine.begin());
                if (side < 0 ? i == 0 : i + 1 == fine.size()) {
                    if (!widen(c, fine, side, grown[side > 0], failed))
                        break;
                    continue;
                }
                const double next = fine[side < 0 ? i - 1 : i + 1];
                const Score o = scoreAt(c, next);
                if (o.notModelled > answer.notModelled || o.swr > limit)
                    break;
                end = next;
            }
            if (failed)
                return false;
        }
        return true;
    }

    // Best first; one answer per stretch of good lengths of the same counterpoise: none within the
    // tolerance's double of a better one, inside its window, or with a window that overlaps it.
    std::vector<Suggestion> distinct(const std::vector<Suggestion>& found) const
    {
        std::vector<Suggestion> sorted = found, kept;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Suggestion& a, const Suggestion& b) {
            // A ground rod's answers rest on an assumed loss: they follow every real counterpoise's.
            if ((a.counterpoise > 0) != (b.counterpoise > 0))
                return a.counterpoise > 0;
            if (a.notModelled != b.notModelled)
                return a.notModelled < b.notModelled;
            if (a.toleratedSwr != b.toleratedSwr)
                return a.toleratedSwr < b.toleratedSwr;
            return a.worstSwr < b.worstSwr;
        });
        for (const Suggestion& s : sorted) {
            const bool near = std::any_of(kept.begin(), kept.end(), [&](const Suggestion& t) {
                return t.counterpoise == s.counterpoise && (std::abs(t.length - s.length) <= 2 * q.tolerance + 1e-9 ||
                                                            (s.from <= t.to + 1e-9 && s.to >= t.from - 1e-9));
            });
            if (!near && int(kept.size()) < q.top)
                kept.push_back(s);
        }
        return kept;
    }

    // The bands no length makes workable.
    std::vector<Unworkable> unworkable() const
    {
        std::vector<Unworkable> bands;
        for (std::size_t b = 0; b < q.bands.size(); ++b) {
            double bestSwr = HUGE_VAL;
            for (const auto& byLength : known)
                for (const auto& [key, e] : byLength)
                    if (e.bands[b].modelled())
                        bestSwr = std::min(bestSwr, e.bands[b].worst.swr);
            if (bestSwr > TunerSwr) {
                const double quarterWave = 75 / toDouble(q.bands[b].stopf);
                bands.push_back({b, bestSwr, q.toMetres < quarterWave});
            }
        }
        return bands;
    }
};

}  // namespace

SuggestResult suggest(const SuggestRequest& q, const NecRun& run) { return Search(q, run).answer(); }

double searchFrom(const WireModel& wire, double fromMetres)
{
    return std::max({fromMetres, MinModelMetres, std::ceil((shortestWireBelow(wire) + 1e-9) * 100) / 100});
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
    // The rows' order, as distinct() sorts them: what comes before the SWR is said where it applies.
    const auto any = [&](auto pred) { return std::any_of(r.suggestions.begin(), r.suggestions.end(), pred); };
    const bool rods = any([](const Suggestion& s) { return s.counterpoise > 0; }) &&
                      any([](const Suggestion& s) { return s.counterpoise == 0; });
    const bool unmodelled = any([](const Suggestion& s) { return s.notModelled > 0; });
    const std::string order =
        (unmodelled ? say("the bands NEC-2 models, then by the worst SWR over the bands ({1}) within {2} either way",
                          {bandList(ranked), lengthWords(q.tolerance, feet)})
                    : say("the worst SWR over the bands ({1}) within {2} either way",
                          {bandList(ranked), lengthWords(q.tolerance, feet)})) +
        (q.feedLine ? tr(", the wire's own at the transformer, which the line's loss cannot flatter") : "") +
        (rods ? tr(", a ground rod's lengths after every counterpoise's") : "") +
        (q.feedLine ? say("; beside it what the radio sees through {1}", {feedLineText(*q.feedLine, feet)}) : "");
    return say("lengths to cut from {1} to {2} {3} for a wire {4}; {5}; best first by {6}",
               {shortText(q.fromMetres / u), shortText(q.toMetres / u), feet ? "ft" : "m",
                hangingDescription(wire, q.transformer, feet, q.counterpoises), plan, order});
}

bool lossFlatters(const Suggestion& s)
{
    if (!s.atRadio || !(s.atRadio->swr > 0))
        return false;
    double wire = 0;
    for (const BandResult& b : s.bands)
        if (b.modelled())
            wire = std::max(wire, b.worst.swr);
    const auto rank = [](double swr) { return swr < EasySwr ? 0 : swr <= TunerSwr ? 1 : 2; };
    return rank(s.atRadio->swr) < rank(wire);
}

std::vector<std::string> suggestColumns(const SuggestRequest& q, bool feet)
{
    std::vector<std::string> columns{sayc("column", "length ({1})", {feet ? "ft" : "m"}), trc("column", "from"),
                                     trc("column", "to"), trc("column", "counterpoise"),
                                     sayc("column", "SWR within {1}", {lengthWords(q.tolerance, feet)})};
    if (q.feedLine)
        columns.insert(columns.end(), {trc("column", "SWR at radio"), trc("column", "line loss (dB)")});
    for (const BandLimits& b : q.bands)
        columns.push_back(bandLabel(b));
    return columns;
}

std::vector<std::string> suggestCells(const Suggestion& s, bool feet)
{
    const double u = metresPerUnitOf(feet);
    std::vector<std::string> cells{fixedText(s.length / u, 2), fixedText(s.from / u, 2), fixedText(s.to / u, 2),
                                   fixedText(s.counterpoise / u, 2), swrText(s.toleratedSwr)};
    if (s.atRadio) {
        const bool any = s.atRadio->swr > 0;  // no band modelled: nothing reaches the radio either
        cells.push_back(any ? swrText(s.atRadio->swr) : "-");
        cells.push_back(any ? fixedText(s.atRadio->lossDb, 2) : "-");
    }
    for (std::string& c : cells)
        c = decimalSigned(c);
    for (const BandResult& b : s.bands)
        cells.push_back(b.modelled() ? decimalSigned(swrText(b.worst.swr)) + " " + verdictWord(b.worst.swr)
                                     : std::string(tr(NotModelled)));
    return cells;
}

std::string unworkableText(const SuggestRequest& q, const Unworkable& u, double metresPerUnit, const std::string& unit)
{
    const std::string why =
        u.shorterThanQuarterWave
            ? std::string(
                  tr("the wire is shorter than a quarter-wave there; add a loading coil or a tuner at the feed"))
            : say("no length in the range matches it through the {1}:1; a tuner at the feed may match it",
                  {shortText(q.transformer)});
    return say("{1}: nothing from {2} to {3} {4} gets below SWR {5}: {6}",
               {bandLabel(q.bands[u.band]), shortText(q.fromMetres / metresPerUnit),
                shortText(q.toMetres / metresPerUnit), unit, swrText(u.bestSwr), why});
}

std::vector<std::string> suggestNotes(const SuggestRequest& q, const SuggestResult& r, const std::string& unit)
{
    std::vector<std::string> notes;
    const double u = unit == "ft" ? metresPerUnitOf(true) : 1;
    for (const Suggestion& s : r.suggestions)
        if (lossFlatters(s)) {
            double wire = 0;
            for (const BandResult& b : s.bands)
                if (b.modelled())
                    wire = std::max(wire, b.worst.swr);
            notes.push_back(
                say("{1} {2}: SWR {3} at the radio only because the line loses {4} dB at {5} MHz; the "
                    "wire itself shows SWR {6} ({7}) at the transformer",
                    {fixedText(s.length / u, 2), unit, swrText(s.atRadio->swr), fixedText(s.atRadio->lossDb, 2),
                     fixedText(s.atRadio->mhz, 3), swrText(wire), verdictWord(wire)}));
        }
    // Through a 49:1 the rule wants the wire on a half-wave: a row off every one says how far it lies
    // from the nearest, and that the model rates it so all the same.
    if (q.transformer == 49)
        for (std::size_t i = 0; i < r.suggestions.size(); ++i) {
            const Suggestion& s = r.suggestions[i];
            std::optional<RedInterval> nearest;
            double apart = HUGE_VAL;
            for (const RedInterval& h : redIntervals(q.bands, 1, 15)) {
                const double d = s.length < h.lo ? h.lo - s.length : s.length > h.hi ? s.length - h.hi : 0;
                if (d < apart) {
                    apart = d;
                    nearest = h;
                }
            }
            if (!nearest || apart <= 0)
                continue;
            const int k = nearest->multiple;
            const std::string rated =
                i == 0 ? std::string(tr("rates it best")) : say("ranks it number {1}", {std::to_string(i + 1)});
            const std::string length = fixedText(s.length / u, 2), off = fixedText(apart / u, 2),
                              band = bandLabel(q.bands[nearest->band]), lo = fixedText(nearest->lo / u, 2),
                              hi = fixedText(nearest->hi / u, 2);
            notes.push_back(k == 1
                                ? say("{1} {2} lies {3} {2} from the nearest half-wave ({4} band, 1 half-wave, {5} "
                                      "to {6} {2}); the model {7} through the 49:1 all the same",
                                      {length, unit, off, band, lo, hi, rated})
                                : say("{1} {2} lies {3} {2} from the nearest half-wave ({4} band, {5} half-waves, {6} "
                                      "to {7} {2}); the model {8} through the 49:1 all the same",
                                      {length, unit, off, band, std::to_string(k), lo, hi, rated}));
        }
    std::vector<double> seen;
    for (const Suggestion& s : r.suggestions) {
        if (std::find(seen.begin(), seen.end(), s.counterpoise) != seen.end())
            continue;
        seen.push_back(s.counterpoise);
        if (!(s.counterpoise > 0)) {
            for (const BandResult& b : s.bands)
                if (!b.deck.approximation.empty()) {
                    notes.push_back(say("counterpoise 0 is a ground rod ({1}); its answers follow every real "
                                        "counterpoise's",
                                        {b.deck.approximation}));
                    break;
                }
            continue;
        }
        for (const RedInterval& h : counterpoiseStretches(s.counterpoise, q.bands, 1))  // bare wire, as modelled
            notes.push_back(counterpoiseOn(s.counterpoise, h, q.bands, unit) + ": " +
                            (q.transformer == 49 ? tr("through a 49:1 a half-wave is the design, not a fault; ") : "") +
                            say("the answers for {1} are with it, and another counterpoise may match that band "
                                "otherwise",
                                {bandLabel(q.bands[h.band])}));
    }
    return notes;
}

std::string suggestFootnote(const SuggestRequest& q)
{
    return say("from, to: the lengths around it whose SWR stays within {1} %; per band the worst SWR and the verdict "
               "(easy below {2}, tuner up to {3}, hard above)",
               {fixedText(q.withinShare * 100, 0), fixedText(EasySwr, 0), fixedText(TunerSwr, 0)});
}

StripColours stripColours(const double* worst, int columns, const std::vector<BandLimits>& bandList)
{
    const int bands = int(bandList.size());
    std::vector<std::vector<std::optional<double>>> modelled;
    std::vector<double> best(bandList.size(), HUGE_VAL);
    for (int c = 0; c < columns; ++c) {
        const double* row = worst + std::size_t(c) * std::size_t(bands);
        if (bands > 0 && row[0] < 0)
            continue;
        modelled.emplace_back();
        for (int b = 0; b < bands; ++b) {
            modelled.back().push_back(row[b] > 0 ? std::optional<double>(row[b]) : std::nullopt);
            if (row[b] > 0)
                best[std::size_t(b)] = std::min(best[std::size_t(b)], row[b]);
        }
    }
    StripColours out;
    out.ranked = rankedBands(modelled, bandList.size());
    for (int c = 0; c < columns; ++c) {
        const double* row = worst + std::size_t(c) * std::size_t(bands);
        if (bands <= 0 || row[0] < 0) {
            out.codes += ' ';
            continue;
        }
        double swr = 0;
        bool missing = false;
        for (int b = 0; b < bands; ++b)
            if (out.ranked[std::size_t(b)]) {
                missing = missing || !(row[b] > 0);
                swr = std::max(swr, row[b]);
            }
        out.codes += missing ? 'n' : verdictOf(swr)[0];
    }
    for (std::size_t b = 0; b < bandList.size(); ++b)
        if (!out.ranked[b])
            out.leftOut +=
                (out.leftOut.empty() ? "" : ", ") +
                (std::isfinite(best[b]) ? say("{1} (best SWR {2})", {bandLabel(bandList[b]), swrText(best[b])})
                                        : bandLabel(bandList[b]));
    if (!out.leftOut.empty())
        out.leftOut = say("left out, as Suggest leaves out a band no length modelled gets to SWR {1}: {2}",
                          {shortText(TunerSwr), out.leftOut});
    return out;
}
