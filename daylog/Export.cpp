#include "Export.h"

#include "AtomicFile.h"
#include "LogDays.h"

#include <cerrno>
#include <cstring>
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

std::string Refusal(const std::string& what, const CString& file)
{
    return "cannot export to " + what + ": it is one of the data folder's files" +
           (file.Str() == what ? std::string() : " (" + file.Str() + ")") + "; nothing was written";
}

} // namespace

const CString* ExportTargetIn(const CString& target, const std::vector<CString>& files)
{
    struct stat info {};
    const bool exists = ::stat(target.GetString(), &info) == 0;
    const std::string place = exists ? std::string() : PlaceOf(target);
    for (const CString& file : files) {
        struct stat other {};
        if (exists ? ::stat(file.GetString(), &other) == 0 && SameFile(info, other) : PlaceOf(file) == place)
            return &file;
    }
    return nullptr;
}

int ExportCsv(const CString& logPath, const CString& target, FILE* out, std::string& message,
              const std::vector<CString>& keep)
{
    message.clear();
    if (target == "-") {
        // "--export-csv - >>minvaro.log" would add the CSV to the log.
        struct stat info {};
        if (::fstat(::fileno(out), &info) == 0 && S_ISREG(info.st_mode))
            for (const CString& file : keep) {
                struct stat other {};
                if (::stat(file.GetString(), &other) == 0 && SameFile(info, other)) {
                    message = Refusal("standard output", file);
                    return 1;
                }
            }
    } else if (const CString* file = ExportTargetIn(target, keep)) {
        message = Refusal(target.Str(), *file);
        return 1;
    }
    std::vector<CLogDatedDay> days;
    bool missing = false;
    if (!LogReadAllDays(logPath, days, &missing)) {
        message = "cannot read the day log " + logPath.Str();
        return 1;
    }
    // Exported all the same, as an empty log; but a mistyped folder should not pass unnoticed.
    const std::string note =
        missing ? "there is no day log in " + FileDirectoryOf(logPath.Str()) + "/; the CSV holds no days" : "";
    const std::string csv = ExportCsvOf(days);
    if (target == "-") {
        if (std::fwrite(csv.data(), 1, csv.size(), out) != csv.size() || std::fflush(out) != 0) {
            message = std::string("cannot write to standard output: ") + std::strerror(errno);
            return 1;
        }
    } else if (!FileReplace(target, csv)) {
        message = "cannot write " + target.Str() + ": " + std::strerror(errno);
        return 1;
    }
    message = note;
    return 0;
}
