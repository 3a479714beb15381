#include "filewrite.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string reason(int error) { return std::strerror(error); }

}  // namespace

bool writeAll(int fd, std::string_view bytes, std::string* error)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = reason(errno);
            return false;
        }
        if (n == 0) {  // no progress and no reason: do not loop for ever
            *error = reason(EIO);
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

bool replaceFile(const std::string& path, std::string_view bytes, std::string* error)
{
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A new file is created with 0666 and the umask takes off what it takes off, as for any program;
    // the umask is never read (changing it to read it would race with other threads' files). The
    // name is made here rather than by mkstemp, which creates with 0600.
    std::string temp;
    int fd = -1;
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%x%04x%x", unsigned(::getpid()), counter.fetch_add(1) & 0xffffu,
                      random());
        temp = dir;
        temp += '.';
        temp += name;
        temp += suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            *error = reason(errno);
            return false;
        }
    }
    if (fd < 0) {
        *error = reason(EEXIST);
        return false;
    }
    bool open = true;
    // The reason is taken before anything here can change errno.
    const auto fail = [&](std::string why) {
        if (open)
            ::close(fd);
        ::unlink(temp.c_str());
        *error = std::move(why);
        return false;
    };
    // A replaced file keeps its own permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(reason(errno));
    std::string writeError;
    if (!writeAll(fd, bytes, &writeError))
        return fail(writeError);
    // On the disk before it takes the old file's name, so that a crash cannot leave an empty file
    // in its place; some file systems report a full disk only here or at close.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(reason(errno));
    open = false;
    if (::close(fd) != 0)
        return fail(reason(errno));
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(reason(errno));
    return true;
}
