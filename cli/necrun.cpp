#include "necrun.h"

#include "filewrite.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string readFile(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    *ok = in.is_open();
    if (!*ok)
        return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A key for the cache: FNV-1a of the deck, 64 bits, in hex; the file holds the deck too, so that
// a collision reads as a miss.
std::string keyOf(const std::string& deck)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : deck) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
    return buffer;
}

constexpr const char* Separator = "\n==== nec2c output ====\n";

void makeDirs(const std::string& path)
{
    for (std::size_t at = 1; at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

// One deck through nec2c in a temporary folder, with the time limit; its output text, or why not.
bool runOnce(const NecRunner& r, const std::string& deck, std::string* output, std::string* problem)
{
    char folder[] = "/tmp/longwire-nec.XXXXXX";
    if (!::mkdtemp(folder)) {
        *problem = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        return false;
    }
    const std::string in = std::string(folder) + "/deck.nec", out = std::string(folder) + "/deck.out";
    const auto cleanUp = [&] {
        ::unlink(in.c_str());
        ::unlink(out.c_str());
        ::rmdir(folder);
    };
    std::string writeError;
    if (!replaceFile(in, deck, &writeError)) {
        cleanUp();
        *problem = "cannot write the deck: " + writeError;
        return false;
    }
    const std::string inArg = "-i" + in, outArg = "-o" + out;
    char* argv[] = {const_cast<char*>(r.program.c_str()), const_cast<char*>(inArg.c_str()),
                    const_cast<char*>(outArg.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, r.program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        cleanUp();
        *problem = spawned == ENOENT ? "nec2c is not installed: install it with sudo apt install nec2c"
                                     : "cannot start nec2c: " + std::string(std::strerror(spawned));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            cleanUp();
            *problem = std::string("lost nec2c: ") + std::strerror(errno);
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            cleanUp();
            char limit[64];
            std::snprintf(limit, sizeof limit, "%g", r.timeoutSeconds);
            *problem = std::string("nec2c did not finish within ") + limit + " s (--timeout)";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool ok = false;
    *output = readFile(out, &ok);
    cleanUp();
    if (WIFSIGNALED(status)) {
        *problem = "nec2c crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
        return false;
    }
    if (!ok) {
        *problem = "nec2c left no output";
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        // its reason is in the output; the reader finds it
        *output += "\nERROR: nec2c ended with status " + std::to_string(WEXITSTATUS(status)) + "\n";
    }
    return true;
}

}  // namespace

std::string defaultNecCacheDir()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/longwire/nec";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.cache/longwire/nec";
    return std::string();
}

std::vector<NecAnswer> NecRunner::run(const std::vector<NecJob>& jobs, std::size_t* started) const
{
    std::vector<NecAnswer> answers(jobs.size());
    std::atomic<std::size_t> next{0}, done{0}, spawned{0};
    if (!cacheDir.empty())
        makeDirs(cacheDir);
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const NecJob& job = jobs[i];
            NecAnswer& answer = answers[i];
            const std::string cacheFile = cacheDir.empty() ? std::string() : cacheDir + "/" + keyOf(job.deck);
            std::string output;
            bool have = false;
            if (!cacheFile.empty()) {
                bool ok = false;
                const std::string kept = readFile(cacheFile, &ok);
                const std::size_t at = kept.find(Separator);
                if (ok && at != std::string::npos && kept.compare(0, at, job.deck) == 0) {
                    output = kept.substr(at + std::strlen(Separator));
                    have = answer.cached = true;
                }
            }
            if (!have) {
                ++spawned;
                std::string problem;
                if (!runOnce(*this, job.deck, &output, &problem)) {
                    answer.problem = problem;
                    ++done;
                    continue;
                }
            }
            const NecResult read = readNecOutput(output, job.frequencies, job.efficiency);
            answer.impedances = read.impedances;
            answer.efficiency = read.efficiency;
            answer.outside = read.outside;
            answer.problem = read.problem;
            // Only a good answer is kept; a cache that cannot be written only costs time.
            if (!have && !cacheFile.empty() && read.problem.empty()) {
                std::string ignored;
                replaceFile(cacheFile, job.deck + Separator + output, &ignored);
            }
            ++done;
        }
    };
    std::vector<std::thread> threads;
    const int count = std::max(1, std::min<int>(parallel, int(jobs.size())));
    for (int t = 1; t < count; ++t)
        threads.emplace_back(work);
    if (progress) {
        // The calling thread reports while the others work, then joins in.
        std::thread last(work);
        while (done < jobs.size()) {
            progress(done, jobs.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        last.join();
        progress(done, jobs.size());
    } else {
        work();
    }
    for (std::thread& t : threads)
        t.join();
    if (started)
        *started = spawned;
    return answers;
}
