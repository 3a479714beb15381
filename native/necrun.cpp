#include "necrun.h"
#include "words.h"

#include "filewrite.h"
#include "machinetext.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// A key for the cache: FNV-1a of the deck, 64 bits, in hex; the row holds the deck too, so that a
// collision reads as a miss.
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

void makeDirs(const std::string& path)
{
    for (std::size_t at = 1; at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0777);  // the umask decides, as for any folder
    ::mkdir(path.c_str(), 0777);
}

// The folders of runs under way. A folder is made and listed under one lock, and the thread that
// takes Ctrl-C (or SIGTERM, SIGHUP) removes them under the same lock and lets no new one be made,
// so that none is made, or left, between the two: a signal handler could not hold a lock, and a
// folder made just before it ran, or while it ran, stayed behind.
std::mutex foldersLock;
std::set<std::string> openFolders;
std::set<pid_t> runningProcesses;  // nec2c processes under way, stopped with their folders
bool closing = false;              // a signal came: no more folders

// A new folder for one run, listed; empty when it cannot be made (errno says why) or the program
// is ending.
std::string makeRunFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/longwire-nec.XXXXXX";
    const std::lock_guard<std::mutex> lock(foldersLock);
    if (closing) {
        errno = EINTR;
        return std::string();
    }
    if (!::mkdtemp(name.data()))
        return std::string();
    openFolders.insert(name);
    return name;
}

void dropRunFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(foldersLock);
    openFolders.erase(folder);
}

