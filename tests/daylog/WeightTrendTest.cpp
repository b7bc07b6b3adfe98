// The weight trend and what is said of it, as tables: the smoothing, the weighings of each
// period, the trend now, the pace of the last 4 weeks' weighings and how sure it is, the
// projection to a goal and the BMI;
// and a hand-written file of 60 days whose table of trends was worked out apart from the program.
#include "DayLogTestSupport.h"
#include "WeightTestSupport.h"

#include "daylog/WeightTrend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace daylogtest {
namespace {

const int kToday = Day("2027-03-10");

TEST(WeightTrend, SmoothsATenthTowardsEachWeighingInDateOrder)
{
    const struct {
        std::vector<CWeighing> weighings;
        std::vector<double> trend;
    } cases[] = {
        {{}, {}},
        {{{100, 825}}, {82.5}},
        // Days without a weighing do not count: day 105 follows day 101 as if next.
        {{{100, 800}, {101, 820}, {105, 790}, {106, 790}}, {80.0, 80.2, 80.08, 79.972}},
    };
    for (const auto& c : cases) {
        const std::vector<CWeightTrendPoint> trend = WeightTrendOf(c.weighings);
        ASSERT_EQ(trend.size(), c.trend.size());
        for (std::size_t i = 0; i < trend.size(); ++i) {
            EXPECT_EQ(trend[i].day, c.weighings[i].day);
            EXPECT_EQ(trend[i].tenths, c.weighings[i].tenths);
            EXPECT_NEAR(trend[i].trend, c.trend[i], 1e-9) << i;
        }
    }
}

// The overview's periods, ending on a 29 February, with weighings at each period's edges and
// one made ahead of today.
TEST(WeightTrend, EachPeriodHoldsTheWeighingsOfItsDays)
{
    std::vector<CWeighing> weighings;
    for (const char* day : {"2027-02-28", "2027-03-01", "2028-01-04", "2028-01-05", "2028-02-01", "2028-02-02",
                            "2028-02-29", "2028-03-02"})
        weighings.push_back({Day(day), 800});
    const std::vector<CWeightTrendPoint> trend = WeightTrendOf(weighings);
    const struct {
        OverviewPeriod period;
        const char* today;
        const char *first, *last;
        std::vector<std::string> days;
    } cases[] = {
        {OverviewPeriod::FourWeeks, "2028-02-29", "2028-02-02", "2028-02-29", {"2028-02-02", "2028-02-29"}},
        {OverviewPeriod::EightWeeks,
         "2028-02-29",
         "2028-01-05",
         "2028-02-29",
         {"2028-01-05", "2028-02-01", "2028-02-02", "2028-02-29"}},
        {OverviewPeriod::Year,
         "2028-02-29",
         "2027-03-01",
         "2028-02-29",
         {"2027-03-01", "2028-01-04", "2028-01-05", "2028-02-01", "2028-02-02", "2028-02-29"}},
        {OverviewPeriod::Year, "2027-06-15", "2026-06-16", "2027-06-15", {"2027-02-28", "2027-03-01"}},
        {OverviewPeriod::All,
         "2028-02-29",
         "2027-02-28",
         "2028-03-02",
         {"2027-02-28", "2027-03-01", "2028-01-04", "2028-01-05", "2028-02-01", "2028-02-02", "2028-02-29",
          "2028-03-02"}},
        {OverviewPeriod::All,
         "2029-01-01",
         "2027-02-28",
         "2029-01-01",
         {"2027-02-28", "2027-03-01", "2028-01-04", "2028-01-05", "2028-02-01", "2028-02-02", "2028-02-29",
          "2028-03-02"}},
    };
    for (const auto& c : cases) {
        const CWeightPeriod period = WeightPeriodOf(trend, c.period, Day(c.today));
        EXPECT_EQ(Iso(period.first), c.first) << c.today;
        EXPECT_EQ(Iso(period.last), c.last) << c.today;
        std::vector<std::string> days;
        for (std::size_t i = period.begin; i < period.end; ++i)
            days.push_back(Iso(trend[i].day));
        EXPECT_EQ(days, c.days) << c.today;
    }
    const CWeightPeriod none = WeightPeriodOf({}, OverviewPeriod::All, kToday);
    EXPECT_EQ(none.first, kToday);
    EXPECT_EQ(none.last, kToday);
    EXPECT_EQ(none.begin, none.end);
}

TEST(WeightTrend, NowIsTheLastWeighingOnOrBeforeToday)
{
    const std::vector<CWeightTrendPoint> trend = {
        {kToday - 20, 800, 80.0}, {kToday - 10, 820, 80.2}, {kToday + 3, 790, 80.1}};
    const struct {
        int today;
        std::optional<int> day;
    } cases[] = {{-21, std::nullopt}, {-20, -20}, {-11, -20}, {-10, -10}, {0, -10}, {3, 3}};
    for (const auto& c : cases) {
        const std::optional<CWeightTrendPoint> now = WeightTrendNow(trend, kToday + c.today);
        ASSERT_EQ(now.has_value(), c.day.has_value()) << c.today;
        if (now) {
            EXPECT_EQ(now->day, kToday + *c.day) << c.today;
        }
    }
}

// Weighings of today + offset, given as kilograms, with their trend.
std::vector<CWeightTrendPoint> Weighed(const std::vector<std::pair<int, double>>& kgs)
{
    std::vector<CWeighing> weighings;
    weighings.reserve(kgs.size());
    for (const auto& [offset, kg] : kgs)
        weighings.push_back({kToday + offset, static_cast<int>(std::lround(kg * 10))});
    return WeightTrendOf(weighings);
}

// Weighings from today + first to today + last, every step days, at0 kg today and changing by
// perDay: with values whole in tenths, the least-squares line is the line itself.
std::vector<CWeightTrendPoint> Line(int first, int last, int step, double at0, double perDay)
{
    std::vector<std::pair<int, double>> kgs;
    for (int offset = first; offset <= last; offset += step)
        kgs.emplace_back(offset, at0 + perDay * offset);
    return Weighed(kgs);
}

// The slopes of the scattered cases were worked out by hand from the least-squares formula,
// slope = sum((x - mean x)(y - mean y)) / sum((x - mean x)^2), x in days, times 7:
//   the five weighings, days 0 1 3 4 5 at 92.4 92.0 91.5 91.2 90.8: -5.24 / 17.2 x 7 =
//   -2.1326; seven days at 80.0 80.6 79.8 80.1 79.5 79.9 79.2: -4.1 / 28 x 7 = -1.025.
TEST(WeightTrend, PaceIsTheLeastSquaresSlopeOfTheLastFourWeeksWeighings)
{
    const struct {
        const char* what;
        std::vector<CWeightTrendPoint> trend;
        std::optional<int> from; // offsets from today; none: no pace
        int to;
        double kgPerWeek;
        int weighings, days;
        bool sure;
        CWeightPaceNeed need; // with no pace
    } cases[] = {
        {"daily for six weeks", Line(-41, 0, 1, 80.0, -0.1), -27, 0, -0.7, 28, 28, true, {}},
        {"not weighed yet today", Line(-41, -1, 1, 80.0, -0.1), -27, -1, -0.7, 27, 27, true, {}},
        {"weighed ahead of today", Line(-41, 5, 1, 80.0, 0.1), -27, 0, 0.7, 28, 28, true, {}},
        {"weekly", Line(-42, 0, 7, 80.0, -0.1), -21, 0, -0.7, 4, 22, true, {}},
        {"the issue's five weighings over six days",
         Weighed({{-5, 92.4}, {-4, 92.0}, {-2, 91.5}, {-1, 91.2}, {0, 90.8}}),
         -5,
         0,
         -2.1326,
         5,
         6,
         false,
         {}},
        {"scattered, a week",
         Weighed({{-6, 80.0}, {-5, 80.6}, {-4, 79.8}, {-3, 80.1}, {-2, 79.5}, {-1, 79.9}, {0, 79.2}}),
         -6,
         0,
         -1.025,
         7,
         7,
         false,
         {}},
        {"three weighings over four days", Line(-3, 0, 1, 80.0, -0.1), -3, 0, -0.7, 4, 4, false, {}},
        {"three on four days, one missing", Weighed({{-3, 80.3}, {-1, 80.1}, {0, 80.0}}), -3, 0, -0.7, 3, 4, false, {}},
        {"thirteen days", Line(-12, 0, 1, 80.0, 0.1), -12, 0, 0.7, 13, 13, false, {}},
        {"fourteen days", Line(-13, 0, 1, 80.0, 0.1), -13, 0, 0.7, 14, 14, true, {}},
        {"a gap before the 4 weeks",
         Weighed({{-100, 90.0}, {-20, 85.0}, {-10, 84.0}, {0, 83.0}}),
         -20,
         0,
         -0.7,
         3,
         21,
         true,
         {}},
        {"three on three days", Line(-2, 0, 1, 80.0, -0.1), std::nullopt, 0, 0, 0, 0, false, {0, true}},
        {"two weighings", Line(-10, 0, 10, 80.0, -0.1), std::nullopt, 0, 0, 0, 0, false, {1, false}},
        {"nothing in the last 4 weeks", Line(-60, -28, 1, 80.0, -0.1), std::nullopt, 0, 0, 0, 0, false, {3, false}},
        {"nothing at all", {}, std::nullopt, 0, 0, 0, 0, false, {3, false}},
    };
    for (const auto& c : cases) {
        const std::optional<CWeightPace> pace = WeightPaceOf(c.trend, kToday);
        const CWeightPaceNeed need = WeightPaceNeedOf(c.trend, kToday);
        ASSERT_EQ(pace.has_value(), c.from.has_value()) << c.what;
        EXPECT_EQ(need.weighings, c.need.weighings) << c.what;
        EXPECT_EQ(need.laterDay, c.need.laterDay) << c.what;
        if (!pace)
            continue;
        EXPECT_EQ(pace->from.day, kToday + *c.from) << c.what;
        EXPECT_EQ(pace->to.day, kToday + c.to) << c.what;
        EXPECT_NEAR(pace->kgPerWeek, c.kgPerWeek, 5e-5) << c.what;
        EXPECT_EQ(pace->weighings, c.weighings) << c.what;
        EXPECT_EQ(pace->days, c.days) << c.what;
        EXPECT_EQ(pace->Sure(), c.sure) << c.what;
    }
}

TEST(WeightTrend, TheGoalIsReachedAtThePaceAndNotShownPastAYear)
{
    // The trend now is set by hand where it matters: the pace is the weighings' own.
    const auto withTrendNow = [](std::vector<CWeightTrendPoint> trend, double now) {
        trend.back().trend = now;
        return trend;
    };
    const struct {
        const char* what;
        std::vector<CWeightTrendPoint> trend;
        int goalTenths;
        WeightGoalState state;
        int inDays; // Towards: the day, counted from today
    } cases[] = {
        // 7.2 kg to go at 0.1 kg a day.
        {"down towards it", withTrendNow(Line(-28, 0, 1, 87.2, -0.1), 87.2), 800, WeightGoalState::Towards, 72},
        // 4.9 kg to go at 0.5 kg a week: 68.6 days, so the 69th.
        {"down towards it, part of a day", withTrendNow(Line(-21, 0, 7, 85.0, -0.5 / 7), 85.0), 801,
         WeightGoalState::Towards, 69},
        {"up towards it", withTrendNow(Line(-28, 0, 2, 55.0, 0.05), 55.0), 600, WeightGoalState::Towards, 100},
        {"weighed weekly, the last a few days ago", withTrendNow(Line(-31, -3, 7, 87.2, -0.1), 87.5), 800,
         WeightGoalState::Towards, 75},
        // A year from 10 March 2027 is 10 March 2028, 366 days on.
        {"a year ahead", withTrendNow(Line(-27, 0, 1, 80.0, -0.1), 80.0), 434, WeightGoalState::Towards, 366},
        {"a day past a year", withTrendNow(Line(-27, 0, 1, 80.0, -0.1), 80.0), 433, WeightGoalState::Later, 0},
        {"slowly, far", withTrendNow(Line(-21, 0, 7, 80.0, -0.1 / 7), 80.0), 600, WeightGoalState::Later, 0},
        {"up, away from it", withTrendNow(Line(-28, 0, 2, 85.0, 0.05), 85.0), 800, WeightGoalState::Away, 0},
        {"down, away from it below", withTrendNow(Line(-28, 0, 2, 75.0, -0.05), 75.0), 780, WeightGoalState::Away, 0},
        {"went past it going down", withTrendNow(Line(-26, 0, 2, 74.5, -0.05), 74.5), 750, WeightGoalState::Reached, 0},
        {"went past it going up", withTrendNow(Line(-26, 0, 2, 60.5, 0.05), 60.5), 600, WeightGoalState::Reached, 0},
        {"on it to one decimal", {{kToday - 3, 750, 75.04}}, 750, WeightGoalState::Reached, 0},
        {"flat", Line(-27, 0, 1, 85.0, 0.0), 800, WeightGoalState::Flat, 0},
        {"two weighings", Line(-7, 0, 7, 85.0, -0.1), 800, WeightGoalState::Unknown, 0},
        {"nothing weighed", {}, 800, WeightGoalState::Unknown, 0},
    };
    for (const auto& c : cases) {
        const CWeightProjection projection = WeightProjectionOf(c.trend, kToday, c.goalTenths);
        EXPECT_EQ(projection.state, c.state) << c.what;
        if (c.state == WeightGoalState::Towards) {
            EXPECT_EQ(projection.day - kToday, c.inDays) << c.what;
        }
    }
}

TEST(WeightTrend, BmiNeedsAHeight)
{
    EXPECT_NEAR(WeightBmi(82.5, 180).value_or(0), 25.46, 0.005);
    EXPECT_NEAR(WeightBmi(60.0, 165.5).value_or(0), 21.91, 0.005);
    EXPECT_FALSE(WeightBmi(82.5, 0));
    EXPECT_FALSE(WeightBmi(82.5, -180));
}

// 60 weighed days as a person might keep them by hand (CR LF, no line end at the end, whole
// kilograms, two decimals, a Dutch spreadsheet's "88,2", spaces, a note, a typo, a day written
// twice, days left out): the table the window shows, to one decimal, against one worked out
// apart from the program (tests/data/daylog/weight-60-days.table).
TEST(WeightTrend, AHandWrittenFileOfSixtyDays)
{
    const CWeightFile file(Fixture("weight-60-days.csv"));
    EXPECT_EQ(file.Unreadable(), 2); // the note and the typo
    const std::vector<CWeighing> weighings = file.Weighings();
    ASSERT_EQ(weighings.size(), 60u);
    std::string table = "Datum,Gewicht,Trend\n";
    for (const CWeightTrendPoint& point : WeightTrendOf(weighings)) {
        char row[64];
        std::snprintf(row, sizeof row, "%s,%.1f,%.1f\n", Iso(point.day).c_str(), point.tenths / 10.0, point.trend);
        table += row;
    }
    EXPECT_EQ(table, Fixture("weight-60-days.table"));
}

} // namespace
} // namespace daylogtest
