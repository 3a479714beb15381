// From process start to the first painted window: longwire's window against a bare Qt window of
// the same size, both started the same way in the same run. Runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise (e.g. xcb under Xvfb).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

void startOnce(benchmark::State& state, const char* probe)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LONGWIRE_PROBE=", 0) != 0)
            env.emplace_back(*e);
    env.emplace_back(std::string("LONGWIRE_PROBE=") + probe);
    if (!std::getenv("QT_QPA_PLATFORM"))
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char path[] = STARTUP_PROBE;
    char* argv[] = {path, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, envp.data()) != 0) {
        state.SkipWithError("cannot start the probe");
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError("the probe failed");
}

void BM_StartBareWindow(benchmark::State& state)
{
    for (auto _ : state)
        startOnce(state, "bare");
}

void BM_StartLongwire(benchmark::State& state)
{
    for (auto _ : state)
        startOnce(state, "window");
}

}  // namespace

BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_StartLongwire)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_MAIN();
