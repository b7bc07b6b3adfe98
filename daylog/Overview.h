// The overview of the weeks, computed from every day of the log (LogReadAllDays): the logged
// days of a period that ends today, the average of each week (Monday to Sunday) over its logged
// days in the period, each week's total against the budgets of its days, and the period's
// average per logged day. No window code, so that the tests and the benchmark use it as the
// overview window does.
#pragma once

#include "Budget.h"
#include "LogDays.h"

#include <vector>

// The periods to choose from. The weeks count back from today: "4 weken" are the 28 days up to
// and including today, "8 weken" the 56 days; "Jaar" runs from the day after today's date one
// year earlier through today; "Alles" is every logged day, days logged ahead of today included.
enum class OverviewPeriod { FourWeeks, EightWeeks, Year, All };

// A date as a day number, days since 1 January 1970, so that periods and weeks are plain counts.
int OverviewDayNumber(int year, int month, int day);
void OverviewDateOfDayNumber(int number, int& year, int& month, int& day);
// 0 for Monday up to 6 for Sunday.
int OverviewWeekday(int number);

// The days of a period, day numbers, both included.
struct COverviewSpan {
    int first = 0, last = 0;
};

// The days of a period ending on today (a day number), as the overview and the weight journey
// show them. "Alles" reaches from the earlier of today and `earliest` to the later of today and
// `latest`: the first and the last day that hold something (today for both when nothing does).
COverviewSpan OverviewPeriodSpan(OverviewPeriod period, int today, int earliest, int latest);

// The period the overview opens with when the user has kept none: the shortest that holds every
// logged day, but not longer than "8 weken", so that a long diary opens on its recent weeks and
// a new one is not squeezed into a corner of the chart. `days` in date order.
OverviewPeriod OverviewFirstPeriod(const std::vector<CLogDatedDay>& days, int today);

struct COverviewDay {
    int number = 0;
    int year = 0, month = 0, day = 0;
    double total = 0;
    double budget = kDietDailyPoints; // the budget in force on the day
};

struct COverviewWeek {
    int monday = 0; // the day number of its Monday, also when the period starts later in the week
    int days = 0;   // its logged days in the period
    double average = 0;
    // The whole week, Monday to Sunday, also the days of it outside the period: the totals of
    // its logged days, and the budgets of its seven days.
    double total = 0;
    double budget = 0;
};

struct COverview {
    int first = 0, last = 0;          // the period, day numbers, both included
    std::vector<COverviewDay> days;   // the logged days in the period, in date order
    std::vector<COverviewWeek> weeks; // the weeks that have logged days in the period, in order
    double average = 0;               // per logged day of the period; 0 without days
    // The budget through the period, as steps: the first from the period's first day, then one for
    // each change within it, in date order.
    std::vector<CBudgetChange> budgets;
};

// The overview of a period ending on today (a local date); days in date order, as
// LogReadAllDays gives them; the budget of each day from budgets.
COverview OverviewOf(const std::vector<CLogDatedDay>& days, OverviewPeriod period, int year, int month, int day,
                     const CBudgetHistory& budgets = {});
// The same for any span of days (a report's period).
COverview OverviewOfSpan(const std::vector<CLogDatedDay>& days, COverviewSpan span, const CBudgetHistory& budgets = {});
