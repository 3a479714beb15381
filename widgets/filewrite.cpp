#include "filewrite.h"

#include <cerrno>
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
    std::string temp = dir + "." + name + ".XXXXXX";
    std::vector<char> templ(temp.begin(), temp.end());
    templ.push_back('\0');
    const int fd = ::mkstemp(templ.data());
    if (fd < 0) {
        *error = reason(errno);
        return false;
    }
    temp = templ.data();
    bool open = true;
    // The reason is taken before anything here can change errno.
    const auto fail = [&](std::string why) {
        if (open)
            ::close(fd);
        ::unlink(temp.c_str());
        *error = std::move(why);
        return false;
    };
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0)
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
