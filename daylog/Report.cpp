/*
 * Builds a report on a period as plain data, a list of facts followed by lines week by week, and
 * can flatten it to text. ReportOf gets the period's days and budget steps from OverviewOfSpan,
 * copies the weighings that fall in the period, adds the facts and then walks the logged days
 * once, one calendar week at a time. AddWeightFacts reads the weighings from the report itself, so
 * they must be filled in before it runs. The logged days must be in date order, and dates are day
 * numbers until they are written out.
 */
#include "Report.h"

#include "diet/Diet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// Indexed by OverviewWeekday, so Monday comes first; the months below are indexed by month - 1.
const char* const kWeekdays[] = {"ma", "di", "wo", "do", "vr", "za", "zo"};
const char* const kMonths[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                               "juli",    "augustus", "september", "oktober", "november", "december"};

// "02-11-2026".
CString ShortDate(int number)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(number, year, month, day);
    CString text;
    text.Format("%02d-%02d-%04d", day, month, year);
    return text;
}

// "ma 02-11-2026".
CString DateText(int number)
{
    return CString(kWeekdays[OverviewWeekday(number)]) + " " + ShortDate(number);
}

// "4 januari 2027".
CString LongDate(int number)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(number, year, month, day);
    CString text;
    text.Format("%d %s %d", day, kMonths[month - 1], year);
    return text;
}

// Points keep their decimal point, while the kilogram texts below swap it for a comma.
CString PointsText(double points)
{
    CString text;
    text.Format("%.2f", points);
    return text;
}

// A budget as the overview writes it: "40", or "45.50" with decimals.
CString BudgetText(double budget)
{
    CString text;
    if (budget == std::floor(budget))
        text.Format("%.0f", budget);
    else
        text.Format("%.2f", budget);
    return text;
}

// Kilograms the Dutch way, with one decimal: "81,0".
CString KgText(double kg)
{
    CString text;
    text.Format("%.1f", kg);
    text.Replace(".", ",");
    return text;
}

// A change in kilograms with its sign: "-0,40 kg", "+0,25 kg".
CString ChangeText(double kg)
{
    CString text;
    text.Format("%+.2f kg", kg);
    // A tiny loss such as -0.004 rounds to "-0.00 kg", which would show a minus on no change. The
    // test must come before the comma is put in, or it would never match.
    if (text == "-0.00 kg")
        text = "+0.00 kg";
    text.Replace(".", ",");
    return text;
}

// Only 1 takes the singular; 0 gives "0 dagen".
CString Count(int count, const char* one, const char* more)
{
    CString text;
    text.Format("%d %s", count, count == 1 ? one : more);
    return text;
}

// Parts left out stay empty, and ReportTextLines skips empty parts when it joins a line.
CReportLine Line(ReportLineKind kind, CString text, CString points = {}, CString detail = {}, bool over = false)
{
    return {kind, std::move(text), std::move(points), std::move(detail), over};
}

int DayNumberOf(const CLogDatedDay& day)
{
    return OverviewDayNumber(day.year, day.month, day.day);
}

