// longwire-cli's commands, a file each, over the options read by the shared reader.
#pragma once

#include "formats.h"
#include "options.h"

#include <QString>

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
NecRun necRunOf(const Options& o, bool progress, const std::shared_ptr<const std::string>& stage = nullptr);
