// The report for a dietitian or a coach ("Rapport"): what goes on its pages, worked out from the
// log's days, the budgets, the weighings and the goal weight, as texts in the order they are
// printed and the data of its two charts. No window code: the layout (app/ReportPages.h) sets it
// on A4 pages, draws the charts and numbers the pages.
//
// Page 1 holds the title, the facts of the period (its days, the average per logged day, the
// days over budget, the weight trend at its start and end, the change per week, the goal) and
// the charts; then each week, Monday to Sunday (cut off where the period starts or ends), with
// each logged day's total against its budget, with "Met alle regels" (`rows`) its rows, and the
// week's total and average. Nothing in it names a file or a folder: the report leaves the
// machine, the paths stay on it.
#pragma once

#include "Budget.h"
#include "LogDays.h"
#include "Overview.h"
#include "WeightTrend.h"
#include "toolkit/core/CString.h"

#include <string>
#include <string_view>
#include <vector>

struct CReportRequest {
    int first = 0, last = 0;        // the period, day numbers, both included (first <= last)
    bool rows = false;              // "Met alle regels": every day's rows too
    int today = 0;                  // the day the report is made
    int goalTenths = 0;             // the goal weight in tenths of a kg; 0 for none
    bool weightsUnreadable = false; // the weight file is there but could not be read
};

// A fact of page 1: "Gelogde dagen" and "50 van de 56 dagen".
struct CReportFact {
    CString label;
    CString value;
};

enum class ReportLineKind {
    Week,      // a week's heading: "Week 45: ma 02-11-2026 t/m zo 08-11-2026"; weeks in a row
               // without a logged day are one: "Week 46 t/m week 49: ..."
    Day,       // a logged day: its date, its total and its budget
    Row,       // one of its rows: the description and its points
    WeekTotal, // the week's total and average
    Note,      // a sentence of its own: weeks without a logged day
};

struct CReportLine {
    ReportLineKind kind = ReportLineKind::Note;
    CString text;      // the heading, the date, the description, the total's label, the note
    CString points;    // "38.50": the points, written right-aligned in their column; may be empty
    CString detail;    // after the points: "van 40 (2.50 te veel)"
    bool over = false; // a day, or a week, above its budget
};

struct CReport {
    CString title;  // "Minvaro: rapport"
    CString period; // "ma 02-11-2026 t/m zo 27-12-2026"
    CString made;   // "Gemaakt op 4 januari 2027"
    std::vector<CReportFact> facts;
    // Under the facts, for a period without a logged day: "Geen dagen gelogd in deze periode."
    // (and then no weeks follow).
    CString note;
    // The points chart: the logged days of the period, each week's average, the budget's steps.
    COverview points;
    // The weight chart: the weighings of the period with their trend, and the goal (0: none).
    std::vector<CWeightTrendPoint> weights;
    int goalTenths = 0;
    // From page 2 on: the weeks, in order.
    std::vector<CReportLine> lines;
    // The running head of the pages after the first: "Minvaro: rapport 02-11-2026 t/m 27-12-2026".
    CString runningHead;
};

// The report of the period: days in date order as LogReadAllDays or LogReadDaysBetween give
// them (days outside the period are passed over), the trend of every weighing (WeightTrendOf).
CReport ReportOf(const std::vector<CLogDatedDay>& days, const CBudgetHistory& budgets,
                 const std::vector<CWeightTrendPoint>& trend, const CReportRequest& request);

// The report's texts in order, a line each, as a reader of the page reads them: the title, the
// period, the facts ("label: value"), the note, then every line of the weeks (its parts joined by two
// spaces). For the tests, and to compare with the text of the PDF.
std::vector<std::string> ReportTextLines(const CReport& report);

// An ISO date of the calendar, "2027-01-31", as a day number; false for anything else.
bool ReportParseDate(std::string_view text, int& dayNumber);

// A week's number as a Dutch calendar has it (ISO 8601: the week that holds its Thursday),
// from its Monday's day number.
int ReportWeekNumber(int monday);
