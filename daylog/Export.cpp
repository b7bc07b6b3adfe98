#include "Export.h"

#include "AtomicFile.h"
#include "LogDays.h"

#include <cerrno>
#include <cstring>

int LogExportCsv(const CString& logPath, const CString& target, FILE* out, std::string& error)
{
    std::vector<CLogDay> days;
    if (!LogReadAllDays(logPath, days)) {
        error = "cannot read the day log " + logPath.Str();
        return 1;
    }
    const std::string csv = LogDaysToCsv(days);
    if (target == "-") {
        if (std::fwrite(csv.data(), 1, csv.size(), out) != csv.size() || std::fflush(out) != 0) {
            error = std::string("cannot write to standard output: ") + std::strerror(errno);
            return 1;
        }
        return 0;
    }
    if (!LogReplaceFile(target, csv)) {
        error = "cannot write " + target.Str() + ": " + std::strerror(errno);
        return 1;
    }
    return 0;
}
