// What a report holds, read from a small log as its texts in order: a period that starts in the
// middle of a week, days just outside it, a week without days, a budget that changes, rows with
// and without "Met alle regels", the weight trend at both ends and a goal; a period without a
// logged day; and the weeks' numbers at a year's turn.
#include "DayLogTestSupport.h"
#include "WeightTestSupport.h"

#include "daylog/LogDays.h"
#include "daylog/Report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace daylogtest {
namespace {

std::string Section(const char* key, std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::string text = std::string("[") + key + "]\r\nTotaal=0.00\r\n";
    for (const auto& [description, points] : rows)
        text += std::string("\t\"") + description + "\"\t" + points + "\r\n";
    return text;
}

// Out of date order, as a log edited by hand may be; the days on the period's edges and just
// outside them.
const std::string kLog = Section("01/18/2027", {{"Pasta", "25.00"}, {"Saus", "15.00"}, {"2 x Appel", "3.00"}}) +
                         Section("01/05/2027", {{"Vooraf", "10.00"}}) +                   // Tue, before
                         Section("01/06/2027", {{"Brood", "20.00"}, {"Kaas", "15.30"}}) + // Wed, the first day
                         Section("01/10/2027", {{"Taart", "45.10"}}) +                    // Sun, over 40
                         Section("01/24/2027", {{"Friet", "50.00"}}) +                    // Sun, the last, over 45
                         Section("01/25/2027", {{"Daarna", "10.00"}});                    // Mon, after

class ReportTest : public DayLogTest {
protected:
    void SetUp() override
    {
        DayLogTest::SetUp();
        WriteBytes(log, kLog);
        ASSERT_FALSE(LogReadAllDays(CString(log.string()), days).Failed());
    }

    CReport Make(const char* first, const char* last, bool rows, int goalTenths = 900) const
    {
        CReportRequest request;
        request.first = Day(first);
        request.last = Day(last);
        request.rows = rows;
        request.today = Day("2027-02-01");
        request.goalTenths = goalTenths;
        // The budget is 45 from Monday 18 January on.
        const CBudgetHistory budgets(std::vector<std::pair<std::string, std::string>>{{"2027-01-18", "45.00"}});
        // A weighing before the period counts for the trend: 85.0, then 84.9 and 84.71.
        const std::vector<CWeightTrendPoint> trend =
            WeightTrendOf({{Day("2027-01-01"), 850}, {Day("2027-01-06"), 840}, {Day("2027-01-24"), 830}});
        return ReportOf(days, budgets, trend, request);
    }

