#include "LogMerge.h"

#include "AtomicFile.h"
#include "FolderLock.h"
#include "LogDay.h"
#include "LogFormat.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

struct CLine {
    std::size_t begin = 0; // of its text
    std::size_t end = 0;   // of its text, before the line end
    std::size_t next = 0;  // after its line end
};

// The lines as the reader splits them: at LF, with a CR right before it part of the line end.
std::vector<CLine> LinesOf(std::string_view bytes)
{
    std::vector<CLine> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        CLine line;
        line.begin = at;
        if (lf == std::string_view::npos) {
            line.end = line.next = bytes.size();
        } else {
            line.end = lf > at && bytes[lf - 1] == '\r' ? lf - 1 : lf;
            line.next = lf + 1;
        }
        lines.push_back(line);
        at = line.next;
    }
    return lines;
}

struct CDate {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const CDate&) const = default;
};

bool DateOfKey(std::string_view key, CDate& date)
{
    const auto digits = [&](std::size_t from, std::size_t count, int& value) {
        value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (key[i] < '0' || key[i] > '9')
                return false;
            value = value * 10 + (key[i] - '0');
        }
        return true;
    };
    if (key.size() != 10 || key[2] != '/' || key[5] != '/' || !digits(0, 2, date.month) || !digits(3, 2, date.day) ||
        !digits(6, 4, date.year))
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= kDays[date.month - 1] + (date.month == 2 && leap);
}

// A day's section: where it stands, its rows, and its lines that are neither total nor entry.
struct CSection {
    std::string key;
    std::size_t begin = 0, end = 0; // bytes of the whole section, header to the next header
    CLogDay day;
    std::vector<std::string> others; // with their line ends, as they stand
};

std::string_view TextOf(std::string_view bytes, const CLine& line)
{
    return bytes.substr(line.begin, line.end - line.begin);
}

// The first section of each day, as the main window reads a day.
std::vector<CSection> SectionsOf(std::string_view bytes)
{
    const std::vector<CLine> lines = LinesOf(bytes);
    std::vector<CSection> sections;
    std::set<std::string> seen;
    CSection* current = nullptr;
    bool first = false;
    for (const CLine& line : lines) {
        // A line longer than the reader holds is never a header, a total or an entry.
        const bool cut = line.end - line.begin > kLogHeldLineBytes;
        const std::string_view text = cut ? std::string_view() : TextOf(bytes, line);
        if (!cut && LogEndsSection(text)) {
            if (current)
                current->end = line.begin;
            current = nullptr;
            std::string key = AfxWithout(AfxTrim(text), "[]");
            if (seen.insert(key).second) {
                sections.push_back({std::move(key), line.begin, bytes.size(), {}, {}});
                current = &sections.back();
                first = true;
            }
            continue;
        }
        if (!current)
            continue;
        switch (LogClassify(text, first)) {
        case LogSectionLine::Total:
            break;
        case LogSectionLine::Entry: {
            CLogRow row;
            LogRowOfEntry(text, row);
            current->day.rows.push_back(std::move(row));
            break;
        }
        case LogSectionLine::Other:
            current->others.emplace_back(bytes.substr(line.begin, line.next - line.begin));
            break;
        }
        first = false;
    }
    if (current)
        current->end = bytes.size();
    return sections;
}

// How a row is told apart: its description in UTF-8 and its points as shown.
std::string IdentityOf(const CLogRow& row)
{
    CString points;
    points.Format("%.2f", row.points);
    return AfxToUtf8(row.description.View()) + "\t" + points.Str();
}

bool HasHighBytes(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

enum class Encoding { Unknown, Utf8, Windows1252 };

// A description of the copy in the log's encoding; as it is where the log has none yet or the
// character has no place in it (the screen reads each description by itself).
CString InEncoding(const CString& description, Encoding encoding)
{
    const std::string_view bytes = description.View();
    if (encoding == Encoding::Utf8)
        return CString(AfxToUtf8(bytes));
    std::string converted;
    if (encoding == Encoding::Windows1252 && AfxIsUtf8(bytes) && AfxToWindows1252(bytes, converted))
        return CString(converted);
    return description;
}

void AppendLines(std::string& out, const std::vector<CString>& lines)
{
    for (const CString& line : lines)
        out += line.View();
}

} // namespace

