// Every day of the log at once, in date order, read in one pass: for the overview of the weeks
// and for the export. A day is what the main window shows of it: the first section with its
// key, its entries as the reader takes them, and their points as shown (two decimals). Sections
// whose header is no date (an edited log) are left out.
#pragma once

#include "FileResult.h"
#include "LogDay.h"
#include "toolkit/core/CString.h"

#include <string>
#include <vector>

struct CLogDatedDay {
    int year = 0, month = 0, day = 0;
    CString key;      // as in the log: mm/dd/yyyy
    CLogDay content;  // its rows, their points as shown
    double total = 0; // the sum of the rows' shown points, as the day's total label has it
};

// LogUnreadable, with the errno, when the log is there but cannot be read (then no days); a
// missing log has no days (and sets *missing where asked).
CFileResult LogReadAllDays(const CString& path, std::vector<CLogDatedDay>& days, bool* missing = nullptr);
// The same for the days from first to last (day numbers, OverviewDayNumber; both included) only:
// one pass as well, the rows of the other days passed over unread.
CFileResult LogReadDaysBetween(const CString& path, int first, int last, std::vector<CLogDatedDay>& days);

// The days as CSV (RFC 4180): UTF-8, CR LF, the header "date,description,points", one row per
// entry with the ISO date and the points with two decimals; a field is quoted only when it
// holds a comma, a double quote or a line break, its quotes doubled. A description that a
// spreadsheet would take for a formula (starting with =, +, -, @, a tab or a CR) is quoted with
// a single quote before it, which makes it text there: "'=1+1". Descriptions that are not UTF-8
// are taken as Windows-1252, as on the screen.
std::string ExportCsvOf(const std::vector<CLogDatedDay>& days);
