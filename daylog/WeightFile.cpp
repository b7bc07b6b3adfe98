/*
 * Keeps a text file of weighings, a line per weighing with a date and a weight, and changes it
 * without losing lines it cannot read. The constructor splits the bytes into lines and marks those
 * that parse as a weighing; Set, AddDays and Remove work on that list, and Text turns it back into
 * a file. WeightSetDay and WeightRemoveDay both run through ChangeFile, which takes the lock,
 * reads the file afresh, applies the change to a copy and replaces the file only if something
 * changed. Weights are whole tenths throughout, so no value depends on how a double rounds.
 */
#include "WeightFile.h"

#include "AtomicFile.h"
#include "FolderLock.h"
#include "Overview.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Spaces and tabs around a field; the line ends are gone already.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits, optionally one separator (one of `separators`) and more digits, rounded to tenths
// half up. Counted on the digits themselves, so that 82.55 is 82.6 as it reads, not as a double
// holds it. A number beyond the weights taken is capped just above them.
bool ParseTenths(std::string_view text, std::string_view separators, int& tenths)
{
    std::size_t i = 0;
    long whole = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // The cap is applied at each digit, so a long row of digits cannot overflow; the result is
        // at most 1000010 tenths, which fits an int.
        whole = std::min(whole * 10 + (text[i] - '0'), 100000L);
        ++i;
    }
    // There must be a digit before the separator, and below also one after it: ".5" and "82." are
    // both refused.
    if (i == 0)
        return false;
    int tenth = 0;
    bool roundUp = false;
    if (i < text.size()) {
        if (separators.find(text[i]) == std::string_view::npos)
            return false;
        ++i;
        const std::size_t decimals = i;
        for (; i < text.size(); ++i) {
            if (!IsDigit(text[i]))
                return false;
            // Only the second decimal decides the rounding; later ones just have to be digits. So
            // 82.549 gives 825, and 82.95 gives 820 + 9 + 1 = 830, carrying into the whole kilos.
            if (i == decimals)
                tenth = text[i] - '0';
            else if (i == decimals + 1)
                roundUp = text[i] >= '5';
        }
        if (i == decimals)
            return false;
    }
    tenths = static_cast<int>(whole * 10 + tenth + (roundUp ? 1 : 0));
    return true;
}

bool InRange(int tenths)
{
    return tenths >= kWeightMinTenths && tenths <= kWeightMaxTenths;
}

// "yyyy-mm-dd", a date of the calendar, as a day number.
bool ParseIsoDate(std::string_view text, int& day)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (!IsDigit(text[i]))
                return false;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    // Checked first, so that OverviewDayNumber gets only months 1 to 12 and days 1 to 31. From
    // here on `day` is written even if the date turns out not to exist, so a caller must not use
    // it after false.
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return false;
    // A day that does not exist (30 February) comes back as another date.
    day = OverviewDayNumber(parts[0], parts[1], parts[2]);
    int year = 0, month = 0, mday = 0;
    OverviewDateOfDayNumber(day, year, month, mday);
    return year == parts[0] && month == parts[1] && mday == parts[2];
}

bool ParseWeighing(std::string_view line, CWeighing& weighing)
{
    // The first comma ends the date and all the rest is the weight, so a line with a third field
    // does not parse and is kept as plain text.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return false;
    std::string_view weight = TrimBlanks(line.substr(comma + 1));
    std::string_view separators = ".";
    // A comma as decimal sign is taken only within quotes, where it cannot be mistaken for the
    // field separator: "82,5" in quotes is 825 tenths, without them the line is no weighing. The
    // length is tested so that a single quote does not count as both the opening and the closing
    // one.
    if (weight.size() >= 2 && weight.front() == '"' && weight.back() == '"') {
        weight = TrimBlanks(weight.substr(1, weight.size() - 2));
        separators = ".,";
    }
    int day = 0, tenths = 0;
    if (!ParseIsoDate(TrimBlanks(line.substr(0, comma)), day) || !ParseTenths(weight, separators, tenths) ||
        !InRange(tenths))
        return false;
    weighing = {day, tenths};
    return true;
}