const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Waits for an ending signal, removes the folders of the runs under way with whatever is in them,
// then ends the program by that signal, as it would have ended without us.
void watchForEnd(sigset_t set)
{
    int sig = 0;
    while (::sigwait(&set, &sig) != 0) {
    }
    {
        const std::lock_guard<std::mutex> lock(foldersLock);
        closing = true;
        for (const std::string& folder : openFolders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        openFolders.clear();
        for (pid_t pid : runningProcesses)
            ::kill(pid, SIGKILL);
    }
    ::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
}

// The SQLite cache: one file, WAL so that parallel programs read while one writes, a busy timeout
// for them to wait on each other, bounded in size. A damaged file is set aside and started afresh.
class Cache {
public:
    Cache(const std::string& file, std::int64_t limit, std::function<void(const std::string&)> note)
        : m_file(file), m_limit(limit), m_note(std::move(note))
    {
        if (!m_file.empty())
            open(true);
    }
    ~Cache() { close(); }
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // The answer kept for the job, its key added to *used when found.
    std::optional<NecAnswer> find(const NecJob& job, std::vector<std::string>* used)
    {
        if (!m_db)
            return std::nullopt;
        sqlite3_stmt* st = nullptr;
        std::optional<NecAnswer> found;
        if (prepare("SELECT deck, answer FROM answers WHERE key = ?1", &st)) {
            const std::string key = keyOf(job.deck);
            sqlite3_bind_text(st, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const std::string deck = text(st, 0), row = text(st, 1);
                if (deck == job.deck) {
                    found = readAnswerRow(row, job);
                    // one that does not read is a miss, replaced by the fresh answer
                }
            } else if (rc != SQLITE_DONE) {
                damaged(rc);
            }
        }
        sqlite3_finalize(st);
        if (found) {
            found->cached = true;
            used->push_back(keyOf(job.deck));
        }
        return found;
    }

    // Keeps the new answers and marks the ones used, in one transaction; then trims to the limit.
    void keep(const std::vector<std::pair<const NecJob*, const NecAnswer*>>& answers,
              const std::vector<std::string>& used)
    {
        if (!m_db)
            return;
        exec("BEGIN IMMEDIATE");
        const std::int64_t now = std::int64_t(std::time(nullptr));
        sqlite3_stmt* put = nullptr;
        if (prepare("INSERT OR REPLACE INTO answers(key, deck, answer, size, used) VALUES (?1, ?2, ?3, ?4, ?5)",
                    &put)) {
            for (const auto& [job, answer] : answers) {
                const std::string key = keyOf(job->deck), row = answerRow(*answer);
                sqlite3_bind_text(put, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(put, 2, job->deck.c_str(), int(job->deck.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(put, 3, row.c_str(), int(row.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(put, 4, std::int64_t(key.size() + job->deck.size() + row.size()));
                sqlite3_bind_int64(put, 5, now);
                step(put);
                sqlite3_reset(put);
            }
        }
        sqlite3_finalize(put);
        sqlite3_stmt* touch = nullptr;
        if (prepare("UPDATE answers SET used = ?2 WHERE key = ?1", &touch)) {
            for (const std::string& key : used) {
                sqlite3_bind_text(touch, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(touch, 2, now);
                step(touch);
                sqlite3_reset(touch);
            }
        }
        sqlite3_finalize(touch);
        // The oldest answers out until the rest fit.
        exec(("DELETE FROM answers WHERE key IN (SELECT key FROM (SELECT key, SUM(size) OVER (ORDER BY used DESC, "
              "key) AS kept FROM answers) WHERE kept > " +
              std::to_string(m_limit) + ")")
                 .c_str());
        exec("COMMIT");
    }

private:
    static std::string text(sqlite3_stmt* st, int column)
    {
        const unsigned char* t = sqlite3_column_text(st, column);
        return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st, column)))
                 : std::string();
    }

    bool open(bool firstTime)
    {
        const std::size_t slash = m_file.rfind('/');
        if (slash != std::string::npos)
            makeDirs(m_file.substr(0, slash));
        if (sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            close();
            return false;  // no cache: only costs time
        }
        sqlite3_busy_timeout(m_db, 10000);
        const bool ok = exec("PRAGMA journal_mode=WAL") &&
                        exec("CREATE TABLE IF NOT EXISTS answers(key TEXT PRIMARY KEY, deck TEXT NOT NULL, "
                             "answer TEXT NOT NULL, size INTEGER NOT NULL, used INTEGER NOT NULL)") &&
                        exec("PRAGMA quick_check");
        if (!ok && firstTime && m_db) {
            damaged(sqlite3_errcode(m_db));
            return m_db != nullptr;
        }
        return ok;
    }

    void close()
    {
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
    }

    // A file that is no database, or a damaged one: set aside beside it, and a new one begun.
    void damaged(int rc)
    {
        if (rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB)
            return;
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        close();
        const std::string aside = m_file + ".damaged";
        ::rename(m_file.c_str(), aside.c_str());
        ::unlink((m_file + "-wal").c_str());
        ::unlink((m_file + "-shm").c_str());
        if (m_note)
            m_note(say("the NEC-2 answer cache was damaged ({1}); it is set aside as {2} and begun again",
                       {asIs(reason), asIs(aside)}));
        open(false);
    }

    bool prepare(const char* sql, sqlite3_stmt** st)
    {
        const int rc = sqlite3_prepare_v2(m_db, sql, -1, st, nullptr);
        if (rc != SQLITE_OK)
            damaged(sqlite3_errcode(m_db));
        return rc == SQLITE_OK && m_db;
    }

    void step(sqlite3_stmt* st)
    {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            damaged(rc);
    }

    bool exec(const char* sql)
    {
        if (!m_db)
            return false;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            const int rc = sqlite3_errcode(m_db);
            sqlite3_finalize(st);
            damaged(rc);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // quick_check answers "ok" or the damage it found
            const unsigned char* t = sqlite3_column_text(st, 0);
            if (t && std::string(reinterpret_cast<const char*>(t)) != "ok" &&
                std::string(sql).find("quick_check") != std::string::npos)
                rc = SQLITE_CORRUPT;
            if (rc == SQLITE_CORRUPT)
                break;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            damaged(rc == SQLITE_ROW ? SQLITE_CORRUPT : rc);
            return false;
        }
        return true;
    }

public:
    // One cache a file, opened and checked once in the process's life; every runner's calls take
    // turns on it (the connection is opened without SQLite's own mutex).
    static std::shared_ptr<Cache> of(const std::string& file, std::int64_t limit,
                                     const std::function<void(const std::string&)>& note)
    {
        static std::mutex lock;
        static std::map<std::string, std::shared_ptr<Cache>> open;
        const std::lock_guard<std::mutex> hold(lock);
        std::shared_ptr<Cache>& cache = open[file];
        if (!cache)
            cache = std::make_shared<Cache>(file, limit, note);
        return cache;
    }
    // Held around each runner's use, with the limit and the note of that runner.
    std::unique_lock<std::mutex> use(std::int64_t limit, const std::function<void(const std::string&)>& note)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_limit = limit;
        m_note = note;
        return hold;
    }

private:
    std::mutex m_lock;
    std::string m_file;
    std::int64_t m_limit;
    std::function<void(const std::string&)> m_note;
    sqlite3* m_db = nullptr;
};

// One deck through nec2c in a temporary folder, with the time limit; its output text, or why not.
bool runOnce(const NecRunner& r, const std::string& deck, std::string* output, std::string* problem)
{
    const std::string folder = makeRunFolder();
    if (folder.empty()) {
        *problem = say("cannot make a temporary folder: {1}", {asIs(std::strerror(errno))});
        return false;
    }
    const std::string in = folder + "/deck.nec", out = folder + "/deck.out";
    pid_t pid = 0;
    const auto cleanUp = [&] {
        ::unlink(in.c_str());
        ::unlink(out.c_str());
        ::rmdir(folder.c_str());
        dropRunFolder(folder);
        if (pid > 0) {
            const std::lock_guard<std::mutex> lock(foldersLock);
            runningProcesses.erase(pid);
        }
    };
    std::string writeError;
    if (!replaceFile(in, deck, &writeError)) {
        cleanUp();
        *problem = say("cannot write the deck: {1}", {asIs(writeError)});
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
    // nec2c starts with no signal blocked (ours are, for the watcher): Ctrl-C ends it too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    int spawned = 0;
    {
        // Listed as it starts, under the lock the signal watcher takes, so that none escapes it.
        const std::lock_guard<std::mutex> lock(foldersLock);
        spawned = closing ? EINTR : posix_spawnp(&pid, r.program.c_str(), &actions, &attributes, argv, environ);
        if (spawned == 0)
            runningProcesses.insert(pid);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        cleanUp();
        *problem = spawned == ENOENT ? necMissingText(r.program)
                                     : say("cannot start {1}: {2}", {asIs(r.program), asIs(std::strerror(spawned))});
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.timeoutSeconds);
    int status = 0;
    // Woken when the process ends (a pidfd turns readable), at the deadline, or now and then to see
    // a cancel; where the kernel (or an emulator) has no pidfd, every 2 ms.
    const int ended = int(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            if (ended >= 0)
                ::close(ended);
            cleanUp();
            *problem = say("lost nec2c: {1}", {asIs(std::strerror(errno))});
            return false;
        }
        if (r.cancel && *r.cancel) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            if (ended >= 0)
                ::close(ended);
            cleanUp();
            *problem = NecCancelled;
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            if (ended >= 0)
                ::close(ended);
            cleanUp();
            *problem = say("nec2c did not finish within {1} s (--timeout)", {machineText(r.timeoutSeconds, 6)});
            return false;
        }
        if (ended >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd fd{ended, POLLIN, 0};
            ::poll(&fd, 1, int(std::clamp<long long>(left.count() + 1, 1, r.cancel ? 20 : 1000)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (ended >= 0)
        ::close(ended);
    bool ok = false;
    *output = readFile(out, &ok);
    cleanUp();
    if (WIFSIGNALED(status)) {
        *problem = say("nec2c crashed (signal {1})", {std::to_string(WTERMSIG(status))});
        return false;
    }
    if (!ok) {
        *problem = tr("nec2c left no output");
        return false;
    }
    if (WEXITSTATUS(status) != 0) {
        // its reason is in the output; the reader finds it
        *output += "\nERROR: nec2c ended with status " + std::to_string(WEXITSTATUS(status)) + "\n";
    }
    return true;
}

}  // namespace

std::string necProgram()
{
    const char* chosen = std::getenv("LONGWIRE_NEC2C");
    return chosen && *chosen ? std::string(chosen) : std::string("nec2c");
}

bool necFound(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty())
            dir = ".";
        dir += '/';
        dir += program;
        if (::access(dir.c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

std::string necMissingText(const std::string& program)
{
    if (program != "nec2c")
        return say("{1} (LONGWIRE_NEC2C) is no program to run: set LONGWIRE_NEC2C to nec2c's path, or unset it and "
                   "install nec2c with sudo apt install nec2c",
                   {asIs(program)});
    return tr("nec2c is not installed: install it with sudo apt install nec2c");
}

std::string defaultNecCacheFile()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/longwire/nec.sqlite";
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.cache/longwire/nec.sqlite";
    return std::string();
}

void removeTemporaryFoldersOnSignals()
{
    // Once, from the thread that starts the runs, before any of their threads: they inherit the
    // blocked signals, and only the watcher takes them.
    static std::once_flag once;
    std::call_once(once, [] {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : EndingSignals)
            sigaddset(&set, sig);
        ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread(watchForEnd, set).detach();
    });
}

namespace {

// One call of NecRunner::run: its jobs not in the cache, taken by the pool's threads in order, at
// most `parallel` of them at once.
struct Batch {
    const NecRunner* runner = nullptr;
    const std::vector<NecJob>* jobs = nullptr;
    std::vector<NecAnswer>* answers = nullptr;
    std::vector<std::size_t> toRun;  // indices into jobs
    std::size_t next = 0, inFlight = 0, finished = 0, spawned = 0;
    bool failed = false;
    std::string failure;

    bool cancelled() const { return runner->cancel && *runner->cancel; }
    bool hasWork() const { return !failed && next < toRun.size() && inFlight < std::size_t(runner->parallel); }
    bool over() const { return inFlight == 0 && (failed || finished == toRun.size()); }
};

// The program's nec2c processes: one pool of threads, as many as there are cores, made once and
// shared by every runner of every thread. The window models its table, its strip, Suggest and a fit
// together; with threads of their own on every core, they would run several times as many processes
// as the cores can take. A background batch (the window's strip) is taken only while no other has
// work waiting. The threads wait on a condition, and so does each caller.
class Pool {
public:
    static Pool& instance()
    {
        static Pool* pool = new Pool;  // never destroyed: its threads wait for work until the program ends
        return *pool;
    }

    void add(Batch* b)
    {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_batches.push_back(b);
        }
        m_work.notify_all();
    }

    // Waits until the batch is over, telling its progress now and then; then takes it off.
    void finish(Batch* b)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const std::size_t total = b->jobs->size(), cached = total - b->toRun.size();
        while (!b->over()) {
            if (b->cancelled() && !b->failed) {
                b->failed = true;  // no more starts; those under way stop on their own
                if (b->failure.empty())
                    b->failure = NecCancelled;
            }
            if (b->runner->progress) {
                const std::size_t done = cached + b->finished;
                lock.unlock();
                b->runner->progress(done, total);
                lock.lock();
                m_done.wait_for(lock, std::chrono::milliseconds(100));
            } else {
                m_done.wait_for(lock, std::chrono::milliseconds(b->runner->cancel ? 50 : 1000));
            }
        }
        m_batches.erase(std::find(m_batches.begin(), m_batches.end(), b));
        if (b->runner->progress && !b->failed) {
            lock.unlock();
            b->runner->progress(total, total);
        }
    }

    std::size_t threads() const { return m_threads; }

private:
    Pool() : m_threads(std::max(1u, std::thread::hardware_concurrency()))
    {
        for (std::size_t t = 0; t < m_threads; ++t)
            std::thread([this] { work(); }).detach();
    }

    // The batch to take a job from: the first one asked in the foreground, else a background one.
    Batch* pick() const
    {
        for (Batch* b : m_batches)
            if (!b->runner->background && b->hasWork() && !b->cancelled())
                return b;
        for (Batch* b : m_batches)
            if (b->runner->background && b->hasWork() && !b->cancelled())
                return b;
        return nullptr;
    }

    void work()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            Batch* b = nullptr;
            m_work.wait(lock, [&] { return (b = pick()) != nullptr; });
            const std::size_t i = b->toRun[b->next++];
            ++b->inFlight;
            ++b->spawned;
            lock.unlock();
            const NecJob& job = (*b->jobs)[i];
            NecAnswer& answer = (*b->answers)[i];
            std::string output, problem;
            if (runOnce(*b->runner, job.deck, &output, &problem)) {
                const NecResult read = readNecOutput(output, job.frequencies, job.efficiency, job.takeoff);
                answer.impedances = read.impedances;
                answer.efficiency = read.efficiency;
                answer.elevationGain = read.elevationGain;
                answer.outside = read.outside;
                problem = read.problem;
            }
            answer.problem = problem;
            lock.lock();
            if (!problem.empty() && !answer.outside && !b->failed) {
                b->failed = true;
                b->failure = problem;
            }
            --b->inFlight;
            ++b->finished;
            m_done.notify_all();
            m_work.notify_all();  // its slot is free: this batch's next job, or another's
        }
    }

    const std::size_t m_threads;
    std::mutex m_lock;
    std::condition_variable m_work, m_done;
    std::vector<Batch*> m_batches;  // in the order asked
};

}  // namespace

