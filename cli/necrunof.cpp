// How longwire-cli runs NEC-2 for its commands: the native runner on every core with the cache, its
// notes and, where a person watches, a progress bar on standard error.
#include "commands.h"

#include "necrun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

NecRunner runnerOf(const Options& o)
{
    NecRunner r;
    r.timeoutSeconds = o.timeout;
    r.parallel = int(std::max(1u, std::thread::hardware_concurrency()));
    r.cacheFile = defaultNecCacheFile();
    r.note = [](const std::string& line) { std::fprintf(stderr, "longwire-cli: %s\n", line.c_str()); };
    return r;
}

}  // namespace

NecRun necRunOf(const Options& o, bool progress, const std::shared_ptr<const std::string>& stage)
{
    auto runner = std::make_shared<NecRunner>(runnerOf(o));
    if (progress && ::isatty(STDERR_FILENO)) {
        struct Bar {
            std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
            bool shown = false;
        };
        auto bar = std::make_shared<Bar>();
        runner->progress = [bar, stage](std::size_t done, std::size_t total) {
            if (std::chrono::steady_clock::now() - bar->begun < std::chrono::seconds(1) && !bar->shown)
                return;
            bar->shown = true;
            const int width = 40, filled = int(width * done / std::max<std::size_t>(total, 1));
            const std::string label = stage && !stage->empty() ? *stage + " " : std::string();
            std::fprintf(stderr, "\r%s[%s%s] %zu/%zu runs", label.c_str(),
                         std::string(std::size_t(filled), '#').c_str(),
                         std::string(std::size_t(width - filled), ' ').c_str(), done, total);
            if (done == total)
                std::fputc('\n', stderr);
        };
    }
    return [runner](const std::vector<NecJob>& jobs) { return runner->run(jobs); };
}