bool IsHeader(std::string_view line)
{
    if (line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
    line = TrimBlanks(line);
    // Only the line's capitals are folded, so kWeightHeader itself has to be in lower case to
    // match.
    return std::equal(line.begin(), line.end(), kWeightHeader.begin(), kWeightHeader.end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

} // namespace

CWeightFile::CWeightFile(std::string_view bytes)
{
    bool first = true;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        // The last line counts with or without a line end, and a line end at the very end adds no
        // empty line after it.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // The '\r' is not kept, so a file with Windows line ends gets plain '\n' throughout when
        // it is next written.
        if (text.ends_with('\r'))
            text.remove_suffix(1);
        CWeightLine line{std::string(text), false, {}};
        // The mark is taken off for parsing only, as it would spoil the date; the line's own text
        // still has it, so a header that began with it is written back unchanged.
        if (first && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        line.weighing = ParseWeighing(text, line.value);
        m_lines.push_back(std::move(line));
        first = false;
    }
}

std::vector<CWeighing> CWeightFile::Weighings() const
{
    std::vector<CWeighing> weighings;
    weighings.reserve(m_lines.size());
    for (const CWeightLine& line : m_lines)
        if (line.weighing)
            weighings.push_back(line.value);
    // Stable, so that of a day's lines the later one comes last and is the one kept.
    std::stable_sort(weighings.begin(), weighings.end(),
                     [](const CWeighing& a, const CWeighing& b) { return a.day < b.day; });
    std::vector<CWeighing> days;
    days.reserve(weighings.size());
    for (const CWeighing& weighing : weighings) {
        // With 82.5 and further down 82.3 for the same day, the result holds 82.3 only.
        if (!days.empty() && days.back().day == weighing.day)
            days.back() = weighing;
        else
            days.push_back(weighing);
    }
    return days;
}

int CWeightFile::Unreadable() const
{
    // Counts lines that hold something but give no weighing. Blank lines and a header, wherever it
    // stands, are not among them.
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [](const CWeightLine& line) {
        return !line.weighing && !IsHeader(line.text) && !TrimBlanks(line.text).empty();
    }));
}

bool CWeightFile::Set(const CWeighing& weighing)
{
    // `before` starts at the number of lines, which means both "no later day found yet" and, if it
    // stays so, "add at the end".
    std::size_t lines = 0, last = 0, after = 0, before = m_lines.size();
    bool earlier = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const CWeightLine& line = m_lines[i];
        if (!line.weighing)
            continue;
        if (line.value.day == weighing.day) {
            ++lines;
            last = i;
        } else if (line.value.day < weighing.day) {
            earlier = true;
            after = i + 1;
        } else if (before == m_lines.size()) {
            before = i;
        }
    }
    CWeightLine line{WeightLineOf(weighing), true, weighing};
    if (lines == 0) {
        // The file need not be in date order: with days 3, 9 and 5, a new day 7 goes after the 5,
        // the last line of an earlier day.
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(earlier ? after : before), std::move(line));
        return true;
    }
    // False means there is nothing to write. A day with several lines is always rewritten, even if
    // its last line already has this weight, so that one line remains.
    if (lines == 1 && m_lines[last].value == weighing)
        return false;
    m_lines[last] = std::move(line);
    // The day's earlier lines go.
    std::size_t kept = 0;
    // Moves the kept lines forward in place. `kept` never passes `i`, so no line is overwritten
    // before it has been looked at.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i != last && m_lines[i].weighing && m_lines[i].value.day == weighing.day)
            continue;
        // Without this test a line would be moved onto itself, which can leave its text empty.
        if (kept != i)
            m_lines[kept] = std::move(m_lines[i]);
        ++kept;
    }
    m_lines.resize(kept);
    return true;
}

// Gives the places that Set would, but sorts the file's weighings once instead of going through
// all lines for each day. Expects days that are not in the file yet, each given once, as it
// replaces no line.
void CWeightFile::AddDays(std::vector<CWeighing> weighings)
{
    if (weighings.empty())
        return;
    std::sort(weighings.begin(), weighings.end(), [](const CWeighing& a, const CWeighing& b) { return a.day < b.day; });
    // Set puts a new day after the last weighing (in the file's order) of an earlier day, else
    // before the first weighing, else at the end; a day added before counts as such a weighing.
    // So each goes before a line of the file as it is (or at its end), those before the same
    // line in date order.
    std::vector<std::pair<int, std::size_t>> byDay; // the weighings' days and lines, by day
    std::size_t firstWeighing = m_lines.size();
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].weighing) {
            byDay.emplace_back(m_lines[i].value.day, i);
            firstWeighing = std::min(firstWeighing, i);
        }
    std::sort(byDay.begin(), byDay.end());
    std::vector<std::size_t> lastBefore(byDay.size()); // of the first n weighings by day: the last line
    for (std::size_t n = 0; n < byDay.size(); ++n)
        lastBefore[n] = std::max(n > 0 ? lastBefore[n - 1] : 0, byDay[n].second);

    std::vector<std::pair<std::size_t, CWeighing>> placed; // before which line
    placed.reserve(weighings.size());
    for (const CWeighing& weighing : weighings) {
        const auto earlier = static_cast<std::size_t>(
            std::lower_bound(byDay.begin(), byDay.end(), std::make_pair(weighing.day, std::size_t{0})) - byDay.begin());
        placed.emplace_back(earlier > 0 ? lastBefore[earlier - 1] + 1 : firstWeighing, weighing);
    }
    // Stable, because the weighings were sorted by day above and those for the same place have to
    // stay in that order.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<CWeightLine> lines;
    lines.reserve(m_lines.size() + placed.size());
    auto next = placed.begin();
    // Runs one past the last line, for the weighings placed at the end of the file.
    for (std::size_t i = 0; i <= m_lines.size(); ++i) {
        for (; next != placed.end() && next->first == i; ++next)
            lines.push_back({WeightLineOf(next->second), true, next->second});
        if (i < m_lines.size())
            lines.push_back(std::move(m_lines[i]));
    }
    m_lines = std::move(lines);
}

