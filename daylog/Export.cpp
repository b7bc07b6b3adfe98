/*
 * Refuses, reads, builds, then writes: the target is compared with the files to keep before the
 * log is opened, and the whole CSV stands in memory before a byte of it goes out. A refused target
 * or an unreadable log therefore leaves the target as it was. Standard output is checked by its
 * open descriptor, a named target by its path.
 */
#include "Export.h"

#include "AtomicFile.h"
#include "LogDays.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

// The path a file that is not there yet would have: links in its last part and in its folders
// followed, "." and ".." gone.
std::string PlaceOf(const CString& path)
{
    const std::string followed = FileFollowLinks(path.Str());
    std::error_code ec;
    const std::filesystem::path place = std::filesystem::weakly_canonical(followed, ec);
    return ec ? followed : place.string();
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

CFileResult OverDataFile(const CString& file)
{
    return {FileProblem::ExportOverDataFile, 0, file};
}

} // namespace

CFileResult ExportTargetIn(const CString& target, const std::vector<CString>& files)
{
    struct stat info {};
    // Whether the target exists picks the comparison for the whole loop. A free name is compared
    // by place, since a data file not made yet could still belong there.
    const bool exists = ::stat(target.GetString(), &info) == 0;
    const std::string place = exists ? std::string() : PlaceOf(target);
    for (const CString& file : files) {
        struct stat other {};
        if (exists ? ::stat(file.GetString(), &other) == 0 && SameFile(info, other) : PlaceOf(file) == place)
            return OverDataFile(file);
    }
    return {};
}

CFileResult ExportCsv(const CString& logPath, const CString& target, FILE* out, const std::vector<CString>& keep,
                      bool* missing)
{
    if (missing)
        *missing = false;
    if (target == "-") {
        // "--export-csv - >>minvaro.log" would add the CSV to the log.
        struct stat info {};
        // A redirection leaves no path to look at, only the open file; a pipe or terminal is no
        // regular file and passes.
        if (::fstat(::fileno(out), &info) == 0 && S_ISREG(info.st_mode))
            for (const CString& file : keep) {
                struct stat other {};
                if (::stat(file.GetString(), &other) == 0 && SameFile(info, other))
                    return OverDataFile(file);
            }
    } else if (CFileResult refused = ExportTargetIn(target, keep); refused.Failed()) {
        return refused;
    }
    std::vector<CLogDatedDay> days;
    if (CFileResult read = LogReadAllDays(logPath, days, missing); read.Failed())
        return read;
    const std::string csv = ExportCsvOf(days);
    if (target == "-") {
        // The flush counts as part of the write: buffered bytes may meet a full disk only there.
        if (std::fwrite(csv.data(), 1, csv.size(), out) != csv.size() || std::fflush(out) != 0)
            return {FileProblem::NotWritten, errno};
        return {};
    }
    return FileReplace(target, csv);
}
