/*
 * Turns the budget lines of the settings into a sorted list of changes, answers which budget is in
 * force on a day, and works out which lines to write when a budget is set. Text comes in through
 * BudgetParseLine and goes out through BudgetLineOf, so both must agree on the form of a line.
 * Lookups are binary searches and rely on m_changes being sorted by day with one change a day. Set
 * alters only the list in memory; its caller has to write the lines it returns. Amounts stay whole
 * hundredths, so budgets compare exactly.
 */
#include "Budget.h"

#include "Overview.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/IniFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "yyyy-mm-dd", a date of the calendar, as a day number.
bool ParseIsoDate(std::string_view text, int& day)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // Digits are checked before number() subtracts '0', which would make nonsense of any other
    // character.
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(text[i]))
            return false;
    const auto number = [&](std::size_t at, std::size_t length) {
        int n = 0;
        for (std::size_t i = at; i < at + length; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    const int year = number(0, 4), month = number(5, 2), dayOfMonth = number(8, 2);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first because it indexes kDays. 2028-02-29 passes (28 + 1), 2027-02-29
    // does not.
    if (month < 1 || month > 12 || dayOfMonth < 1 ||
        dayOfMonth > kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0))
        return false;
    day = OverviewDayNumber(year, month, dayOfMonth);
    return true;
}

bool InRange(int hundredths)
{
    return hundredths >= kBudgetMinHundredths && hundredths <= kBudgetMaxHundredths;
}

} // namespace

bool BudgetParseHundredths(std::string_view text, int& hundredths)
{
    std::size_t i = 0;
    long whole = 0;
    while (i < text.size() && IsDigit(text[i])) {
        // Capped far above any budget, so that a long row of digits cannot overflow.
        whole = std::min(whole * 10 + (text[i] - '0'), 1000000L);
        ++i;
    }
    // At least one digit must come before the separator: ",5" is refused, and so is empty text.
    if (i == 0)
        return false;
    int decimals = 0;
    bool roundUp = false;
    if (i < text.size()) {
        if (text[i] != '.' && text[i] != ',')
            return false;
        ++i;
        const std::size_t first = i;
        // Two decimals count and the third only decides the rounding; later digits must still be
        // digits but change nothing, so 45.5549 gives 4555.
        for (; i < text.size(); ++i) {
            if (!IsDigit(text[i]))
                return false;
            if (i < first + 2)
                decimals = decimals * 10 + (text[i] - '0');
            else if (i == first + 2)
                roundUp = text[i] >= '5';
        }
        if (i == first)
            return false;
        if (i == first + 1)
            decimals *= 10; // "45,5" is 45.50
    }
    // The carry runs into the whole points by itself: 45.999 is 4500 + 99 + 1 = 4600. With whole
    // capped at 1000000 the result fits an int.
    hundredths = static_cast<int>(whole * 100 + decimals + (roundUp ? 1 : 0));
    return true;
}

// The range is tested after rounding, so "9.995" becomes 1000 and is accepted. The minus sign is
// taken off before parsing, which makes "-45" TooLow but "-" alone NotNumber. The caller's
// hundredths is written only on None.
BudgetInputError BudgetParseInput(std::string_view text, int& hundredths)
{
    text = AfxTrim(text);
    if (text.empty())
        return BudgetInputError::Empty;
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    int value = 0;
    if (!BudgetParseHundredths(text, value))
        return BudgetInputError::NotNumber;
    if (negative || value < kBudgetMinHundredths)
        return BudgetInputError::TooLow;
    if (value > kBudgetMaxHundredths)
        return BudgetInputError::TooHigh;
    hundredths = value;
    return BudgetInputError::None;
}

bool BudgetParseLine(std::string_view key, std::string_view value, CBudgetChange& change)
{
    int day = 0, hundredths = 0;
    value = AfxTrim(value);
    // As the program writes it: "." only, so that a line never depends on a locale.
    if (!ParseIsoDate(AfxTrim(key), day) || value.find(',') != std::string_view::npos ||
        !BudgetParseHundredths(value, hundredths) || !InRange(hundredths))
        return false;
    change = {day, hundredths};
    return true;
}

CBudgetLine BudgetLineOf(const CBudgetChange& change)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(change.day, year, month, day);
    char key[32], value[32];
    std::snprintf(key, sizeof key, "%04d-%02d-%02d", year, month, day);
    // The remainder needs its leading zero: 4505 must become "45.05", since "45.5" would read back
    // as 4550.
    std::snprintf(value, sizeof value, "%d.%02d", change.hundredths / 100, change.hundredths % 100);
    return {key, std::string(value)};
}

