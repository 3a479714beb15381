#include "request.h"

#include "reports.h"
#include "words.h"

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
        out += std::string(tr("NEC-2 models the wire as bare copper: the velocity factor plays no part in these "
                              "lengths")) +
               "\n";
    return out;
}

std::vector<std::string> suggestLines(const SuggestRequest& q, const SuggestResult& r, const std::string& plan,
                                      bool feet)
{
    const std::string unit = feet ? "ft" : "m";
    std::string head = suggestHead(q, r, plan, feet) + tr(".");
    head[0] = char(std::toupper(static_cast<unsigned char>(head[0])));  // (a byte of ASCII, or left as it is)
    std::vector<std::string> lines{head};
    if (!r.suggestions.empty())
        lines.push_back(suggestFootnote(q));
    for (const Unworkable& u : r.unworkable)
        lines.push_back(unworkableText(q, u, metresPerUnitOf(feet), unit));
    for (const std::string& n : suggestNotes(q, r, unit))
        lines.push_back(n);
    if (!r.suggestions.empty())
        lines.emplace_back(tr("Pick a row to model that length as your wire."));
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

const char* stageWord(const std::string& stage)
{
    return stage == "coarse" ? trc("stage", "coarse") : stage == "fine" ? trc("stage", "fine") : stage.c_str();
}

std::string timeLeftText(double seconds)
{
    if (seconds < 90)
        return say("about {1} s left", {std::to_string(std::max(5, int(std::round(seconds / 5)) * 5))});
    return say("about {1} min left", {std::to_string(int(std::round(seconds / 60)))});
}

std::string suggestProgressText(const SuggestRequest& q, bool feet)
{
    const double u = metresPerUnitOf(feet);
    return say("NEC-2 is trying lengths from {1} to {2} {3}, coarse then fine…",
               {shortText(q.fromMetres / u), shortText(q.toMetres / u), feet ? "ft" : "m"});
}

SuggestProgress suggestProgress(const SuggestRequest& q, bool feet, const SuggestTally& t, double elapsedSeconds)
{
    SuggestProgress p;
    if (t.stage.empty()) {
        p.text = suggestProgressText(q, feet);
        return p;
    }
    const double u = metresPerUnitOf(feet);
    const std::string from = shortText(q.fromMetres / u), to = shortText(q.toMetres / u), unit = feet ? "ft" : "m";
    // The fine search as foreseen, or, before it is, as long as the coarse one.
    const std::size_t fine = t.finePlan ? std::max(std::size_t(std::lround(FinePlanShare * double(t.finePlan))),
                                                   t.fineAsked)
                                        : std::max(t.coarse, t.fineAsked);
    p.done = t.coarseDone + t.fineDone;
    p.total = std::max(t.coarse + fine, p.done);
    p.share = p.total ? std::min(0.999, double(p.done) / double(p.total)) : 0;
    const bool paced = elapsedSeconds >= 3;
    const std::string inAll = say("; {1} of about {2} in all", {std::to_string(p.done), std::to_string(p.total)});
    if (t.stage == "coarse") {
        const std::string lengths = say("{1} of {2} lengths", {std::to_string(t.coarseDone), std::to_string(t.coarse)});
        p.text = say("NEC-2 is modelling the coarse search from {1} to {2} {3}: {4}, then the fine search around the "
                     "best…",
                     {from, to, unit, lengths});
        p.counts = lengths + inAll;
        if (paced && t.coarseDone * 10 >= t.coarse && t.coarseDone > 0 && t.coarseDone < t.coarse) {
            p.secondsLeft = elapsedSeconds * double(t.coarse - t.coarseDone) / double(t.coarseDone);
            p.text += say(" ({1} for the coarse search)", {timeLeftText(*p.secondsLeft)});
            p.counts += say(", {1} for the coarse search", {timeLeftText(*p.secondsLeft)});
        }
        return p;
    }
    const std::string lengths =
        say("{1} of about {2} lengths", {std::to_string(std::min(t.fineDone, fine)), std::to_string(fine)});
    p.text = say("NEC-2 is modelling the fine search from {1} to {2} {3}: {4}…", {from, to, unit, lengths});
    p.counts = lengths + inAll;
    if (paced && p.done * 10 >= p.total && p.done > 0 && p.done < p.total) {
        p.secondsLeft = elapsedSeconds * double(p.total - p.done) / double(p.done);
        p.text += " (" + timeLeftText(*p.secondsLeft) + ")";
        p.counts += ", " + timeLeftText(*p.secondsLeft);
    }
    return p;
}
