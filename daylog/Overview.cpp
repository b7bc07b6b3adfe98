/*
 * Works out which days a period covers and gathers the logged days in it into day, week and budget
 * lists. OverviewOf turns a named period into a span with OverviewPeriodSpan and hands it to
 * OverviewOfSpan, which walks the days twice: once for the days and week averages, once for the
 * whole weeks' totals. Dates are compared as day numbers throughout. The days must come in date
 * order, since the first and last are taken as the extremes and weeks are built by looking only at
 * the latest one.
 */
#include "Overview.h"

#include <algorithm>

// Civil dates to day numbers and back on the proleptic Gregorian calendar, by eras of 400 years
// (146,097 days), which makes both directions exact without tables.
int OverviewDayNumber(int year, int month, int day)
{
    // January and February count as the end of the year before, so that a leap day is the last day
    // of its year and shifts no later month.
    const int y = year - (month <= 2);
    // Division rounds toward zero, so negative years are moved down first: year -1 gives era -1
    // and year 399 of it.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void OverviewDateOfDayNumber(int number, int& year, int& month, int& day)
{
    const int z = number + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 stays exact; the era's last
    // day, 146096, gives 145999 / 365 = 399.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yearOfEra + era * 400 + (month <= 2);
}

// The remainder of a negative number is negative, hence the added 7: day -1 gives -1 + 7 + 3 = 9,
// so 2, a Wednesday.
int OverviewWeekday(int number)
{
    // 1 January 1970 was a Thursday.
    return ((number % 7) + 7 + 3) % 7;
}

COverviewSpan OverviewPeriodSpan(OverviewPeriod period, int today, int earliest, int latest)
{
    switch (period) {
    case OverviewPeriod::FourWeeks:
        return {today - 27, today};
    case OverviewPeriod::EightWeeks:
        return {today - 55, today};
    case OverviewPeriod::Year: {
        int year = 0, month = 0, day = 0;
        OverviewDateOfDayNumber(today, year, month, day);
        // 29 February has no date a year earlier: the year then starts on 1 March.
        const bool leapDay = month == 2 && day == 29;
        // On 29 February 2028 this is 28 February 2027 plus one: 1 March 2027.
        return {OverviewDayNumber(year - 1, month, leapDay ? 28 : day) + 1, today};
    }
    case OverviewPeriod::All:
        break;
    }
    return {std::min(today, earliest), std::max(today, latest)};
}

OverviewPeriod OverviewFirstPeriod(const std::vector<CLogDatedDay>& days, int today)
{
    if (days.empty())
        return OverviewPeriod::FourWeeks;
    // Relies on date order. A day logged ahead of today also fails the four weeks' test below and
    // so opens eight weeks.
    const int earliest = OverviewDayNumber(days.front().year, days.front().month, days.front().day);
    const int latest = OverviewDayNumber(days.back().year, days.back().month, days.back().day);
    const COverviewSpan four = OverviewPeriodSpan(OverviewPeriod::FourWeeks, today, earliest, latest);
    return earliest >= four.first && latest <= four.last ? OverviewPeriod::FourWeeks : OverviewPeriod::EightWeeks;
}

COverview OverviewOf(const std::vector<CLogDatedDay>& days, OverviewPeriod period, int year, int month, int day,
                     const CBudgetHistory& budgets)
{
    const int today = OverviewDayNumber(year, month, day);
    const int earliest =
        days.empty() ? today : OverviewDayNumber(days.front().year, days.front().month, days.front().day);
    const int latest = days.empty() ? today : OverviewDayNumber(days.back().year, days.back().month, days.back().day);
    return OverviewOfSpan(days, OverviewPeriodSpan(period, today, earliest, latest), budgets);
}

COverview OverviewOfSpan(const std::vector<CLogDatedDay>& days, COverviewSpan span, const CBudgetHistory& budgets)
{
    COverview overview;
    overview.first = span.first;
    overview.last = span.last;

    long double sum = 0; // as the main window's average, wide enough for any totals
    for (const CLogDatedDay& logged : days) {
        const int number = OverviewDayNumber(logged.year, logged.month, logged.day);
        if (number < overview.first || number > overview.last)
            continue;
        overview.days.push_back({number, logged.year, logged.month, logged.day, logged.total, budgets.On(number)});
        sum += logged.total;
        const int monday = number - OverviewWeekday(number);
        // Comparing with the last week alone is enough in date order; a day out of order would
        // open its week twice.
        if (overview.weeks.empty() || overview.weeks.back().monday != monday)
            overview.weeks.push_back({monday, 0, 0, 0, budgets.Week(monday)});
        COverviewWeek& week = overview.weeks.back();
        // The running mean, so that a week of huge totals cannot add up to infinity.
        ++week.days;
        // Totals of 30 and then 40 give 30 + (40 - 30) / 2 = 35.
        week.average += (logged.total - week.average) / week.days;
    }
    if (!overview.days.empty())
        overview.average = static_cast<double>(sum / static_cast<long double>(overview.days.size()));

    // Each week's total over all of its days: the period may cut the first week, and days may be
    // logged ahead of today.
    auto week = overview.weeks.begin();
    for (const CLogDatedDay& logged : days) {
        const int number = OverviewDayNumber(logged.year, logged.month, logged.day);
        // Weeks and days both ascend, so the week only moves forward. A day before its Monday lies
        // in a week that has no entry and is skipped.
        while (week != overview.weeks.end() && week->monday + 7 <= number)
            ++week;
        if (week == overview.weeks.end())
            break;
        if (number >= week->monday)
            week->total += logged.total;
    }

    // A change on the first day itself is already in this step, so the loop takes only later ones.
    overview.budgets.push_back({overview.first, budgets.HundredthsOn(overview.first)});
    for (const CBudgetChange& change : budgets.Changes())
        if (change.day > overview.first && change.day <= overview.last)
            overview.budgets.push_back(change);
    return overview;
}
