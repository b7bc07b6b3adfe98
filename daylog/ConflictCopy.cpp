#include "ConflictCopy.h"

#include "AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether text has the shape of pattern, where '9' stands for a digit and 'X' for an upper-case
// letter or a digit; any other byte of the pattern stands for itself.
bool Fits(std::string_view text, std::string_view pattern)
{
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        if (pattern[i] == '9' ? !digit : pattern[i] == 'X' ? !(digit || (c >= 'A' && c <= 'Z')) : c != pattern[i])
            return false;
    }
    return true;
}

int Number(std::string_view digits)
{
    int n = 0;
    for (const char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// A date and a time of day as the tools write them, the digits already checked.
bool Plausible(std::string_view year, std::string_view month, std::string_view day, std::string_view time = {})
{
    const int m = Number(month), d = Number(day);
    if (Number(year) < 1970 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    return time.empty() ||
           (Number(time.substr(0, 2)) < 24 && Number(time.substr(2, 2)) < 60 && Number(time.substr(4, 2)) < 61);
}

} // namespace

bool FileIsConflictCopyOf(std::string_view name, std::string_view dataName)
{
    const std::size_t dot = dataName.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    const std::string_view stem = dataName.substr(0, dot);
    const std::string_view ext = dataName.substr(dot); // with its dot
    if (!name.starts_with(stem) || !name.ends_with(ext) || name.size() <= dataName.size())
        return false;
    // What the tool put between the data file's stem and its extension.
    const std::string_view mark = name.substr(stem.size(), name.size() - stem.size() - ext.size());
    if (Fits(mark, ".sync-conflict-99999999-999999-XXXXXXX"))
        return Plausible(mark.substr(15, 4), mark.substr(19, 2), mark.substr(21, 2), mark.substr(24, 6));
    if (Fits(mark, "_conflict-99999999-999999"))
        return Plausible(mark.substr(10, 4), mark.substr(14, 2), mark.substr(16, 2), mark.substr(19, 6));
    if (Fits(mark, " (conflicted copy 9999-99-99 999999)"))
        return Plausible(mark.substr(18, 4), mark.substr(23, 2), mark.substr(26, 2), mark.substr(29, 6));
    // Dropbox: " (WHO conflicted copy YYYY-MM-DD)", WHO being the computer's or the user's name.
    constexpr std::string_view tail = " conflicted copy 9999-99-99)";
    if (mark.size() > 2 + tail.size() && mark.starts_with(" (") && Fits(mark.substr(mark.size() - tail.size()), tail)) {
        const std::string_view who = mark.substr(2, mark.size() - 2 - tail.size());
        const std::string_view date = mark.substr(mark.size() - 11, 10);
        const bool control = std::any_of(who.begin(), who.end(), [](char c) { return c >= 0 && c < ' '; });
        return !control && who.find_first_of("()/") == std::string_view::npos &&
               Plausible(date.substr(0, 4), date.substr(5, 2), date.substr(8, 2));
    }
    return false;
}

std::vector<CConflictCopy> FileConflictCopies(const std::string& folder, const std::vector<std::string>& dataNames)
{
    std::vector<CConflictCopy> copies;
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return copies;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        for (const std::string& dataName : dataNames) {
            if (!FileIsConflictCopyOf(name, dataName))
                continue;
            struct stat st {};
            if (::fstatat(::dirfd(entries), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                copies.push_back({folder + "/" + std::string(name), dataName});
            break;
        }
    }
    ::closedir(entries);
    std::sort(copies.begin(), copies.end(),
              [](const CConflictCopy& a, const CConflictCopy& b) { return a.path < b.path; });
    return copies;
}

int FileOpenCopy(const std::string& path, struct stat& opened)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0)
        return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A link put in its place since: no regular file either.
        if (errno == ELOOP)
            errno = EINVAL;
        return -1;
    }
    opened = {};
    // Back to blocking reads once it is known to be a file.
    const int error = ::fstat(fd, &opened) != 0      ? errno
                      : !S_ISREG(opened.st_mode)     ? EINVAL
                      : ::fcntl(fd, F_SETFL, 0) != 0 ? errno
                                                     : 0;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

namespace {

std::string Candidate(const std::string& path, int n)
{
    std::string name = path;
    name += kMergedSuffix;
    if (n != 1)
        name += '-' + std::to_string(n);
    return name;
}

// A rename that never replaces a file: the kernel's own where the file system has it, else a
// link and an unlink, else (a file system without links) a look first.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0 || errno == ENOENT;
    if (errno == EEXIST)
        return false;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

std::function<void(const std::string&)>& FileMarkMergedSeam()
{
    static std::function<void(const std::string&)> seam;
    return seam;
}

std::string FileMarkMerged(const std::string& path, const struct stat* opened)
{
    if (const auto& seam = FileMarkMergedSeam())
        seam(path);
    if (opened) {
        // The name may have been given to something else since the copy was read; that is left
        // where it is.
        struct stat now {};
        if (::lstat(path.c_str(), &now) != 0)
            return {};
        if (!S_ISREG(now.st_mode) || now.st_dev != opened->st_dev || now.st_ino != opened->st_ino) {
            errno = EINVAL;
            return {};
        }
    }
    for (int n = 1; n < 1000; ++n) {
        const std::string name = Candidate(path, n);
        if (!RenameNoReplace(path, name)) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        // The new name must last as the merged file does, or a crash could offer the copy again.
        if (const int dir = ::open(FileDirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            (void)::fsync(dir);
            ::close(dir);
        }
        return name;
    }
    errno = EEXIST;
    return {};
}
