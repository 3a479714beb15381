#include "request.h"

#include "reports.h"

#include <algorithm>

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
