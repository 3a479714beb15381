// longwire-cli's commands, a file each, over the options read by the shared reader.
#pragma once

#include "formats.h"
#include "options.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

// The commands: each returns its exit status, or throws Failure. gaps and explain put their text
// in out; plot writes its file.
int runGaps(const Options& o, QString& out);
int runExplain(const Options& o, QString& out);
int runPlot(const Options& o);
int runModel(const Options& o, QString& out);
int runSuggest(const Options& o, QString& out);

// Running NEC-2 for a command: nec2c processes on every core with the cache, and with progress a
// bar on standard error once it has taken a second, if a person watches it.
// With stage, the bar begins with what it names at the time ("coarse (205 lengths)").
// What the terminal's progress bar says: how far, 0 to 1, and the words before and after it.
struct BarLine {
    double share = 0;
    std::string label, words;
};
using BarOf = std::function<BarLine(std::size_t done, std::size_t total)>;
// The runner of the options; with progress, and standard error a terminal, a bar there once a run
// takes over a second: by default the runs of each call, else as barOf tells it.
NecRun necRunOf(const Options& o, bool progress, BarOf barOf = {});
