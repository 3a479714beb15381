#include "station.h"
#include "words.h"

#include "deck.h"
#include "feedline.h"
#include "model.h"
#include "reports.h"
#include "request.h"

namespace {

std::string metresText(double metres) { return shortText(metres) + " m"; }

StationRow row(StationRow::Kind kind, std::string name, std::string key, std::string value, double lo = 0,
               double hi = 0, std::string unit = {})
{
    StationRow r;
    r.kind = kind;
    r.name = std::move(name);
    r.key = std::move(key);
    r.value = std::move(value);
    r.lo = lo;
    r.hi = hi;
    r.unit = std::move(unit);
    return r;
}

std::vector<StationRow> makeTable()
{
    const WireModel wire;
    const WireRequest request;
    const unsigned wireCommands = CommandExplain | CommandModel | CommandSuggest;
    const std::vector<std::string> grounds = groundNames();
    std::string groundHelp = "free, perfect, poor (5, 0.001 S/m), average (13, 0.005), good (20, 0.03),\n"
                             "sea (80, 5) or EPS,SIGMA; default " +
                             grounds.front();
    std::vector<StationRow> t;
    const auto length = [&](std::string name, std::string key, std::string value, double lo, double hi, double fallback,
                            std::string help, unsigned commands) {
        StationRow r = row(StationRow::Length, std::move(name), std::move(key), std::move(value), lo, hi);
        r.defaultValue = fallback;
        r.help = std::move(help) + "; default " + metresText(fallback);
        r.commands = commands;
        t.push_back(std::move(r));
    };
    length("min-length", "from", "L", MinModelMetres, MaxModelMetres, request.fromMetres,
           "the shortest wire the garden takes", CommandSuggest);
    length("max-length", "to", "L", MinModelMetres, MaxModelMetres, request.toMetres,
           "the longest wire the garden takes", CommandSuggest);
    length("height", "h", "H", 0.5, 100, wire.height, "the wire's height", wireCommands);
    {
        StationRow r = row(StationRow::Choice, "feed", "feed", "end|ground");
        r.choices = {"end", "ground"};
        r.choiceWords = {N_("at its end, on a down-lead"), N_("at the ground (an inverted L)")};
        r.defaultText = wire.feed == WireModel::End ? "end" : "ground";
        r.help = "end: the transformer hangs below the wire's end on a down-lead;\n"
                 "ground: at the ground, with a vertical riser (an inverted L); default " +
                 r.defaultText;
        r.commands = wireCommands;
        t.push_back(std::move(r));
    }
    length("down-lead", "", "D", 0.1, 100, wire.downLead, "with --feed end", wireCommands);
    length("counterpoise", "cp", "M", 0, 200, wire.counterpoise,
           "its length, 0 for none (a ground rod, with --feed ground)", CommandModel);
    {
        StationRow r = row(StationRow::Length, "counterpoise", "cp", "M[,M...]", 0, 200);
        r.defaultValue = wire.counterpoise;
        r.help =
            "the counterpoise, or several to try (the answer names the best); default " + metresText(wire.counterpoise);
        r.commands = CommandSuggest;
        t.push_back(std::move(r));
    }
    {
        StationRow r = row(StationRow::Length, "counterpoise-height", "", "H", 0.05, 100);
        r.defaultDerived = true;
        r.help = "default the transformer's height";
        r.commands = wireCommands;
        t.push_back(std::move(r));
    }
    {
        StationRow r = row(StationRow::Number, "wire-diameter", "", "MM", 0.1, 50, "mm");
        r.defaultValue = wire.wireDiameter * 1000;
        r.help = "in millimetres, 0.1 to 50; default " + shortText(r.defaultValue);
        r.commands = wireCommands;
        t.push_back(std::move(r));
    }
    {
        StationRow r = row(StationRow::Ground, "ground", "g", "G");
        r.choices = grounds;
        r.choiceWords = groundNames(true);
        r.defaultText = grounds.front();
        r.help = groundHelp;
        r.commands = wireCommands;
        t.push_back(std::move(r));
    }
    {
        StationRow r = row(StationRow::Choice, "transformer", "tr", "9:1|49:1|4:1|1:1");
        r.choices = {"9:1", "49:1", "4:1", "1:1"};
        r.defaultText = std::to_string(request.transformer) + ":1";
        r.help = "450, 2450, 200 or 50 ohm on the wire's side; default " + r.defaultText;
        r.commands = AllCommands & ~CommandPlot;
        t.push_back(std::move(r));
    }
    {
        StationRow r = row(StationRow::Line, "feedline", "feedline", "LINE");
        r.choices = feedLineNames();
        std::string names;
        for (const std::string& n : r.choices)
            names += (names.empty() ? "" : n == r.choices.back() ? " or " : ", ") + n;
        r.help = "the feed line from the radio to the transformer: a named line and its length\n(" + names +
                 ", e.g. " + r.choices.front() +
                 ":12m; the ARRL table's cables,\n"
                 "RG58 solid RG-58/U, RG58A stranded), or its length, its matched loss in dB per 100 m\n"
                 "at 10 MHz and its velocity factor, e.g. 10m,4.6dB,0.66 (with decimal commas, apart by\n"
                 "semicolons: 10m;4,6dB;0,66); the loss grows with the square root of f, off the table's\n"
                 "figures by at most 19 % at 1.8 MHz and 9 % at 50 MHz; suggest gives the SWR the radio\n"
                 "sees and the line's loss beside the wire's own; a sweep (--measured) taken at its radio\n"
                 "end is checked against it, and without it the sweep's own line is read; default none";
        r.commands = CommandModel | CommandSuggest;
        t.push_back(std::move(r));
    }
    for (StationRow& r : t) {
        if (r.choiceWords.empty())
            r.choiceWords = r.choices;
        for (const std::string& c : r.choices)
            r.completions += (r.completions.empty() ? "" : " ") + c + (r.kind == StationRow::Line ? ":" : "");
    }
    return t;
}

}  // namespace

const std::vector<StationRow>& stationTable()
{
    static const std::vector<StationRow> table = makeTable();
    return table;
}

const StationRow* stationRow(std::string_view name, unsigned command)
{
    for (const StationRow& r : stationTable())
        if (r.name == name && (r.commands & command) != 0)
            return &r;
    return nullptr;
}

const StationRow* stationRowOfKey(std::string_view key)
{
    for (const StationRow& r : stationTable())
        if (!key.empty() && r.key == key)
            return &r;
    return nullptr;
}
