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

NecRun necRunOf(const Options& o, bool progress, BarOf barOf)
{
    auto runner = std::make_shared<NecRunner>(runnerOf(o));
    if (progress && ::isatty(STDERR_FILENO)) {
        struct Bar {
            std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
            bool shown = false;
            std::size_t width = 0;  // of the last line, to blank what a shorter one leaves
        };
        auto bar = std::make_shared<Bar>();
        if (!barOf)
            barOf = [](std::size_t done, std::size_t total) {
                return BarLine{double(done) / double(std::max<std::size_t>(total, 1)), std::string(),
                               std::to_string(done) + "/" + std::to_string(total) + " runs"};
            };
        runner->progress = [bar, barOf](std::size_t done, std::size_t total) {
            const BarLine line = barOf(done, total);
            if (std::chrono::steady_clock::now() - bar->begun < std::chrono::seconds(1) && !bar->shown)
                return;
            bar->shown = true;
            const int width = 40, filled = int(width * std::clamp(line.share, 0.0, 1.0));
            std::string text = (line.label.empty() ? std::string() : line.label + " ") + "[" +
                               std::string(std::size_t(filled), '#') + std::string(std::size_t(width - filled), ' ') +
                               "] " + line.words;
            const std::size_t shown = text.size();
            if (text.size() < bar->width)
                text += std::string(bar->width - text.size(), ' ');
            bar->width = shown;
            std::fprintf(stderr, "\r%s", text.c_str());
            if (line.share >= 1 || (line.label.empty() && done == total))
                std::fputc('\n', stderr);
        };
    }
    return [runner](const std::vector<NecJob>& jobs) { return runner->run(jobs); };
}