bool CWeightFile::Remove(int day)
{
    // Takes all lines of the day; if only the last went, Weighings would bring up an earlier one
    // as the day's weight.
    return std::erase_if(m_lines, [day](const CWeightLine& line) { return line.weighing && line.value.day == day; }) >
           0;
}

std::string CWeightFile::Text() const
{
    std::string text;
    // "2026-11-02,82.5" and its line end are 16 characters; a longer line only costs another
    // allocation.
    text.reserve(m_lines.size() * 16 + kWeightHeader.size() + 1);
    if (m_lines.empty() || !IsHeader(m_lines.front().text)) {
        text += kWeightHeader;
        text += '\n';
    }
    for (const CWeightLine& line : m_lines) {
        // Weighings are written anew in one form, so quotes, blanks and a decimal comma disappear;
        // other lines go back as they were read.
        text += line.weighing ? WeightLineOf(line.value) : line.text;
        text += '\n';
    }
    return text;
}

std::string WeightLineOf(const CWeighing& weighing)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(weighing.day, year, month, day);
    char line[48];
    // Divided as integers, so the separator is a point in any locale: 825 gives "82.5" and 800
    // gives "80.0", which ParseTenths reads back as the same tenths.
    std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d.%d", year, month, day, weighing.tenths / 10,
                  weighing.tenths % 10);
    return line;
}

WeightInputError WeightParseInput(std::string_view text, int& tenths)
{
    text = AfxTrim(text);
    if (text.empty())
        return WeightInputError::Empty;
    // The sign is taken off first, so that "-5" is reported as too low and not as something that
    // is no number; a lone "-" still is no number. `tenths` is written only when the result is
    // None.
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    int value = 0;
    if (!ParseTenths(text, ".,", value))
        return WeightInputError::NotNumber;
    if (negative || value < kWeightMinTenths)
        return WeightInputError::TooLow;
    if (value > kWeightMaxTenths)
        return WeightInputError::TooHigh;
    tenths = value;
    return WeightInputError::None;
}

CFileResult WeightReadFile(const CString& path, CWeightFile& file, bool* missing)
{
    if (missing)
        *missing = false;
    // Emptied before reading, so after a failure `file` holds nothing of its former contents; only
    // the result tells that apart from an empty file.
    file = CWeightFile();
    std::string bytes;
    if (!FileReadWhole(path, bytes, kWeightFileMaxBytes)) {
        // A file that does not exist yet is no failure: it reads as one without weighings, and
        // `missing` tells the difference.
        if (errno != ENOENT)
            return {FileProblem::NotRead, errno};
        if (missing)
            *missing = true;
        return {};
    }
    file = CWeightFile(bytes);
    return {};
}

namespace {

template <typename Change>
CFileResult ChangeFile(const CString& path, const CString& logPath, CWeightFile* now, Change change)
{
    // The lock every change of the data folder takes, held from the read to the replacement.
    const std::string target = FileFollowLinks(logPath.Str());
    // The lock goes by the day log's name, not the weight file's, so that changes to either wait
    // for each other. Links are followed first, so that a log reached through a link gives the
    // same lock.
    CFolderLock lock;
    if (const CFileResult locked = lock.Acquire(FileDirectoryOf(target), FileBaseNameOf(target)); locked.Failed())
        return locked;
    // What a killed change left beside the file: only a holder of the lock makes such files.
    if (lock.Locked())
        FileRemoveLeftovers(FileFollowLinks(path.Str()));
    // Read only now, under the lock: a copy read earlier could lack a weighing written since, and
    // writing it back would drop that weighing.
    CWeightFile file;
    if (const CFileResult read = WeightReadFile(path, file); read.Failed())
        return read;
    // The file as read is kept beside the changed copy, so that after a failed write `now` still
    // gets what is on disk. If locking or reading fails, `now` is left alone.
    CWeightFile changed = file;
    if (change(changed)) {
        if (const CFileResult written = FileReplace(path, changed.Text()); written.Failed()) {
            if (now)
                *now = std::move(file);
            return written;
        }
    }
    if (now)
        *now = std::move(changed);
    return {};
}

} // namespace

CFileResult WeightSetDay(const CString& path, const CString& logPath, const CWeighing& weighing, CWeightFile* now)
{
    // If there is no file yet, this makes one, as adding to an empty list counts as a change and
    // Text puts the header on top.
    return ChangeFile(path, logPath, now, [&](CWeightFile& file) { return file.Set(weighing); });
}

CFileResult WeightRemoveDay(const CString& path, const CString& logPath, int day, CWeightFile* now)
{
    // Removing a day that has no weighing succeeds without writing, and so does not create a file
    // either.
    return ChangeFile(path, logPath, now, [day](CWeightFile& file) { return file.Remove(day); });
}
