#include "DaySave.h"

#include "AtomicFile.h"
#include "FolderLock.h"
#include "LogWriter.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the day's section in the log is still, byte for byte, the one the caller's rows came
// from. A section that has since vanished counts as changed too.
bool StillAsRead(const CLogDayVersion& base, const CLogWriter& writer)
{
    const bool hasSection = !writer.OldSection().empty();
    // After a failed read the caller showed no rows of the day, so only a log that still has no
    // section for it can take the caller's rows without losing any.
    if (base.kind != CLogDayVersion::Kind::Section)
        return !hasSection;
    return hasSection && writer.OldSection() == base.section;
}

} // namespace

CLogSaveOutcome LogSaveDay(const CString& path, const CString& key, const CLogDay& day, const CLogDayVersion* seen,
                           CLogDayVersion* written, LogEmptyDay emptyDay)
{
    CLogWriter writer;
    writer.SetPath(path);
    const bool hadSection = writer.CopyUntilDay(key);
    if (writer.Failed())
        return {LogSaveResult::Failed, writer.Problem()};
    // The comparison uses the old section that CopyUntilDay has just read, so it has to come after
    // that call and before WriteDay. A null seen skips it and overwrites whatever the log has for
    // the day.
    if (seen && !StillAsRead(*seen, writer)) {
        writer.Abandon();
        return {LogSaveResult::Changed};
    }
    if (!hadSection && day.IsEmpty() && emptyDay == LogEmptyDay::Skip) {
        // A day only looked at: nothing to keep, and no empty day to drag the average down.
        writer.Abandon();
        return {LogSaveResult::NothingToSave};
    }
    writer.WriteDay(key, day);
    if (!writer.Commit())
        return {LogSaveResult::Failed, writer.Problem()};
    // Handing back the section just written lets the caller pass it as seen in its next save,
    // which would otherwise be refused as Changed because of this one.
    if (written)
        *written = CLogDayVersion::Of(writer.NewSection());
    return {LogSaveResult::Saved};
}

namespace {

constexpr std::string_view kUnsavedInfix = " (niet opgeslagen ";

std::string StemOf(const std::string& name)
{
    return name.ends_with(".log") ? name.substr(0, name.size() - 4) : name;
}

// A write may take only part of the bytes, so the rest is offered again until none is left. A
// write of 0 bytes sets no errno, hence EIO, so that the caller has a reason to report.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

CFileResult LogSaveUnsavedDay(const CString& logPath, const CString& key, const CLogDay& day, const CTime& at,
                              CString& written)
{
    const std::string target = FileFollowLinks(logPath.Str());
    const std::string directory = FileDirectoryOf(target);
    std::string bytes;
    for (const CString& line : LogDayLines(key, day))
        bytes += line.Str();

    // Written in full under a passing name first, then given its name by a link, which never
    // replaces a file: no half file ever carries the name, and no other file is lost. The
    // passing name has the form of a save's temporary file, which a save of another copy of the
    // program removes as dead while it holds the folder's lock: so this holds the lock too. Where
    // it cannot be had the rows are kept all the same, as nothing else would keep them.
    CFolderLock lock;
    (void)lock.Acquire(directory, FileBaseNameOf(target));
    std::string passing;
    const int fd = FileMakeTempBeside(target, passing);
    if (fd < 0)
        return {FileProblem::NotWritten, errno};
    struct stat log {};
    const mode_t mode = ::stat(target.c_str(), &log) == 0 ? log.st_mode & 0666 : 0600;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        ok = false;
        for (int later = 0; later < 60 && !ok; ++later) {
            const std::string name = directory + "/" + StemOf(FileBaseNameOf(target)) + std::string(kUnsavedInfix) +
                                     (at + CTimeSpan(later)).Format("%Y-%m-%d %H%M%S").Str() + ").log";
            if (::link(passing.c_str(), name.c_str()) == 0) {
                ok = true;
                written = CString(name);
            } else if (errno != EEXIST) {
                break;
            }
        }
        error = errno;
    }
    ::unlink(passing.c_str());
    if (!ok)
        return {FileProblem::NotWritten, error};
    if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

std::vector<CString> LogUnsavedDays(const CString& logPath)
{
    const std::string target = FileFollowLinks(logPath.Str());
    const std::string directory = FileDirectoryOf(target);
    const std::string prefix = StemOf(FileBaseNameOf(target)) + std::string(kUnsavedInfix);
    std::vector<std::string> names;
    if (DIR* entries = ::opendir(directory.c_str())) {
        while (const dirent* entry = ::readdir(entries)) {
            const std::string_view name = entry->d_name;
            // <prefix>YYYY-MM-DD HHMMSS).log
            if (name.size() != prefix.size() + 17 + 5 || !name.starts_with(prefix) || !name.ends_with(").log"))
                continue;
            const std::string_view stamp = name.substr(prefix.size(), 17);
            const bool digits = std::all_of(stamp.begin(), stamp.end(), [i = 0](char c) mutable {
                const int at = i++;
                return at == 4 || at == 7 ? c == '-' : at == 10 ? c == ' ' : c >= '0' && c <= '9';
            });
            // Offered for merging as a conflict copy is: only a regular file of the folder
            // itself, never a link that another device could have put there under this name.
            struct stat st {};
            if (digits && ::fstatat(::dirfd(entries), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode))
                names.emplace_back(name);
        }
        ::closedir(entries);
    }
    std::sort(names.begin(), names.end());
    std::vector<CString> paths;
    for (const std::string& name : names)
        paths.emplace_back(directory + "/" + name);
    return paths;
}
