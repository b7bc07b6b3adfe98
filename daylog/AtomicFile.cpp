#include "AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kTempInfix = ".minvaro-save-";
constexpr std::string_view kTempSuffix = ".tmp";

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

std::string FileDirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileBaseNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int FileMakeTempBeside(const std::string& target, std::string& name)
{
    name = FileDirectoryOf(target) + "/." + FileBaseNameOf(target) + std::string(kTempInfix) + "XXXXXX" +
           std::string(kTempSuffix);
    return ::mkostemps(name.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
}

bool FileIsTempOf(std::string_view name, std::string_view base)
{
    const std::size_t prefix = 1 + base.size() + kTempInfix.size();
    if (name.size() != prefix + 6 + kTempSuffix.size() || name[0] != '.' || name.substr(1, base.size()) != base ||
        name.substr(1 + base.size(), kTempInfix.size()) != kTempInfix || !name.ends_with(kTempSuffix))
        return false;
    for (const char c : name.substr(prefix, 6))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

unsigned FileUmask()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

std::string FileFollowLinks(std::string path)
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
            const auto slash = path.rfind('/');
            if (slash != std::string::npos)
                next.insert(0, path, 0, slash + 1);
        }
        path = std::move(next);
    }
    return path;
}

bool FileKeepOwner(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid != old.st_uid) // both at once where the group can be kept too, else the owner alone
        return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) == 0;
    if (now.st_gid != old.st_gid)
        (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return true;
}

namespace {

// A device or a named pipe: written into, as a shell's redirection would, since it cannot be
// renamed over. The writes are checked; there is nothing to sync.
bool WriteInto(const char* path, std::string_view bytes)
{
    const int out = ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0)
        return false;
    const bool ok = WriteAll(out, bytes);
    const int error = errno;
    if (::close(out) != 0 && ok)
        return false;
    errno = error;
    return ok;
}

} // namespace

CFileResult FileReplace(const CString& path, std::string_view bytes)
{
    const auto notWritten = [](int error) { return CFileResult{FileProblem::NotWritten, error}; };
    struct stat old {};
    // Asked of the path as given, so that the system follows the links: /dev/stdout's leads to a
    // pipe that no readlink could name.
    if (::stat(path.GetString(), &old) == 0 && !S_ISREG(old.st_mode)) {
        if (S_ISDIR(old.st_mode))
            return notWritten(EISDIR);
        return WriteInto(path.GetString(), bytes) ? CFileResult{} : notWritten(errno);
    }
    const std::string target = FileFollowLinks(path.Str());
    const std::string directory = FileDirectoryOf(target);
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && ::access(target.c_str(), W_OK) != 0)
        return notWritten(errno);
    if (existed && !S_ISREG(old.st_mode))
        return notWritten(EISDIR);
    std::string name;
    const int out = FileMakeTempBeside(target, name);
    if (out < 0)
        return notWritten(errno);
    const mode_t mode = existed ? old.st_mode & 07777 : 0666 & ~static_cast<mode_t>(FileUmask());
    // The owner first: a change of owner clears the set-id bits that fchmod then sets.
    bool ok =
        (!existed || FileKeepOwner(out, old)) && ::fchmod(out, mode) == 0 && WriteAll(out, bytes) && ::fsync(out) == 0;
    int error = errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(name.c_str(), target.c_str()) == 0) {
        // As for the log: once renamed, the file is in place whatever the folder's sync says.
        if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return {};
    }
    const int failure = ok ? errno : error;
    ::unlink(name.c_str());
    return notWritten(failure);
}