CBudgetHistory::CBudgetHistory(const std::vector<std::pair<std::string, std::string>>& lines)
{
    for (const auto& [key, value] : lines) {
        CBudgetChange change;
        if (BudgetParseLine(key, value, change))
            m_changes.push_back(change);
    }
    // The first line of a day counts: a stable sort keeps the lines of a day in file order.
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [](const CBudgetChange& a, const CBudgetChange& b) { return a.day < b.day; });
    // unique drops only neighbours with the same day, so it has to follow the sort; it keeps the
    // first of each run.
    m_changes.erase(std::unique(m_changes.begin(), m_changes.end(),
                                [](const CBudgetChange& a, const CBudgetChange& b) { return a.day == b.day; }),
                    m_changes.end());
}

std::optional<CBudgetChange> CBudgetHistory::ChangeOn(int day) const
{
    // Finds the first change after the day, so the one before it is in force. With changes on days
    // 10 and 20, day 20 gives the change of day 20 and day 9 gives none.
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), day,
                                        [](int d, const CBudgetChange& change) { return d < change.day; });
    if (after == m_changes.begin())
        return std::nullopt;
    return *(after - 1);
}

std::optional<CBudgetChange> CBudgetHistory::NextAfter(int day) const
{
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), day,
                                        [](int d, const CBudgetChange& change) { return d < change.day; });
    if (after == m_changes.end())
        return std::nullopt;
    return *after;
}

int CBudgetHistory::HundredthsOn(int day) const
{
    const std::optional<CBudgetChange> change = ChangeOn(day);
    return change ? change->hundredths : kBudgetDietHundredths;
}

double CBudgetHistory::Week(int monday) const
{
    // Added up as integers and divided once, so seven budgets gather no rounding error: three days
    // of 40 and four of 45 make 30000, or 300 points.
    int sum = 0;
    for (int day = monday; day < monday + 7; ++day)
        sum += HundredthsOn(day);
    return sum / 100.0;
}

std::vector<CBudgetLine> CBudgetHistory::Set(int day, int hundredths)
{
    std::vector<CBudgetLine> lines;
    if (HundredthsOn(day) == hundredths)
        return lines;
    const auto at = std::lower_bound(m_changes.begin(), m_changes.end(), day,
                                     [](const CBudgetChange& change, int d) { return change.day < d; });
    const bool hasLine = at != m_changes.end() && at->day == day;
    // The place of the first change after the day. It is an index because the insert and erase
    // below invalidate iterators; each branch shifts it to match.
    std::size_t next = static_cast<std::size_t>(at - m_changes.begin()) + (hasLine ? 1 : 0);
    // Here the day is sure to have a line of its own, so `at` may be dereferenced: without one it
    // would share the budget of the day before, and the test at the top would have returned.
    if (HundredthsOn(day - 1) == hundredths) {
        // Back to the budget of the day before: the day's line is no change any more.
        lines.push_back({BudgetLineOf(*at).key, std::nullopt});
        m_changes.erase(at);
        --next;
    } else if (hasLine) {
        at->hundredths = hundredths;
        lines.push_back(BudgetLineOf(*at));
    } else {
        const CBudgetChange change{day, hundredths};
        m_changes.insert(at, change);
        lines.push_back(BudgetLineOf(change));
        ++next;
    }
    // The following change may now repeat the new budget. With 45 from day 10 and 50 from day 20,
    // setting day 10 to 50 rewrites that line and removes the one of day 20.
    if (next < m_changes.size() && m_changes[next].hundredths == hundredths) {
        lines.push_back({BudgetLineOf(m_changes[next]).key, std::nullopt});
        m_changes.erase(m_changes.begin() + static_cast<std::ptrdiff_t>(next));
    }
    return lines;
}

CBudgetHistory BudgetHistoryOfSettings(std::string_view iniBytes, std::string_view section)
{
    const auto sameName = [](std::string_view a, std::string_view b) {
        // The sizes are compared first because this form of std::equal reads as many characters
        // from b as a has. Only ASCII letters are folded.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   const auto lower = [](char c) {
                       return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                   };
                   return lower(x) == lower(y);
               });
    };
    std::vector<std::pair<std::string, std::string>> lines;
    for (const CIniFile::Key& key : CIniFile(iniBytes).Keys())
        if (sameName(key.section, section))
            lines.emplace_back(key.key, key.value);
    return CBudgetHistory(lines);
}

// A total of 40.004 against 40 compares 4000 with 4000 and is not over; 40.006 gives 4001 and is.
bool BudgetIsOver(double total, double budget)
{
    // Rounded as doubles, so that no total an edited log may hold can overflow.
    return std::round(total * 100) > std::round(budget * 100);
}
