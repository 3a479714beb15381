// Running nec2c: each deck in a temporary folder, as a process with a time limit, several at once,
// its output read back by the project's own reader, and kept in a cache keyed by the deck's text.
#pragma once

#include "model.h"

#include <functional>
#include <string>
#include <vector>

struct NecRunner {
    double timeoutSeconds = 20;
    int parallel = 1;            // processes at once
    std::string cacheDir;        // empty: no cache
    std::string program = "nec2c";
    // Called now and then with the jobs done so far (from the calling thread).
    std::function<void(std::size_t done, std::size_t total)> progress;

    // Every job's answer, in order. Processes started are counted in *started.
    std::vector<NecAnswer> run(const std::vector<NecJob>& jobs, std::size_t* started = nullptr) const;
};

// $XDG_CACHE_HOME/longwire/nec, or ~/.cache/longwire/nec.
std::string defaultNecCacheDir();