// The weight facts: the trend at the first and the last weighing of the period, its change per
// week between them, and the goal with the day the trend gets there.
void AddWeightFacts(CReport& report, const std::vector<CWeightTrendPoint>& trend, const CReportRequest& request)
{
    // Returns before the goal as well, since without weighings there is no trend to project.
    if (request.weightsUnreadable) {
        report.facts.push_back({"Gewicht", "het gewichtsbestand kon niet gelezen worden"});
        return;
    }
    // Only the period's weighings, as ReportOf copied them; the projection further down gets the
    // whole trend, so that it can also use weighings from before a short period.
    const std::vector<CWeightTrendPoint>& shown = report.weights;
    if (shown.empty()) {
        report.facts.push_back({"Gewicht", "geen wegingen in deze periode"});
    } else {
        const CWeightTrendPoint& start = shown.front();
        const CWeightTrendPoint& end = shown.back();
        report.facts.push_back(
            {"Gewicht aan het begin (trend)", KgText(start.trend) + " kg op " + DateText(start.day)});
        report.facts.push_back({"Gewicht aan het eind (trend)", KgText(end.trend) + " kg op " + DateText(end.day)});
        // Over less than a week a change per week says more about the scale than the body.
        const int days = end.day - start.day;
        // From 82.0 to 81.0 in 14 days is -1.0 * 7 / 14, "-0,50 kg". With a single weighing start
        // and end are the same point and days is 0, so this test also keeps the division from
        // running on zero.
        report.facts.push_back({"Verandering per week",
                                days >= 7
                                    ? ChangeText((end.trend - start.trend) * 7.0 / days)
                                    : CString("niet te zeggen: de wegingen liggen minder dan een week uit elkaar")});
    }
    // Zero or less means that no goal is set. An empty period still gets this far, so its goal is
    // reported all the same.
    if (request.goalTenths <= 0)
        return;
    // At the pace of the 4 weeks up to the period's end (or today, for a period that runs on).
    const int until = std::min(request.last, request.today);
    // The earlier of the two dates, so that a period reaching past today does not measure its pace
    // over days still to come.
    const CWeightProjection projection = WeightProjectionOf(trend, until, request.goalTenths);
    const CString goal = KgText(request.goalTenths / 10.0) + " kg";
    const CString pace = "bij het tempo van de 4 weken tot " + ShortDate(until);
    // Each state writes its own facts and returns. Only Towards uses projection.day; a reached
    // goal needs one fact, the others give the goal and then what can be said of its date.
    switch (projection.state) {
    case WeightGoalState::Reached:
        report.facts.push_back({"Streefgewicht", goal + " (bereikt)"});
        return;
    case WeightGoalState::Towards:
        report.facts.push_back({"Streefgewicht", goal});
        report.facts.push_back({"Streefgewicht bereikt op", LongDate(projection.day) + " (" + pace + ")"});
        return;
    case WeightGoalState::Later:
        report.facts.push_back({"Streefgewicht", goal});
        report.facts.push_back({"Streefgewicht bereikt op", "later dan over een jaar (" + pace + ")"});
        return;
    case WeightGoalState::Flat:
        report.facts.push_back({"Streefgewicht", goal});
        report.facts.push_back({"Streefgewicht bereikt op", "niet te zeggen: de trend staat stil"});
        return;
    case WeightGoalState::Away:
        report.facts.push_back({"Streefgewicht", goal});
        report.facts.push_back({"Streefgewicht bereikt op", "niet te zeggen: de trend gaat ervan af"});
        return;
    case WeightGoalState::Unknown:
        report.facts.push_back({"Streefgewicht", goal});
        report.facts.push_back({"Streefgewicht bereikt op", "niet te zeggen: te weinig wegingen"});
        return;
    }
}

} // namespace

// Reads exactly yyyy-mm-dd, ten characters without blanks around them. On false dayNumber keeps
// the value it had.
bool ReportParseDate(std::string_view text, int& dayNumber)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i)
        for (std::size_t k = starts[i]; k < starts[i] + lengths[i]; ++k) {
            if (text[k] < '0' || text[k] > '9')
                return false;
            parts[i] = parts[i] * 10 + (text[k] - '0');
        }
    // A date of the calendar: 31 April or 29 February 2027 comes back as another day.
    const int number = OverviewDayNumber(parts[0], parts[1], parts[2]);
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(number, year, month, day);
    // Month 13 or day 00 comes back as another date too and is refused here. Year 0 would survive
    // the round trip, so it has a test of its own.
    if (parts[0] < 1 || year != parts[0] || month != parts[1] || day != parts[2])
        return false;
    dayNumber = number;
    return true;
}

// The week belongs to the year its Thursday falls in, as in ISO 8601, so the argument must be a
// Monday. For Monday 28 December 2026 the Thursday is 31 December, 364 days after 1 January: 364 /
// 7 + 1 = week 53.
int ReportWeekNumber(int monday)
{
    const int thursday = monday + 3;
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(thursday, year, month, day);
    return (thursday - OverviewDayNumber(year, 1, 1)) / 7 + 1;
}

