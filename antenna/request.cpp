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

std::string suggestProgressText(const SuggestRequest& q, bool feet, const std::string& stage, std::size_t modelled,
                                std::size_t lengths, const std::string& left)
{
    if (!left.empty())
        return suggestProgressText(q, feet, stage, modelled, lengths) + " (" + left + ")";
    const double u = metresPerUnitOf(feet);
    const std::string range =
        "from " + shortText(q.fromMetres / u) + " to " + shortText(q.toMetres / u) + (feet ? " ft" : " m");
    if (stage.empty())
        return "NEC-2 is trying lengths " + range + ", coarse then fine…";
    return "NEC-2 is modelling the " + stage + " search " + range + ": " + std::to_string(modelled) + " of " +
           std::to_string(lengths) + " lengths" + (stage == "coarse" ? ", then the fine search around the best" : "") +
           "…";
}

double suggestProgressShare(const std::string& stage, std::size_t fineRound, std::size_t modelled, std::size_t lengths)
{
    const double within = lengths ? std::min(1.0, double(modelled) / double(lengths)) : 0;
    if (stage == "coarse")
        return 0.5 * within;
    if (stage != "fine" || fineRound == 0)
        return 0;
    const double before = 1 - std::pow(0.5, double(fineRound - 1)), round = std::pow(0.5, double(fineRound));
    return 0.5 + 0.5 * before + 0.5 * round * within;
}

std::string timeLeftText(double share, double elapsedSeconds)
{
    if (!(share >= 0.05 && share < 1) || !(elapsedSeconds >= 3))
        return {};
    const double left = elapsedSeconds * (1 - share) / share;
    if (left < 90)
        return "about " + std::to_string(std::max(5, int(std::round(left / 5)) * 5)) + " s left";
    return "about " + std::to_string(int(std::round(left / 60))) + " min left";
}
