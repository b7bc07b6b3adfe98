#include "LogMerge.h"

#include "AtomicFile.h"
#include "DayMerge.h"
#include "FolderLock.h"
#include "LogDay.h"
#include "LogFormat.h"
#include "LogWriter.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <unordered_map>

namespace {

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

// Every day a key can name (years 0 to 9999) has a place in a table of bits, so that telling a
// day's first section from a later one costs the same however many sections a file holds.
constexpr int kDaySlots = 10000 * 12 * 31;

int SlotOf(const CDate& date)
{
    return (date.year * 12 + date.month - 1) * 31 + date.day - 1;
}

class CDaysSeen {
public:
    CDaysSeen() : m_bits(kDaySlots) {}
    bool Has(int slot) const { return m_bits[static_cast<std::size_t>(slot)]; }
    // True the first time.
    bool Add(int slot)
    {
        if (Has(slot))
            return false;
        m_bits[static_cast<std::size_t>(slot)] = true;
        return true;
    }

private:
    std::vector<bool> m_bits;
};

// A line that starts the first section of a day.
struct CSectionStart {
    int slot = -1;
    CDate date;
    std::string key;
};

bool FirstSectionOf(const CLogLine& line, CDaysSeen& seen, CSectionStart& start)
{
    std::string key;
    CDate date;
    if (!LogHeaderKey(line, key) || !DateOfKey(key, date))
        return false;
    const int slot = SlotOf(date);
    if (!seen.Add(slot))
        return false;
    start = {slot, date, std::move(key)};
    return true;
}

enum class Encoding { Unknown, Utf8, Windows1252 };

// What a file's bytes are written in, told from its bytes handed over piece by piece as
// AfxIsUtf8 tells it of the whole: plain ASCII has no encoding yet, valid UTF-8 is UTF-8,
// anything else Windows-1252.
class CEncodingWatch {
public:
    void Add(std::string_view bytes)
    {
        for (std::size_t i = 0; i < bytes.size() && !m_broken; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (m_need == 0) {
                if (c < 0x80)
                    continue;
                m_high = true;
                m_length = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
                m_need = m_length;
                m_codePoint = c & (m_length == 1 ? 0x1F : m_length == 2 ? 0x0F : 0x07);
                m_broken = m_length == 0;
                continue;
            }
            if ((c & 0xC0) != 0x80) {
                m_broken = true;
                continue;
            }
            m_codePoint = (m_codePoint << 6) | (c & 0x3F);
            if (--m_need == 0)
                // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
                m_broken = (m_length == 2 && m_codePoint < 0x800) ||
                           (m_length == 3 && (m_codePoint < 0x10000 || m_codePoint > 0x10FFFF)) ||
                           (m_codePoint >= 0xD800 && m_codePoint <= 0xDFFF);
        }
    }
    Encoding Result() const
    {
        return !m_high ? Encoding::Unknown : m_broken || m_need > 0 ? Encoding::Windows1252 : Encoding::Utf8;
    }

private:
    bool m_high = false;
    bool m_broken = false;
    int m_need = 0;
    int m_length = 0;
    std::uint32_t m_codePoint = 0;
};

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

// What the merge knows of the log: the file it read, its encoding, its days, and a digest of
// each row of each day's first section.
struct CLogIndex {
    struct File {
        bool missing = true;
        struct stat status {};
    } log;
    Encoding encoding = Encoding::Unknown;
    CDaysSeen days;
    std::vector<std::pair<int, std::uint64_t>> rows; // (day, row), sorted
};

// A day the merge changes: the rows it takes from the copy.
struct CChange {
    CSectionStart day;
    bool added = false; // the log has no section of the day
    std::vector<CLogRow> rows;
};

// The file as it was read: a file replaced or written since is another one.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// One pass over the log. Error with `error` when a read failed.
CLogLineReader::Result IndexLog(FILE* log, CLogIndex& index, int& error)
{
    CLogLineReader in(log);
    CEncodingWatch encoding;
    in.BeginCopy([&](std::string_view bytes) { encoding.Add(bytes); });
    int day = -1;
    bool first = false;
    CLogLine line;
    for (;;) {
        const auto result = in.Next(line);
        if (result == CLogLineReader::Error) {
            error = in.ErrorNumber();
            return result;
        }
        if (result == CLogLineReader::End) {
            in.EndCopy(true);
            break;
        }
        if (LogEndsSection(line)) {
            CSectionStart start;
            day = FirstSectionOf(line, index.days, start) ? start.slot : -1;
            first = true;
            continue;
        }
        if (day >= 0 && LogClassify(line, first) == LogSectionLine::Entry) {
            CLogRow row;
            LogRowOfEntry(line.text, row);
            index.rows.emplace_back(day, LogRowIdentity(row));
        }
        first = false;
    }
    std::sort(index.rows.begin(), index.rows.end());
    index.encoding = encoding.Result();
    return CLogLineReader::End;
}

// One pass over the copy: the rows of each of its days that the log does not hold. Only the day
// being read is held, and of it only what it adds.
CLogLineReader::Result ScanCopy(FILE* copy, const CLogIndex& index, std::vector<CChange>& changes, int& error)
{
    CLogLineReader in(copy);
    CDaysSeen seen;
    CLogRowsHeld day;
    CChange current;
    bool inDay = false;
    bool first = false;
    const auto finish = [&] {
        if (inDay && !current.rows.empty())
            changes.push_back(std::move(current));
        current = {};
        inDay = false;
    };
    CLogLine line;
    for (;;) {
        const auto result = in.Next(line);
        if (result == CLogLineReader::Error) {
            error = in.ErrorNumber();
            return result;
        }
        if (result == CLogLineReader::End)
            break;
        if (LogEndsSection(line)) {
            finish();
            if (FirstSectionOf(line, seen, current.day)) {
                inDay = true;
                current.added = !index.days.Has(current.day.slot);
                const auto rows = std::equal_range(index.rows.begin(), index.rows.end(),
                                                   std::make_pair(current.day.slot, std::uint64_t{0}),
                                                   [](const auto& a, const auto& b) { return a.first < b.first; });
                // The day becomes the log's rows, then each row of the copy that the log's do not
                // hold (daylog/DayMerge.h).
                day.Clear();
                for (auto row = rows.first; row != rows.second; ++row)
                    day.Hold(row->second);
            }
            first = true;
            continue;
        }
        if (inDay && LogClassify(line, first) == LogSectionLine::Entry) {
            CLogRow row;
            LogRowOfEntry(line.text, row);
            if (day.Lacks(row))
                current.rows.push_back({InEncoding(row.description, index.encoding), row.points});
        }
        first = false;
    }
    finish();
    return CLogLineReader::End;
}

// A line as it stood in the file, for one that is not cut.
std::string BytesOf(const CLogLine& line)
{
    std::string bytes(line.text);
    bytes += line.crlf ? "\r\n" : line.ended ? "\n" : "";
    return bytes;
}

// A day's new section, as a save writes it: the points of each row as written, the total their
// sum.
void WriteDay(const CSectionStart& start, CLogDay day, const std::vector<CLogRow>& taken,
              const std::function<void(std::string_view)>& write)
{
    day.rows.insert(day.rows.end(), taken.begin(), taken.end());
    for (CLogRow& row : day.rows)
        row.points = LogPointsAsWritten(row.points);
    for (const CString& line : LogDayLines(CString(start.key), day))
        write(line.View());
}

// How the merged log came out of the pass that writes it.
enum class WriteResult { Written, LogUnreadable, NotKept };

// The pass that writes the merged log into `out`: the log as it stands, each changed day's first
// section written anew with its other lines after the entries as they stood, then the added
// days in date order. besides names the log, for the other lines to wait beside it where they
// are long; empty keeps them in memory.
WriteResult WriteMerged(FILE* log, const std::vector<CChange>& changes, const std::string& besides,
                        const std::function<void(std::string_view)>& out, int& error)
{
    char last = '\n';
    const std::function<void(std::string_view)> write = [&](std::string_view bytes) {
        if (bytes.empty())
            return;
        out(bytes);
        last = bytes.back();
    };
    std::unordered_map<int, const CChange*> grown;
    std::vector<const CChange*> added;
    for (const CChange& change : changes)
        if (change.added)
            added.push_back(&change);
        else
            grown.emplace(change.day.slot, &change);
    std::sort(added.begin(), added.end(), [](const CChange* a, const CChange* b) { return a->day.date < b->day.date; });

    if (log && !grown.empty()) {
        CLogLineReader in(log);
        CDaysSeen seen;
        CLogSetAside others; // the changed section's lines that are neither total nor entry
        bool kept = true;
        const auto keep = [&](bool done) {
            if (kept && !done) {
                kept = false;
                error = errno;
            }
        };
        const auto toOut = [&](std::string_view bytes) { write(bytes); };
        const auto toOthers = [&](std::string_view bytes) { keep(others.Add(bytes, besides)); };
        const CChange* change = nullptr;
        CLogDay day;
        bool first = false;
        const auto finish = [&] {
            WriteDay(change->day, std::move(day), change->rows, write);
            keep(others.ForEach(write));
            others.Clear();
            day = {};
            change = nullptr;
        };
        in.BeginCopy(toOut);
        CLogLine line;
        for (;;) {
            if (change)
                in.BeginCopy(toOthers);
            const auto result = in.Next(line);
            if (result == CLogLineReader::Error) {
                in.EndCopy(false);
                error = in.ErrorNumber();
                return WriteResult::LogUnreadable;
            }
            if (result == CLogLineReader::End) {
                in.EndCopy(!change);
                if (change)
                    finish();
                break;
            }
            CSectionStart start;
            if (change && LogEndsSection(line)) {
                // A cut line, which starts no day, goes with the other lines and stays after them.
                in.EndCopy(line.cut);
                finish();
                if (FirstSectionOf(line, seen, start))
                    if (const auto next = grown.find(start.slot); next != grown.end()) {
                        change = next->second;
                        first = true;
                        continue;
                    }
                if (!line.cut)
                    write(BytesOf(line));
                in.BeginCopy(toOut);
            } else if (change) {
                const LogSectionLine kind = LogClassify(line, first);
                first = false;
                in.EndCopy(kind == LogSectionLine::Other);
                if (kind == LogSectionLine::Entry) {
                    CLogRow row;
                    LogRowOfEntry(line.text, row);
                    day.rows.push_back(std::move(row));
                }
            } else if (LogEndsSection(line) && FirstSectionOf(line, seen, start)) {
                if (const auto found = grown.find(start.slot); found != grown.end()) {
                    in.EndCopy(false);
                    change = found->second;
                    first = true;
                }
            }
        }
        if (!kept)
            return WriteResult::NotKept;
    } else if (log) {
        // Only days to add: the log goes across as it is.
        CLogLineReader in(log);
        std::string_view chunk;
        CLogLineReader::Result result;
        while ((result = in.NextChunk(chunk)) == CLogLineReader::Line)
            write(chunk);
        if (result == CLogLineReader::Error) {
            error = in.ErrorNumber();
            return WriteResult::LogUnreadable;
        }
    }
    for (const CChange* change : added) {
        // A new day goes on a line of its own.
        if (last != '\n')
            write(kLogLineEnd);
        WriteDay(change->day, {}, change->rows, write);
    }
    return WriteResult::Written;
}

std::vector<CLogMergedDay> SummaryOf(const std::vector<CChange>& changes)
{
    std::vector<CLogMergedDay> days;
    for (const CChange& change : changes) {
        CLogMergedDay day{change.day.date.year,
                          change.day.date.month,
                          change.day.date.day,
                          change.added,
                          static_cast<int>(change.rows.size()),
                          {}};
        for (const CLogRow& row : change.rows)
            day.descriptions.push_back(row.description.Str());
        days.push_back(std::move(day));
    }
    std::sort(days.begin(), days.end(), [](const CLogMergedDay& a, const CLogMergedDay& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    return days;
}

// A stream over bytes in memory.
FILE* OpenBytes(std::string_view bytes)
{
    return ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

} // namespace

CLogMerge LogMergeBytes(std::string_view log, std::string_view copy)
{
    CLogMerge merge;
    CLogIndex index;
    std::vector<CChange> changes;
    int error = 0;
    FILE* logFile = OpenBytes(log);
    FILE* copyFile = OpenBytes(copy);
    if (logFile && copyFile && IndexLog(logFile, index, error) == CLogLineReader::End &&
        ScanCopy(copyFile, index, changes, error) == CLogLineReader::End && !changes.empty()) {
        std::rewind(logFile);
        if (WriteMerged(
                logFile, changes, {}, [&](std::string_view bytes) { merge.bytes += bytes; }, error) ==
            WriteResult::Written)
            merge.days = SummaryOf(changes);
    }
    if (logFile)
        std::fclose(logFile);
    if (copyFile)
        std::fclose(copyFile);
    if (!merge.Changed())
        merge.bytes = log;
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
    // Non-blocking, so that a pipe named is refused instead of hanging the program.
    const int fd = ::open(copyPath.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {FileProblem::NotRead, errno, copyPath};
    struct stat st {};
    int error = ::fstat(fd, &st) != 0          ? errno
                : S_ISDIR(st.st_mode)          ? EISDIR
                : !S_ISREG(st.st_mode)         ? EINVAL
                : ::fcntl(fd, F_SETFL, 0) != 0 ? errno
                                               : 0;
    CFileResult result{FileProblem::NotRead, error, copyPath};
    if (error == 0)
        result = LogMergeFile(logPath, fd, copyPath, merge);
    ::close(fd);
    return result;
}

namespace {

struct CClose {
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using CStream = std::unique_ptr<FILE, CClose>;

// The log opened for reading, and what it is; false when it is there but cannot be read.
bool OpenLog(const std::string& target, CStream& file, CLogIndex::File& what, int& error)
{
    FILE* opened = nullptr;
    switch (LogOpenForReading(CString(target), opened, &what.status)) {
    case LogOpen::Opened:
        what.missing = false;
        file.reset(opened);
        return true;
    case LogOpen::Missing:
        what.missing = true;
        return true;
    case LogOpen::Unreadable:
        error = errno;
        return false;
    }
    return false;
}

} // namespace

CFileResult LogMergeFile(const CString& logPath, int copyFd, const CString& copyPath, CLogMerge& merge)
{
    merge = {};
    const int own = ::dup(copyFd);
    CStream copy(own >= 0 ? ::fdopen(own, "r") : nullptr);
    if (!copy) {
        const int error = errno;
        if (own >= 0)
            ::close(own);
        return {FileProblem::NotRead, error, copyPath};
    }
    const std::string target = FileFollowLinks(logPath.Str());
    CFolderLock lock;
    // First without the lock, so that reading a copy however large keeps no save waiting; once
    // more under it only when the log changed meanwhile.
    for (bool underLock = false;;) {
        const auto index = std::make_unique<CLogIndex>();
        std::vector<CChange> changes;
        int error = 0;
        CStream log;
        if (!OpenLog(target, log, index->log, error) ||
            (log && IndexLog(log.get(), *index, error) == CLogLineReader::Error))
            return {FileProblem::LogUnreadable, error};
        if (std::fseek(copy.get(), 0, SEEK_SET) != 0 ||
            ScanCopy(copy.get(), *index, changes, error) == CLogLineReader::Error)
            return {FileProblem::NotRead, error != 0 ? error : errno, copyPath};
        if (underLock) {
            if (log && std::fseek(log.get(), 0, SEEK_SET) != 0)
                return {FileProblem::LogUnreadable, errno};
        } else {
            log.reset();
            if (const CFileResult locked = lock.Acquire(FileDirectoryOf(target), FileBaseNameOf(target));
                locked.Failed())
                return locked;
            // The log must still be the one read; else it is read again, under the lock.
            CLogIndex::File now;
            if (!OpenLog(target, log, now, error))
                return {FileProblem::LogUnreadable, error};
            if (now.missing != index->log.missing || (!now.missing && !SameFile(now.status, index->log.status))) {
                underLock = true; // and the lock stays held
                continue;
            }
        }
        if (changes.empty())
            return {};
        CFileReplacement replacement;
        if (const CFileResult begun = replacement.Begin(CString(target)); begun.Failed())
            return begun;
        const WriteResult written = WriteMerged(
            log.get(), changes, target, [&](std::string_view bytes) { replacement.Write(bytes); }, error);
        if (written == WriteResult::LogUnreadable)
            return {FileProblem::LogUnreadable, error};
        if (written == WriteResult::NotKept)
            return {FileProblem::NotWritten, error};
        if (const CFileResult committed = replacement.Commit(); committed.Failed())
            return committed;
        merge.days = SummaryOf(changes);
        return {};
    }
}
