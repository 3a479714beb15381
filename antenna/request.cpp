#include "request.h"

#include "reports.h"

#include <algorithm>
#include <cmath>
#include <cctype>

SuggestRequest suggestRequestOf(const WireRequest& r)
{
    SuggestRequest q;
    q.wire = r.wire;
    q.bands = r.bands;
    q.transformer = r.transformer;
    q.counterpoises = r.counterpoises;
    if (q.counterpoises.empty())
        q.counterpoises = {r.wire.counterpoise};
    q.wire.counterpoise = q.counterpoises.front();
    // A garden may begin at 0 (the page's chart does): the search begins at the shortest wire the
    // model takes as this one hangs, and ends at the longest it takes.
    q.fromMetres = searchFrom(q.wire, r.fromMetres);
    q.toMetres = std::min(r.toMetres, MaxModelMetres);
    q.top = r.top;
    q.feedLine = r.feedLine;
    return q;
}

std::string suggestReport(const SuggestRequest& q, const SuggestResult& r, const std::string& plan, bool feet,
                          bool velocityNote)
{
    const std::string unit = feet ? "ft" : "m";
    std::vector<std::vector<std::string>> rows;
    for (const Suggestion& s : r.suggestions)
        rows.push_back(suggestCells(s, feet));
    std::string out = suggestHead(q, r, plan, feet) + ":\n";
    out += textTable(suggestColumns(q, feet), rows);
    out += suggestFootnote(q) + "\n";
    for (const Unworkable& u : r.unworkable)
        out += unworkableText(q, u, metresPerUnitOf(feet), unit) + "\n";
    for (const std::string& n : suggestNotes(q, r, unit))
        out += n + "\n";
    if (velocityNote)
        out += "NEC-2 models the wire as bare copper: the velocity factor plays no part in these lengths\n";
    return out;
}

std::vector<std::string> suggestLines(const SuggestRequest& q, const SuggestResult& r, const std::string& plan,
                                      bool feet)
{
    const std::string unit = feet ? "ft" : "m";
    std::string head = suggestHead(q, r, plan, feet) + ".";
    head[0] = char(std::toupper(static_cast<unsigned char>(head[0])));
    std::vector<std::string> lines{head};
    if (!r.suggestions.empty())
        lines.push_back(suggestFootnote(q));
    for (const Unworkable& u : r.unworkable)
        lines.push_back(unworkableText(q, u, metresPerUnitOf(feet), unit));
    for (const std::string& n : suggestNotes(q, r, unit))
        lines.push_back(n);
    if (!r.suggestions.empty())
        lines.emplace_back("Pick a row to model that length as your wire.");
    return lines;
}

void SuggestTally::stageBegins(const std::string& name, std::size_t lengths)
{
    // the round before is done, whatever its last count said
    if (stage == "coarse")
        coarseDone = coarse;
    else if (stage == "fine")
        fineDone += roundLengths - roundDone;
    stage = name;
    roundLengths = lengths;
    roundDone = 0;
    if (name == "coarse")
        coarse = lengths;
    else
        fineAsked += lengths;
}

void SuggestTally::runsDone(std::size_t done, std::size_t total)
{
    const std::size_t now = total ? std::min(roundLengths, roundLengths * done / total) : 0;
    if (now <= roundDone)
        return;
    (stage == "coarse" ? coarseDone : fineDone) += now - roundDone;
    roundDone = now;
}

std::string timeLeftText(double seconds)
{
    if (seconds < 90)
        return "about " + std::to_string(std::max(5, int(std::round(seconds / 5)) * 5)) + " s left";
    return "about " + std::to_string(int(std::round(seconds / 60))) + " min left";
}

std::string suggestProgressText(const SuggestRequest& q, bool feet)
{
    const double u = metresPerUnitOf(feet);
    return "NEC-2 is trying lengths from " + shortText(q.fromMetres / u) + " to " + shortText(q.toMetres / u) +
           (feet ? " ft" : " m") + ", coarse then fine…";
}

SuggestProgress suggestProgress(const SuggestRequest& q, bool feet, const SuggestTally& t, double elapsedSeconds)
{
    SuggestProgress p;
    if (t.stage.empty()) {
        p.text = suggestProgressText(q, feet);
        return p;
    }
    const double u = metresPerUnitOf(feet);
    const std::string range =
        "from " + shortText(q.fromMetres / u) + " to " + shortText(q.toMetres / u) + (feet ? " ft" : " m");
    // The fine search as foreseen, or, before it is, as long as the coarse one.
    const std::size_t fine = t.finePlan ? std::max(std::size_t(std::lround(FinePlanShare * double(t.finePlan))),
                                                   t.fineAsked)
                                        : std::max(t.coarse, t.fineAsked);
    p.done = t.coarseDone + t.fineDone;
    p.total = std::max(t.coarse + fine, p.done);
    p.share = p.total ? std::min(0.999, double(p.done) / double(p.total)) : 0;
    const bool paced = elapsedSeconds >= 3;
    const std::string inAll = "; " + std::to_string(p.done) + " of about " + std::to_string(p.total) + " in all";
    if (t.stage == "coarse") {
        const std::string lengths = std::to_string(t.coarseDone) + " of " + std::to_string(t.coarse) + " lengths";
        p.text = "NEC-2 is modelling the coarse search " + range + ": " + lengths + ", then the fine search around the "
                 "best…";
        p.counts = lengths + inAll;
        if (paced && t.coarseDone * 10 >= t.coarse && t.coarseDone > 0 && t.coarseDone < t.coarse) {
            p.secondsLeft = elapsedSeconds * double(t.coarse - t.coarseDone) / double(t.coarseDone);
            p.text += " (" + timeLeftText(*p.secondsLeft) + " for the coarse search)";
            p.counts += ", " + timeLeftText(*p.secondsLeft) + " for the coarse search";
        }
        return p;
    }
    const std::string lengths =
        std::to_string(std::min(t.fineDone, fine)) + " of about " + std::to_string(fine) + " lengths";
    p.text = "NEC-2 is modelling the fine search " + range + ": " + lengths + "…";
    p.counts = lengths + inAll;
    if (paced && p.done * 10 >= p.total && p.done > 0 && p.done < p.total) {
        p.secondsLeft = elapsedSeconds * double(p.total - p.done) / double(p.done);
        p.text += " (" + timeLeftText(*p.secondsLeft) + ")";
        p.counts += ", " + timeLeftText(*p.secondsLeft);
    }
    return p;
}