std::size_t necPoolThreads() { return Pool::instance().threads(); }

std::vector<NecAnswer> NecRunner::run(const std::vector<NecJob>& jobs, std::size_t* started) const
{
    std::vector<NecAnswer> answers(jobs.size());
    const std::shared_ptr<Cache> cache = cacheFile.empty() ? nullptr : Cache::of(cacheFile, cacheLimitBytes, note);
    Batch batch;
    batch.runner = this;
    batch.jobs = &jobs;
    batch.answers = &answers;
    std::vector<std::string> used;  // the keys of the answers the cache gave
    {
        // What the cache has is answered at once; the rest is run.
        std::unique_lock<std::mutex> hold;
        if (cache)
            hold = cache->use(cacheLimitBytes, note);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            std::optional<NecAnswer> kept = cache ? cache->find(jobs[i], &used) : std::nullopt;
            if (kept)
                answers[i] = *kept;
            else
                batch.toRun.push_back(i);
        }
        if (batch.toRun.empty() && cache)
            cache->keep({}, used);  // the answers used are marked so
    }
    if (!batch.toRun.empty()) {
        Pool& pool = Pool::instance();
        pool.add(&batch);
        pool.finish(&batch);
        // Jobs not started after a failure answer with it; good answers, and what NEC-2 cannot model,
        // are kept.
        std::vector<std::pair<const NecJob*, const NecAnswer*>> fresh;
        for (std::size_t i : batch.toRun) {
            NecAnswer& a = answers[i];
            if (a.problem.empty() && a.impedances.empty() && !a.outside)
                a.problem = batch.failure;
            else if (a.problem.empty() || a.outside)
                fresh.emplace_back(&jobs[i], &a);
        }
        if (cache) {
            const std::unique_lock<std::mutex> hold = cache->use(cacheLimitBytes, note);
            cache->keep(fresh, used);
        }
    }
    if (started)
        *started = batch.spawned;
    return answers;
}
