/*
 * Reads the log into dated days in one pass, and renders such days as CSV. The two public reads
 * hand their span to ReadDays, where a header picks the day that the entries below it are added
 * to, until the next header takes over. Points are rounded as each row is read, so a total is the
 * sum of the figures shown. Days come out in date order whatever their order in the log, and a
 * failed read leaves none.
 */
#include "LogDays.h"

#include "LogFormat.h"
#include "Overview.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <set>
#include <string_view>
#include <tuple>

namespace {

bool IsDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits)
{
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A header's key as a date: "[mm/dd/yyyy]", brackets and blanks around it as the header rule
// allows.
bool DateOfHeader(std::string_view line, CLogDatedDay& day)
{
    const std::string_view trimmed = AfxTrim(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return false;
    const std::string key = AfxWithout(trimmed, "[]");
    // The length is tested before any position is looked at, and the digit checks keep Number to
    // four digits at most, so its int cannot overflow.
    if (key.size() != 10 || key[2] != '/' || key[5] != '/' || !IsDigits(key.substr(0, 2)) ||
        !IsDigits(key.substr(3, 2)) || !IsDigits(key.substr(6)))
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    day.month = Number(key.substr(0, 2));
    day.day = Number(key.substr(3, 2));
    day.year = Number(key.substr(6));
    // The month is checked before it indexes kDays. February gets 28 + 1 days in a leap year:
    // 02/29/2024 passes, 02/29/2023 is no date.
    if (day.month < 1 || day.month > 12 || day.day < 1 ||
        day.day > kDays[day.month - 1] + (day.month == 2 && IsLeap(day.year)))
        return false;
    day.key = CString(key);
    return true;
}

std::string CsvField(const std::string& text)
{
    // OWASP's advice against formulas run from a CSV: a leading single quote, inside quotes.
    const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // So =1+1 becomes "'=1+1", and 5" pan becomes "5"" pan".
    std::string quoted = formula ? "\"'" : "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Going through the text gives the value as shown: two rows of 1.004 count as 1.00 each and total
// 2.00, where the raw sum, 2.008, would show as 2.01.
double Shown(double points)
{
    CString text;
    text.Format("%.2f", points);
    return AfxAtof(text.View());
}

bool InSpan(const CLogDatedDay& day, int first, int last)
{
    // Every day, without working out its number, when the span is everything.
    if (first == std::numeric_limits<int>::min() && last == std::numeric_limits<int>::max())
        return true;
    const int number = OverviewDayNumber(day.year, day.month, day.day);
    return number >= first && number <= last;
}

CFileResult ReadDays(const CString& path, int firstDay, int lastDay, std::vector<CLogDatedDay>& days, bool* missing)
{
    days.clear();
    if (missing)
        *missing = false;
    FILE* file = nullptr;
    switch (LogOpenForReading(path, file)) {
    case LogOpen::Opened:
        break;
    case LogOpen::Missing:
        if (missing)
            *missing = true;
        return {};
    case LogOpen::Unreadable:
        return {FileProblem::LogUnreadable, errno};
    }
    CLogLineReader in(file);
    CLogLine line;
    std::set<std::string> seen;
    CLogDatedDay* current = nullptr; // the day whose section is being read, when it counts
    bool inSection = false, first = false;
    CLogLineReader::Result result;
    while ((result = in.Next(line)) == CLogLineReader::Line) {
        if (LogEndsSection(line)) {
            CLogDatedDay day;
            // Cleared before the header is judged, so that entries under a repeated, undated or
            // out-of-span header are dropped instead of going to the day before.
            current = nullptr;
            inSection = true;
            first = true;
            // Only the first section of a day is what the main window shows of it.
            if (!line.cut && DateOfHeader(line.text, day) && InSpan(day, firstDay, lastDay) &&
                seen.insert(day.key.Str()).second) {
                days.push_back(std::move(day));
                // A later push_back may move the vector's elements, but the pointer is cleared at
                // every header and set anew after each push, so no stale one is used.
                current = &days.back();
            }
            continue;
        }
        if (inSection && current && LogClassify(line, first) == LogSectionLine::Entry) {
            CLogRow row;
            LogRowOfEntry(line.text, row);
            row.points = Shown(row.points);
            current->total += row.points;
            current->content.rows.push_back(std::move(row));
        }
        first = false;
    }
    const int error = in.ErrorNumber();
    std::fclose(file);
    if (result == CLogLineReader::Error) {
        days.clear();
        return {FileProblem::LogUnreadable, error};
    }
    // Compared as numbers from the year down, since the key starts with the month: as text,
    // 12/31/2023 would come after 01/01/2024.
    std::stable_sort(days.begin(), days.end(), [](const CLogDatedDay& a, const CLogDatedDay& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    return {};
}

} // namespace

CFileResult LogReadAllDays(const CString& path, std::vector<CLogDatedDay>& days, bool* missing)
{
    return ReadDays(path, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), days, missing);
}

// A log that is not there gives no days and no failure, just as one without days in the span does.
CFileResult LogReadDaysBetween(const CString& path, int first, int last, std::vector<CLogDatedDay>& days)
{
    return ReadDays(path, first, last, days, nullptr);
}

// A day without rows leaves no line, and an empty list gives the heading line alone.
std::string ExportCsvOf(const std::vector<CLogDatedDay>& days)
{
    std::string csv = "date,description,points\r\n";
    for (const CLogDatedDay& day : days) {
        CString date;
        date.Format("%04d-%02d-%02d", day.year, day.month, day.day);
        for (const CLogRow& row : day.content.rows) {
            CString points;
            points.Format("%.2f", row.points);
            csv += date.Str() + "," + CsvField(AfxToUtf8(row.description.View())) + "," + points.Str() + "\r\n";
        }
    }
    return csv;
}
