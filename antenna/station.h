// The station, told once: every option of the wire as it hangs and of the question asked of the
// model, one row each, with its name on the command line, its key in the page's link, the kind of
// its value, the range accepted, its default, its choices, one line of help and the commands that
// take it. The command line's reader and help, the window's fields and the page's fields and link
// all take these from here, so that no edition spells a range, a default or a choice again.
// Standard C++.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The commands, as bits of the set of commands an option belongs to.
enum : unsigned {
    CommandGaps = 1,
    CommandExplain = 2,
    CommandPlot = 4,
    CommandModel = 8,
    CommandSuggest = 16,
    AllCommands = CommandGaps | CommandExplain | CommandPlot | CommandModel | CommandSuggest,
};

struct StationRow {
    enum Kind {
        Length,  // a length, in the unit asked, from lo to hi metres
        Number,  // a number from lo to hi, in `unit`
        Choice,  // one of choices
        Line,    // a feed line as readFeedLine takes it; choices: the lines known by name
        Ground,  // one of choices, or EPS,SIGMA
    } kind = Length;
    std::string name;   // on the command line: "height" for --height
    std::string key;    // in the page's link: "h"; empty where the page has no field for it
    std::string value;  // the value's name in --help: "H"
    double lo = 0, hi = 0;
    std::string unit;         // Number: its unit, for messages ("mm")
    double defaultValue = 0;  // Length (metres) and Number: the default, when defaultText is empty
    std::string defaultText;  // Choice, Ground and Line: the default as typed ("9:1"; "" none)
    std::vector<std::string> choices;
    std::vector<std::string> choiceWords;  // each choice as a list shows it to a ham ("at its end, on a down-lead")
    std::string completions;      // what a shell completes: the choices apart by spaces (a line's name with its ':')
    std::string help;             // one line or more ('\n' between), its default said at its end where it has one
    unsigned commands;            // those that take it
    bool defaultDerived = false;  // Length: no default figure, another option's (the counterpoise's height)
};

// Every row, in the order --help lists them.
const std::vector<StationRow>& stationTable();
// The row of an option for a command (an option may mean another thing to another command: suggest's
// --counterpoise takes several); nullptr for none.
const StationRow* stationRow(std::string_view name, unsigned command);
// The row of an option by its link key; nullptr for none.
const StationRow* stationRowOfKey(std::string_view key);
