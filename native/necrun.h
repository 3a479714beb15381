// Running nec2c: each deck in a temporary folder, as a process with a time limit, several at once,
// its output read back by the project's own reader, and the answers kept in an SQLite cache keyed
// by the deck. Standard C++, POSIX and SQLite; no Qt.
#pragma once

#include "model.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <vector>

// The nec2c to run: $LONGWIRE_NEC2C when set (another build, or a path), else nec2c on the PATH.
std::string necProgram();
// Whether that program is there to run: a path names an executable file, a bare name one on the PATH.
bool necFound(const std::string& program = necProgram());
// What to tell a user whose nec2c is not there.
std::string necMissingText(const std::string& program = necProgram());
inline constexpr const char* NecCancelled = "cancelled";

struct NecRunner {
    double timeoutSeconds = 20;
    // processes at once for this runner; the program never runs more than it has cores, whatever
    // its runners ask
    int parallel = 1;
    // Runs in the background (the window's strip) start only while no other run waits for a slot of
    // the program's budget: what the user asked for last is not held up by what fills in the view.
    bool background = false;
    std::string cacheFile;                                          // the SQLite file; empty: no cache
    std::int64_t cacheLimitBytes = std::int64_t(50) * 1024 * 1024;  // the answers kept, at most; the oldest go first
    std::string program = necProgram();
    // Set from any thread: no run starts any more, and those under way are stopped; every job not
    // answered then answers "cancelled".
    std::shared_ptr<const std::atomic<bool>> cancel;
    // Called now and then with the jobs done so far (from the calling thread).
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Called with a line worth telling the user that is no failure (a damaged cache set aside).
    std::function<void(const std::string&)> note;

    // Every job's answer, in order, run by the program's one pool of threads. The first run that
    // fails stops the others from starting: they answer with its problem. Processes started are
    // counted in *started.
    std::vector<NecAnswer> run(const std::vector<NecJob>& jobs, std::size_t* started = nullptr) const;
};

// The threads of the program's one pool of nec2c runs (as many as cores), made at its first run.
std::size_t necPoolThreads();

// $XDG_CACHE_HOME/longwire/nec.sqlite, or ~/.cache/longwire/nec.sqlite; empty with neither.
std::string defaultNecCacheFile();

// Temporary folders of runs under way are removed, and their nec2c processes stopped, when SIGINT,
// SIGTERM or SIGHUP ends the program. Call it first thing in main, before any other thread is made
// (Qt's, a font loader's): every thread made after it inherits the signals blocked, so that only
// its watcher takes them.
void removeTemporaryFoldersOnSignals();
