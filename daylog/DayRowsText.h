// Rows of a day as plain text, to copy to the clipboard and to paste from it: one row a line,
// `description<TAB>points`, the points with two decimals and "." ("2 x Appel\t2.00"), every
// line ended by "\n", the last one too, as spreadsheets copy their rows. So copied rows paste
// into a spreadsheet as two columns, and two columns copied from a spreadsheet paste as rows.
#pragma once

#include "diet/Diet.h"

#include "LogDay.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A description may hold at most this many bytes: an own food's longest (1000 bytes) with the
// longest amount before it ("19,75 x "), far below a log line the reader holds whole.
inline constexpr std::size_t kDayRowMaxDescriptionBytes = 1024;
// The points of one portion may be at most what an own food may have (1000 points); a row of
// N portions ("2 x Appel") may have N times that.
inline constexpr long kDayRowMaxPortionHundredths = kDietMaxPortionPoints * 100L;

enum class DayRowsError {
    None,
    NoTab,       // no tab between description and points
    ExtraColumn, // a third column that is not empty
    EmptyDescription,
    QuoteInDescription, // the log quotes descriptions: a double quote would be lost
    ControlInDescription,
    LongDescription,
    PointsNotNumber,
    PointsNegative,
    PointsTooHigh,
};

struct CDayRowsProblem {
    DayRowsError error = DayRowsError::None;
    std::size_t line = 0; // counted from 1, empty lines included
    std::string text;     // the line as it stands, without its line end
};

// The rows as text. A description that holds a tab or a line end (only a log edited by hand
// has one) gets a space in its place, so that every copy pastes back.
std::string DayRowsText(const std::vector<CLogRow>& rows);

// The rows of a text as copied above or from a spreadsheet: "," or "." as decimal point
// ("Brood\t1,5" is 1.50 points, rounded to two decimals), LF or CR LF line ends, spaces around
// either column, empty lines anywhere (skipped), empty columns after the points. False at the
// first line that is no such row, with rows left empty: a paste adds all of its rows or none.
bool DayRowsParse(std::string_view text, std::vector<CLogRow>& rows, CDayRowsProblem& problem);

// A description as typed or pasted, checked for the log: spaces at either end dropped, and no
// double quote, control character or more than kDayRowMaxDescriptionBytes.
DayRowsError DayRowsCheckDescription(std::string_view typed, std::string& description);
