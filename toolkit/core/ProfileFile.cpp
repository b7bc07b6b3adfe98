#include "ProfileFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file a path finally names: links in its last component are followed, also to a file that
// does not exist yet, so that a settings file kept elsewhere through a link stays there.
std::string FollowLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return path;
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/') {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos)
                next.insert(0, path, 0, slash + 1);
        }
        path = std::move(next);
    }
    return path;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new hidden file beside the target, ".<name>.profile-XXXXXX.tmp". Made with 0666 so that the
// system takes the umask off, as it does for any new file of the user's.
int MakeTempBeside(const std::string& target, std::string& name)
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string letters(6, ' ');
        for (char& c : letters)
            c = kLetters[random() % kLetters.size()];
        name = DirectoryOf(target) + "/." + BaseNameOf(target) + ".profile-" + letters + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file the old one's owner and group. Only root may give a file away: a file of
// another user's that this one may write must not become this user's, so that is a failure.
// A group that cannot be kept is let go.
bool KeepOwner(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid != old.st_uid)
        return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) == 0;
    if (now.st_gid != old.st_gid)
        (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return true;
}

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else {
            if (n == 0)
                errno = EIO;
            return false;
        }
    }
    return true;
}

} // namespace

bool AfxReadProfileFile(const CString& path, std::string& bytes)
{
    bytes.clear();
    // Not blocking: a named pipe in the file's place must not hold the program up.
    const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (st.st_size > kProfileFileMaxBytes)
        error = EFBIG;
    char buffer[16384];
    while (error == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else if (bytes.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kProfileFileMaxBytes))
            error = EFBIG; // it grew while read
        else
            bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error != 0) {
        bytes.clear();
        errno = error;
        return false;
    }
    return true;
}

bool AfxReplaceProfileFile(const CString& path, std::string_view bytes)
{
    const std::string target = FollowLinks(path.Str());
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT)
        return false;
    if (existed && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // The folder may let this user replace a file the user was not let write.
    if (existed && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    std::string name;
    const int out = MakeTempBeside(target, name);
    if (out < 0)
        return false;
    // The owner first: a change of owner clears the set-id bits that fchmod then sets.
    bool ok = (!existed || (KeepOwner(out, old) && ::fchmod(out, old.st_mode & 07777) == 0)) && WriteAll(out, bytes) &&
              ::fsync(out) == 0;
    int error = errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(name.c_str(), target.c_str()) == 0) {
        // Once renamed the file is in place; the folder's sync makes the rename last.
        if (const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    if (ok)
        error = errno;
    ::unlink(name.c_str());
    errno = error;
    return false;
}