CReport ReportOf(const std::vector<CLogDatedDay>& days, const CBudgetHistory& budgets,
                 const std::vector<CWeightTrendPoint>& trend, const CReportRequest& request)
{
    const int first = request.first;
    // A period whose end lies before its start becomes the single day of its start, so span below
    // is at least 1.
    const int last = std::max(request.first, request.last);
    CReport report;
    report.title = "Minvaro: rapport";
    report.period = DateText(first) + " t/m " + DateText(last);
    report.made = "Gemaakt op " + LongDate(request.today);
    report.runningHead = "Minvaro: rapport " + ShortDate(first) + " t/m " + ShortDate(last);

    report.points = OverviewOfSpan(days, {first, last}, budgets);
    const auto inPeriod = [&](const CWeightTrendPoint& point) { return point.day >= first && point.day <= last; };
    // Has to be done before AddWeightFacts, which takes its first and last weighing from this
    // list.
    std::copy_if(trend.begin(), trend.end(), std::back_inserter(report.weights), inPeriod);
    report.goalTenths = request.goalTenths > 0 ? request.goalTenths : 0;

    // Page 1: the facts.
    const int span = last - first + 1;
    const std::vector<COverviewDay>& logged = report.points.days;
    const int count = static_cast<int>(logged.size());
    report.facts.push_back({"Periode", report.period + " (" + Count(span, "dag", "dagen") + ")"});
    report.facts.push_back(
        {"Gelogde dagen",
         count == 0 ? CString("geen") : Count(count, "dag", "dagen") + " van de " + Count(span, "dag", "dagen")});
    if (count > 0) {
        CString average;
        average.Format("%.2f punten (%.0f kcal)", report.points.average, report.points.average * kDietKcalPerPoint);
        report.facts.push_back({"Gemiddeld per gelogde dag", average});
    }
    const std::vector<CBudgetChange>& steps = report.points.budgets;
    // The first step is the budget on the period's first day, so a second one means that the
    // budget changed within the period. Steps of 40 and 45.50 are then written as "van 40 tot
    // 45.50 punten".
    if (steps.size() <= 1) {
        report.facts.push_back(
            {"Dagbudget", BudgetText(steps.empty() ? kDietDailyPoints : steps.front().Points()) + " punten"});
    } else {
        const auto [low, high] =
            std::minmax_element(steps.begin(), steps.end(), [](const CBudgetChange& a, const CBudgetChange& b) {
                return a.hundredths < b.hundredths;
            });
        report.facts.push_back({"Dagbudget", "van " + BudgetText(low->Points()) + " tot " + BudgetText(high->Points()) +
                                                 " punten, het wisselt in deze periode (zie elke dag)"});
    }
    if (count > 0) {
        // Each day is held against the budget in force on that day, not against one budget for the
        // period.
        const int over = static_cast<int>(std::count_if(
            logged.begin(), logged.end(), [](const COverviewDay& day) { return BudgetIsOver(day.total, day.budget); }));
        report.facts.push_back({"Dagen boven het budget", Count(over, "dag", "dagen") + " van de " +
                                                              Count(count, "gelogde dag", "gelogde dagen")});
    }
    // Comes before the return for a period without logged days, so that its weighings are still
    // reported.
    AddWeightFacts(report, trend, request);
    if (count == 0) {
        report.note = "Geen dagen gelogd in deze periode.";
        return report;
    }

    // Then the weeks, Monday to Sunday, cut to the period.
    auto day = std::lower_bound(days.begin(), days.end(), first,
                                [](const CLogDatedDay& d, int number) { return DayNumberOf(d) < number; });
    // When the days run out this gives last + 1, which lies past every week's end, so the
    // remaining weeks count as empty without a separate test.
    const auto nextLogged = [&] { return day == days.end() ? last + 1 : DayNumberOf(*day); };
    // The first Monday may lie before the period; from and to cut the first and last week to it,
    // while the week number still comes from the real Monday.
    for (int monday = first - OverviewWeekday(first); monday <= last; monday += 7) {
        const int from = std::max(monday, first);
        CString heading;
        heading.Format("Week %d: ", ReportWeekNumber(monday));
        // Weeks in a row without a logged day are one stretch, however long: a year away from the
        // diary is one line, not fifty.
        if (nextLogged() > std::min(monday + 6, last)) {
            int lastMonday = monday;
            // Looks one week ahead: lastMonday + 13 is the Sunday of the next week. With Mondays
            // 0, 7, 14 and 21, last at 27 and the next logged day at 22, lastMonday goes to 7 and
            // 14 and stops there, as 22 is not past 27. The stretch is then 0 to 20.
            while (lastMonday + 7 <= last && nextLogged() > std::min(lastMonday + 13, last))
                lastMonday += 7;
            if (lastMonday != monday)
                heading.Format("Week %d t/m week %d: ", ReportWeekNumber(monday), ReportWeekNumber(lastMonday));
            const int to = std::min(lastMonday + 6, last);
            report.lines.push_back(Line(ReportLineKind::Week, heading + DateText(from) + " t/m " + DateText(to)));
            report.lines.push_back(Line(ReportLineKind::Note, lastMonday == monday
                                                                  ? "Geen dagen gelogd in deze week."
                                                                  : "Geen dagen gelogd in deze weken."));
            // The loop's own step of 7 then lands on the first week after the stretch.
            monday = lastMonday;
            continue;
        }
        const int to = std::min(monday + 6, last);
        report.lines.push_back(Line(ReportLineKind::Week, heading + DateText(from) + " t/m " + DateText(to)));
        double total = 0, budget = 0;
        int weekDays = 0;
        // The test for an empty week has made sure that a logged day lies at or before to, so this
        // runs at least once and weekDays is not 0 in the average below.
        for (; day != days.end() && DayNumberOf(*day) <= to; ++day) {
            const int number = DayNumberOf(*day);
            const double dayBudget = budgets.On(number);
            const bool over = BudgetIsOver(day->total, dayBudget);
            // A day of 43.50 on a budget of 40 reads "van 40 (3.50 te veel)".
            CString detail = "van " + BudgetText(dayBudget);
            if (over)
                detail += " (" + PointsText(day->total - dayBudget) + " te veel)";
            report.lines.push_back(Line(ReportLineKind::Day, DateText(number), PointsText(day->total), detail, over));
            if (request.rows)
                for (const CLogRow& row : day->content.rows)
                    report.lines.push_back(Line(ReportLineKind::Row, row.description, PointsText(row.points)));
            total += day->total;
            // Adds up the budgets of the logged days only: three logged days at 40 make 120. This
            // differs from the overview's weeks, whose budget covers all seven days, so the two
            // can judge the same week differently.
            budget += dayBudget;
            ++weekDays;
        }
        CString detail;
        detail.Format("van %s op %s, gemiddeld %.2f per dag", BudgetText(budget).GetString(),
                      Count(weekDays, "gelogde dag", "gelogde dagen").GetString(), total / weekDays);
        report.lines.push_back(
            {ReportLineKind::WeekTotal, "Totaal van de week", PointsText(total), detail, BudgetIsOver(total, budget)});
    }
    return report;
}

// Title, period and date come first, then the facts, the note if there is one, and the lines in
// report order. The running head is left out.
std::vector<std::string> ReportTextLines(const CReport& report)
{
    std::vector<std::string> text = {report.title.Str(), report.period.Str(), report.made.Str()};
    for (const CReportFact& fact : report.facts)
        text.push_back(fact.label.Str() + ": " + fact.value.Str());
    if (!report.note.IsEmpty())
        text.push_back(report.note.Str());
    for (const CReportLine& line : report.lines) {
        std::string joined;
        // Joins the filled parts with two spaces, as in "wo 04-11-2026  43.50  van 40 (3.50 te
        // veel)"; a heading or note has only its text and gets no trailing blanks.
        for (const CString* part : {&line.text, &line.points, &line.detail}) {
            if (part->IsEmpty())
                continue;
            if (!joined.empty())
                joined += "  ";
            joined += part->Str();
        }
        text.push_back(joined);
    }
    return text;
}