CLogMerge LogMergeBytes(std::string_view log, std::string_view copy)
{
    const Encoding encoding = !HasHighBytes(log) ? Encoding::Unknown
                              : AfxIsUtf8(log)   ? Encoding::Utf8
                                                 : Encoding::Windows1252;
    const std::vector<CSection> mine = SectionsOf(log);
    std::map<std::string, const CSection*> byKey;
    for (const CSection& section : mine)
        byKey.emplace(section.key, &section);

    CLogMerge merge;
    std::map<std::size_t, CLogDay> grown; // the log's sections (by where they start) that get rows
    std::vector<std::tuple<CDate, std::string, CLogDay>> added;
    for (const CSection& theirs : SectionsOf(copy)) {
        CDate date;
        if (!DateOfKey(theirs.key, date))
            continue;
        const auto found = byKey.find(theirs.key);
        if (found == byKey.end()) {
            if (theirs.day.IsEmpty())
                continue;
            CLogDay day;
            for (const CLogRow& row : theirs.day.rows)
                day.rows.push_back({InEncoding(row.description, encoding), row.points});
            merge.days.push_back({date.year, date.month, date.day, true, static_cast<int>(day.rows.size())});
            added.emplace_back(date, theirs.key, std::move(day));
            continue;
        }
        std::multiset<std::string> held;
        for (const CLogRow& row : found->second->day.rows)
            held.insert(IdentityOf(row));
        CLogDay day = found->second->day;
        int taken = 0;
        for (const CLogRow& row : theirs.day.rows) {
            if (const auto same = held.find(IdentityOf(row)); same != held.end()) {
                held.erase(same);
                continue;
            }
            day.rows.push_back({InEncoding(row.description, encoding), row.points});
            ++taken;
        }
        if (taken > 0) {
            merge.days.push_back({date.year, date.month, date.day, false, taken});
            grown.emplace(found->second->begin, std::move(day));
        }
    }
    if (!merge.Changed()) {
        merge.bytes = log;
        return merge;
    }
    std::sort(merge.days.begin(), merge.days.end(), [](const CLogMergedDay& a, const CLogMergedDay& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    std::sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });

    std::string& out = merge.bytes;
    out.reserve(log.size() + copy.size());
    std::size_t at = 0;
    for (const CSection& section : mine) {
        const auto day = grown.find(section.begin);
        if (day == grown.end())
            continue;
        out.append(log.substr(at, section.begin - at));
        // As the writer replaces a section: header, total and entries new, other lines after them.
        AppendLines(out, LogDayLines(CString(section.key), day->second));
        for (const std::string& other : section.others)
            out += other;
        at = section.end;
    }
    out.append(log.substr(at));
    for (const auto& [date, key, day] : added) {
        if (!out.empty() && out.back() != '\n')
            out += kLogLineEnd;
        AppendLines(out, LogDayLines(CString(key), day));
    }
    return merge;
}

bool LogIsSameFile(const CString& a, const CString& b)
{
    struct stat sa {
    }, sb{};
    return ::stat(a.GetString(), &sa) == 0 && ::stat(b.GetString(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

CFileResult LogMergeFile(const CString& logPath, const CString& copyPath, CLogMerge& merge)
{
    merge = {};
    std::string copy;
    if (!FileReadWhole(copyPath, copy))
        return {FileProblem::NotRead, errno, copyPath};

    const std::string target = FileFollowLinks(logPath.Str());
    CFolderLock lock;
    if (const CFileResult locked = lock.Acquire(FileDirectoryOf(target), FileBaseNameOf(target)); locked.Failed())
        return locked;
    // Read again under the lock: another copy of the program may have saved a day meanwhile.
    std::string log;
    if (!FileReadWhole(CString(target), log) && errno != ENOENT)
        return {FileProblem::LogUnreadable, errno};
    merge = LogMergeBytes(log, copy);
    if (!merge.Changed())
        return {};
    if (const CFileResult written = FileReplace(CString(target), merge.bytes); written.Failed()) {
        merge.days.clear();
        return written;
    }
    return {};
}
