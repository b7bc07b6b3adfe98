// The daily budget of one's own ("Dagbudget") and its history. The settings keep one line per
// change in a section of their own, "2027-01-04=45.00": from that day on the budget is 45 points,
// until the next change; before the first change it is the diet's 40 (kDietDailyPoints). So a
// change applies from its day on and every earlier day keeps the budget it had. No window code:
// the windows read the section's lines, show what is in force, and write the lines Set gives.
#pragma once

#include "diet/Diet.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The budgets that can be set, in hundredths of a point.
inline constexpr int kBudgetMinHundredths = 10 * 100;
inline constexpr int kBudgetMaxHundredths = 200 * 100;
inline constexpr int kBudgetDietHundredths = static_cast<int>(kDietDailyPoints * 100);

// One change: from `day` (a day number, OverviewDayNumber) on, the budget is `hundredths`.
struct CBudgetChange {
    int day = 0;
    int hundredths = kBudgetDietHundredths;
    double Points() const { return hundredths / 100.0; }
    friend bool operator==(const CBudgetChange&, const CBudgetChange&) = default;
};

// A line of the section as the settings hold it: its key ("2027-01-04") and its value ("45.00").
struct CBudgetLine {
    std::string key;
    std::optional<std::string> value; // none: the line is to go
    friend bool operator==(const CBudgetLine&, const CBudgetLine&) = default;
};

// A line's key and value as a change: an ISO date of the calendar, and 10 to 200 points with "."
// and at most two decimals (spaces around either allowed). False for anything else, which a
// hand-edited file may hold; such a line means nothing and is left where it stands.
bool BudgetParseLine(std::string_view key, std::string_view value, CBudgetChange& change);
// The line the program writes for a change: {"2027-01-04", "45.00"}.
CBudgetLine BudgetLineOf(const CBudgetChange& change);

class CBudgetHistory {
public:
    CBudgetHistory() = default;
    // The section's lines (key, value) in any order; lines that are no change are passed over,
    // and of two lines for one day the first counts, as the settings read a key.
    explicit CBudgetHistory(const std::vector<std::pair<std::string, std::string>>& lines);

    // The changes, in date order, one a day.
    const std::vector<CBudgetChange>& Changes() const { return m_changes; }
    bool empty() const { return m_changes.empty(); }

    // The budget in force on a day: that of the last change on or before it, else the diet's.
    int HundredthsOn(int day) const;
    double On(int day) const { return HundredthsOn(day) / 100.0; }
    // The change in force on a day; none before the first.
    std::optional<CBudgetChange> ChangeOn(int day) const;
    // The first change after a day; none when there is none.
    std::optional<CBudgetChange> NextAfter(int day) const;
    // The budgets of the seven days from monday on, added up: what the week may hold.
    double Week(int monday) const;

    // Sets the budget from a day on (the later changes stay, each from its own day) and gives the
    // lines to write for it: none when that budget is in force on the day already; the day's line,
    // or its removal when the day then holds the budget of the day before; and the removal of the
    // next change when it no longer changes anything. So the section keeps one line per change.
    std::vector<CBudgetLine> Set(int day, int hundredths);

private:
    std::vector<CBudgetChange> m_changes;
};

// The history the settings file's bytes hold in the section of that name (matched as the
// settings match it, without regard to case).
CBudgetHistory BudgetHistoryOfSettings(std::string_view iniBytes, std::string_view section);

// Whether a day's total is above its budget: compared as shown, to two decimals, so that a sum
// of rows that shows as 40.00 is never above 40.
bool BudgetIsOver(double total, double budget);

// A typed budget: "45", "45,5" or "45.50", white space around it allowed; rounded to hundredths
// (half up), then 10 to 200 points.
enum class BudgetInputError {
    None,
    Empty,     // nothing typed
    NotNumber, // anything but digits with at most one "," or "." between digits
    TooLow,    // below 10 (a minus sign counts as below)
    TooHigh,   // above 200
};
BudgetInputError BudgetParseInput(std::string_view text, int& hundredths);
// Digits with at most one "," or "." and more digits after it, rounded to hundredths half up on
// the digits themselves (45.555 is 45.56, as it reads); false for anything else. Also the Budget
// window's tempo.
bool BudgetParseHundredths(std::string_view text, int& hundredths);
