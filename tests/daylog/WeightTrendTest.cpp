// The weight trend and what is said of it, as tables: the smoothing, the weighings of each
// period, the trend now, the pace over the last 4 weeks, the projection to a goal and the BMI;
// and a hand-written file of 60 days whose table of trends was worked out apart from the program.
#include "DayLogTestSupport.h"
#include "WeightTestSupport.h"

#include "daylog/WeightTrend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace daylogtest {
namespace {

const int kToday = Day("2027-03-10");

// Points of a trend given directly, today + offset for offsets first to last (every step days),
// the trend `at0` on today and changing by perDay: a pace is then easy to tell by hand.
std::vector<CWeightTrendPoint> Straight(int first, int last, int step, double at0, double perDay)
{
    std::vector<CWeightTrendPoint> points;
    for (int offset = first; offset <= last; offset += step)
        points.push_back({kToday + offset, 800, at0 + perDay * offset});
    return points;
}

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

TEST(WeightTrend, PaceIsTheChangeOverTheLastFourWeeksPerWeek)
{
    std::vector<CWeightTrendPoint> gap = {{kToday - 100, 900, 90.0}, {kToday - 20, 850, 85.0}, {kToday, 840, 84.0}};
    const struct {
        const char* what;
        std::vector<CWeightTrendPoint> trend;
        std::optional<int> from; // offsets from today; none: no pace
        int to;
        double kgPerWeek;
    } cases[] = {
        {"daily for six weeks", Straight(-41, 0, 1, 80.0, -0.1), -28, 0, -0.7},
        {"not weighed yet today", Straight(-41, -1, 1, 80.0, -0.1), -28, -1, -0.7},
        {"weighed ahead of today", Straight(-41, 5, 1, 80.0, 0.1), -28, 0, 0.7},
        {"weekly", Straight(-42, 0, 7, 80.0, -0.05), -28, 0, -0.35},
        {"ten days", Straight(-10, 0, 1, 80.0, -0.1), -10, 0, -0.7},
        {"exactly a week", Straight(-7, 0, 7, 80.0, 0.02), -7, 0, 0.14},
        {"under a week", Straight(-6, 0, 1, 80.0, -0.1), std::nullopt, 0, 0},
        {"a gap before the 4 weeks", gap, -20, 0, -0.35},
        {"nothing in the last 4 weeks", Straight(-60, -29, 1, 80.0, -0.1), std::nullopt, 0, 0},
        {"nothing at all", {}, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        const std::optional<CWeightPace> pace = WeightPaceOf(c.trend, kToday);
        ASSERT_EQ(pace.has_value(), c.from.has_value()) << c.what;
        if (!pace)
            continue;
        EXPECT_EQ(pace->from.day, kToday + *c.from) << c.what;
        EXPECT_EQ(pace->to.day, kToday + c.to) << c.what;
        EXPECT_NEAR(pace->kgPerWeek, c.kgPerWeek, 1e-9) << c.what;
    }
}

TEST(WeightTrend, TheGoalIsReachedAtThePaceOfTheLastFourWeeks)
{
    const struct {
        const char* what;
        std::vector<CWeightTrendPoint> trend;
        int goalTenths;
        WeightGoalState state;
        int inDays; // Towards: the day, counted from today
    } cases[] = {
        // 7.2 kg to go at 0.1 kg a day.
        {"down towards it", Straight(-28, 0, 1, 87.2, -0.1), 800, WeightGoalState::Towards, 72},
        // 4.9 kg to go at 0.5 kg a week: 68.6 days, so the 69th.
        {"down towards it, part of a day", Straight(-28, 0, 1, 85.0, -0.5 / 7), 801, WeightGoalState::Towards, 69},
        {"up towards it", Straight(-28, 0, 1, 55.0, 0.05), 600, WeightGoalState::Towards, 100},
        {"weighed weekly, the last a few days ago", Straight(-31, -3, 7, 87.2, -0.1), 800, WeightGoalState::Towards,
         75},
        {"up, away from it", Straight(-28, 0, 1, 85.0, 0.05), 800, WeightGoalState::Away, 0},
        {"down, away from it below", Straight(-28, 0, 1, 75.0, -0.05), 780, WeightGoalState::Away, 0},
        {"went past it going down", Straight(-28, 0, 1, 74.5, -0.05), 750, WeightGoalState::Reached, 0},
        {"went past it going up", Straight(-28, 0, 1, 60.5, 0.05), 600, WeightGoalState::Reached, 0},
        {"on it to one decimal", {{kToday - 3, 750, 75.04}}, 750, WeightGoalState::Reached, 0},
        {"flat", Straight(-28, 0, 1, 85.0, 0.04 / 7), 800, WeightGoalState::Flat, 0},
        {"one weighing", {{kToday, 850, 85.0}}, 800, WeightGoalState::Unknown, 0},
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