    std::vector<CLogDatedDay> days;
};

const std::vector<std::string> kFullReport = {
    "Minvaro: rapport",
    "wo 06-01-2027 t/m zo 24-01-2027",
    "Gemaakt op 1 februari 2027",
    "Periode: wo 06-01-2027 t/m zo 24-01-2027 (19 dagen)",
    "Gelogde dagen: 4 dagen van de 19 dagen",
    "Gemiddeld per gelogde dag: 43.35 punten (1084 kcal)",
    "Dagbudget: van 40 tot 45 punten, het wisselt in deze periode (zie elke dag)",
    "Dagen boven het budget: 2 dagen van de 4 gelogde dagen",
    "Gewicht aan het begin (trend): 84,9 kg op wo 06-01-2027",
    "Gewicht aan het eind (trend): 84,7 kg op zo 24-01-2027",
    "Verandering per week: -0,07 kg",
    "Streefgewicht: 90,0 kg",
    "Streefgewicht bereikt op: niet te zeggen: de trend gaat ervan af",
    "Week 1: wo 06-01-2027 t/m zo 10-01-2027",
    "wo 06-01-2027  35.30  van 40",
    "Brood  20.00",
    "Kaas  15.30",
    "zo 10-01-2027  45.10  van 40 (5.10 te veel)",
    "Taart  45.10",
    "Totaal van de week  80.40  van 80 op 2 gelogde dagen, gemiddeld 40.20 per dag",
    "Week 2: ma 11-01-2027 t/m zo 17-01-2027",
    "Geen dagen gelogd in deze week.",
    "Week 3: ma 18-01-2027 t/m zo 24-01-2027",
    "ma 18-01-2027  43.00  van 45",
    "Pasta  25.00",
    "Saus  15.00",
    "2 x Appel  3.00",
    "zo 24-01-2027  50.00  van 45 (5.00 te veel)",
    "Friet  50.00",
    "Totaal van de week  93.00  van 90 op 2 gelogde dagen, gemiddeld 46.50 per dag",
};

TEST_F(ReportTest, HoldsThePeriodsFactsThenEachWeekWithItsDaysAndRows)
{
    const CReport report = Make("2027-01-06", "2027-01-24", true);
    EXPECT_EQ(ReportTextLines(report), kFullReport);
    EXPECT_EQ(report.runningHead, "Minvaro: rapport 06-01-2027 t/m 24-01-2027");

    // Which days are over their budget, for the red on the page.
    std::vector<std::string> over;
    for (const CReportLine& line : report.lines)
        if (line.over)
            over.push_back(line.text.Str());
    EXPECT_EQ(over,
              (std::vector<std::string>{"zo 10-01-2027", "Totaal van de week", "zo 24-01-2027", "Totaal van de week"}));

    // The charts' data: the logged days of the period, its budget's steps, its weighings.
    std::vector<int> bars;
    for (const COverviewDay& day : report.points.days)
        bars.push_back(day.number);
    EXPECT_EQ(bars, (std::vector<int>{Day("2027-01-06"), Day("2027-01-10"), Day("2027-01-18"), Day("2027-01-24")}));
    EXPECT_EQ(report.points.first, Day("2027-01-06"));
    EXPECT_EQ(report.points.last, Day("2027-01-24"));
    EXPECT_EQ(report.points.budgets,
              (std::vector<CBudgetChange>{{Day("2027-01-06"), 4000}, {Day("2027-01-18"), 4500}}));
    ASSERT_EQ(report.weights.size(), 2u);
    EXPECT_EQ(report.weights.front().day, Day("2027-01-06"));
    EXPECT_EQ(report.goalTenths, 900);
}

TEST_F(ReportTest, WithoutAllRowsTheDaysStandAlone)
{
    std::vector<std::string> expected;
    const std::vector<std::string> rows = {"Brood  20.00", "Kaas  15.30",     "Taart  45.10", "Pasta  25.00",
                                           "Saus  15.00",  "2 x Appel  3.00", "Friet  50.00"};
    std::copy_if(kFullReport.begin(), kFullReport.end(), std::back_inserter(expected),
                 [&](const std::string& line) { return std::find(rows.begin(), rows.end(), line) == rows.end(); });
    EXPECT_EQ(ReportTextLines(Make("2027-01-06", "2027-01-24", false)), expected);
}

TEST_F(ReportTest, APeriodWithoutALoggedDaySaysSoAndHasNoWeeks)
{
    const CReport report = Make("2027-01-11", "2027-01-17", true, 0);
    EXPECT_EQ(ReportTextLines(report), (std::vector<std::string>{
                                           "Minvaro: rapport",
                                           "ma 11-01-2027 t/m zo 17-01-2027",
                                           "Gemaakt op 1 februari 2027",
                                           "Periode: ma 11-01-2027 t/m zo 17-01-2027 (7 dagen)",
                                           "Gelogde dagen: geen",
                                           "Dagbudget: 40 punten",
                                           "Gewicht: geen wegingen in deze periode",
                                           "Geen dagen gelogd in deze periode.",
                                       }));
    EXPECT_TRUE(report.lines.empty());
    EXPECT_TRUE(report.points.days.empty());
}

// A period of one day, on each of the edges: the day itself and nothing beside it.
TEST_F(ReportTest, APeriodOfOneDayHoldsThatDayOnly)
{
    for (const char* day : {"2027-01-06", "2027-01-24"}) {
        const CReport report = Make(day, day, false, 0);
        ASSERT_EQ(report.lines.size(), 3u) << day;
        EXPECT_EQ(report.lines[1].kind, ReportLineKind::Day) << day;
        EXPECT_EQ(report.points.days.size(), 1u) << day;
        // One weighing: a change per week cannot be told.
        const std::vector<std::string> text = ReportTextLines(report);
        EXPECT_NE(std::find(text.begin(), text.end(),
                            "Verandering per week: niet te zeggen: de wegingen liggen minder dan een week uit elkaar"),
                  text.end())
            << day;
    }
}

TEST_F(ReportTest, AWeightFileThatCannotBeReadIsSaidInsteadOfTheWeight)
{
    CReportRequest request;
    request.first = Day("2027-01-06");
    request.last = Day("2027-01-24");
    request.today = Day("2027-02-01");
    request.goalTenths = 800;
    request.weightsUnreadable = true;
    const std::vector<std::string> text = ReportTextLines(ReportOf(days, {}, {}, request));
    EXPECT_EQ(std::count(text.begin(), text.end(), "Gewicht: het gewichtsbestand kon niet gelezen worden"), 1);
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](const std::string& line) { return line.rfind("Streefgewicht", 0) == 0; }),
              0);
}

// Weeks in a row without a day are one stretch: after the last logged day to the period's end,
// and also when the period ends in the middle of a week.
TEST_F(ReportTest, WeeksInARowWithoutADayAreOneStretch)
{
    std::vector<std::string> weeks;
    for (const CReportLine& line : Make("2027-01-20", "2027-03-03", false, 0).lines)
        if (line.kind == ReportLineKind::Week || line.kind == ReportLineKind::Note)
            weeks.push_back(line.text.Str());
    EXPECT_EQ(weeks, (std::vector<std::string>{
                         "Week 3: wo 20-01-2027 t/m zo 24-01-2027",
                         "Week 4: ma 25-01-2027 t/m zo 31-01-2027",
                         "Week 5 t/m week 9: ma 01-02-2027 t/m wo 03-03-2027",
                         "Geen dagen gelogd in deze weken.",
                     }));
}

TEST(ReportDate, IsAnIsoDateOfTheCalendar)
{
    int day = 0;
    EXPECT_TRUE(ReportParseDate("2027-01-31", day));
    EXPECT_EQ(day, Day("2027-01-31"));
    EXPECT_TRUE(ReportParseDate("2028-02-29", day));
    for (const char* wrong : {"2027-02-29", "2027-04-31", "2027-13-01", "2027-00-10", "0000-01-01", "2027-1-31",
                              "2027/01/31", "31-01-2027", "2027-01-3x", " 2027-01-31", ""})
        EXPECT_FALSE(ReportParseDate(wrong, day)) << wrong;
}

TEST(ReportWeek, IsTheWeekOfItsThursday)
{
    const struct {
        const char* monday;
        int week;
    } cases[] = {
        {"2026-12-28", 53},                    // its Thursday is 31 December 2026
        {"2027-01-04", 1},  {"2024-12-30", 1}, // Thursday 2 January 2025
        {"2021-01-04", 1},  {"2020-12-28", 53}, {"2027-12-27", 52},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportWeekNumber(Day(c.monday)), c.week) << c.monday;
}

} // namespace
} // namespace daylogtest
