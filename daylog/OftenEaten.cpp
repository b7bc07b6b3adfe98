#include "OftenEaten.h"

#include "Portion.h"
#include "toolkit/core/CString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Days before 1970 are negative, so "no day" is a number no date reaches.
constexpr int kNoDay = std::numeric_limits<int>::min();

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A header's key as a day number, by the header rule (trimmed, every "[" and "]" taken out) and
// only in the form the window writes (mm/dd/yyyy, a real date); kNoDay otherwise.
int DayOfHeader(std::string_view line)
{
    char key[10];
    std::size_t n = 0;
    for (char c : AfxTrim(line)) {
        if (c == '[' || c == ']')
            continue;
        if (n == sizeof key)
            return kNoDay;
        key[n++] = c;
    }
    if (n != sizeof key || key[2] != '/' || key[5] != '/')
        return kNoDay;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!IsDigit(key[i]))
            return kNoDay;
    const int month = (key[0] - '0') * 10 + (key[1] - '0');
    const int day = (key[3] - '0') * 10 + (key[4] - '0');
    const int year = (key[6] - '0') * 1000 + (key[7] - '0') * 100 + (key[8] - '0') * 10 + (key[9] - '0');
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap))
        return kNoDay;
    return LogDayNumber(year, month, day);
}

} // namespace

int LogDayNumber(int year, int month, int day)
{
    // Days from the civil calendar, counted in 400-year eras that start on 1 March.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void COftenEaten::Clear()
{
    m_names.clear();
    m_ids.clear();
    m_rows.clear();
    m_daysSeen.clear();
    m_day = kNoDay;
}

void COftenEaten::OnHeader(std::string_view line)
{
    m_day = DayOfHeader(line);
    if (m_day == kNoDay)
        return;
    // Nearly every section follows the day before it: no search then.
    if (m_daysSeen.empty() || m_day > m_daysSeen.back()) {
        m_daysSeen.push_back(m_day);
        return;
    }
    const auto at = std::lower_bound(m_daysSeen.begin(), m_daysSeen.end(), m_day);
    if (*at == m_day)
        m_day = kNoDay;
    else
        m_daysSeen.insert(at, m_day);
}

void COftenEaten::OnEntry(std::string_view line)
{
    if (m_day == kNoDay)
        return;
    // The description as the reader takes it (LogSplitEntry): before the last double quote,
    // without double quotes and NULs. Nearly every entry is `"text"`, taken without a copy.
    const std::string_view trimmed = AfxTrim(line);
    const std::string_view quoted = trimmed.substr(0, trimmed.rfind('"'));
    std::string_view text = quoted;
    std::string cleaned;
    if (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    if (text.find('"') != std::string_view::npos || (!text.empty() && std::memchr(text.data(), '\0', text.size()))) {
        cleaned = AfxWithout(quoted, std::string_view("\"\0", 2));
        text = cleaned;
    }
    // Only a description that starts with a digit can have an amount prefix.
    CString food;
    if (!text.empty() && IsDigit(text.front())) {
        food = PortionOfDescription(text).food;
        text = food.View();
    }
    auto found = m_ids.find(text);
    if (found == m_ids.end()) {
        found = m_ids.emplace(std::string(text), static_cast<std::uint32_t>(m_names.size())).first;
        m_names.push_back(found->first);
    }
    m_rows.push_back({m_day, found->second});
}

void COftenEaten::Finish()
{
    // A log is nearly always in day order already; otherwise the order within each day stays.
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), [](const CRow& a, const CRow& b) { return a.day < b.day; }))
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const CRow& a, const CRow& b) { return a.day < b.day; });
    m_daysSeen = {};
    m_day = kNoDay;
}

std::vector<COftenEaten::CCount> COftenEaten::Window(int day) const
{
    const auto byDay = [](const CRow& row, int d) { return row.day < d; };
    const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), day - (kOftenEatenDays - 1), byDay);
    const auto end = std::lower_bound(first, m_rows.end(), day + 1, byDay);
    std::vector<CCount> counts;
    std::vector<std::size_t> at(m_names.size(), SIZE_MAX); // food number to its place in counts
    for (auto row = first; row != end; ++row) {
        std::size_t& place = at[row->food];
        if (place == SIZE_MAX) {
            place = counts.size();
            counts.push_back({m_names[row->food], 0, 0});
        }
        CCount& count = counts[place];
        ++count.rows;
        count.last = static_cast<std::size_t>(row - m_rows.begin());
    }
    return counts;
}

std::vector<std::string_view> LogRankOftenEaten(std::vector<COftenEaten::CCount> counts,
                                                const std::function<bool(std::string_view)>& known, std::size_t max)
{
    std::sort(counts.begin(), counts.end(), [](const COftenEaten::CCount& a, const COftenEaten::CCount& b) {
        return a.rows != b.rows ? a.rows > b.rows : a.last > b.last;
    });
    std::vector<std::string_view> ranked;
    for (const COftenEaten::CCount& count : counts) {
        if (ranked.size() >= max)
            break;
        if (known(count.food))
            ranked.push_back(count.food);
    }
    return ranked;
}
