// The daily budget of one's own as tables: its lines in the settings, the budget in force on a
// day before, on and after its changes, a change's lines, the week's budgets, what counts as
// over budget, the typed budget; and the suggestion's rule with its guard rails, against figures
// worked out by hand (the comments give the sums).
#include "WeightTestSupport.h"

#include "daylog/Budget.h"
#include "daylog/BudgetAdvice.h"
#include "toolkit/core/CString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace daylogtest {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

TEST(Budget, TheBudgetInForceIsThatOfTheLastChangeOnOrBeforeTheDay)
{
    // Out of date order, as a hand edit or a merge of two settings files may leave them.
    const CBudgetHistory history(Lines{{"2027-02-01", "50.00"}, {"2027-01-04", "45.00"}});
    const CBudgetHistory none;
    const struct {
        const char* day;
        double budget, withoutHistory;
    } cases[] = {
        {"1999-12-31", 40, 40}, {"2027-01-03", 40, 40}, {"2027-01-04", 45, 40}, {"2027-01-20", 45, 40},
        {"2027-01-31", 45, 40}, {"2027-02-01", 50, 40}, {"2099-06-01", 50, 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(history.On(Day(c.day)), c.budget) << c.day;
        EXPECT_EQ(none.On(Day(c.day)), c.withoutHistory) << c.day;
    }
    EXPECT_FALSE(history.ChangeOn(Day("2027-01-03")));
    EXPECT_EQ(history.ChangeOn(Day("2027-01-31"))->day, Day("2027-01-04"));
    EXPECT_EQ(history.NextAfter(Day("2027-01-04"))->day, Day("2027-02-01"));
    EXPECT_FALSE(history.NextAfter(Day("2027-02-01")));
    // A week with a change on its Wednesday: two days at 40, five at 45; without one, 7 x 40.
    EXPECT_DOUBLE_EQ(CBudgetHistory(Lines{{"2027-01-06", "45"}}).Week(Day("2027-01-04")), 2 * 40 + 5 * 45);
    EXPECT_DOUBLE_EQ(none.Week(Day("2027-01-04")), 280);
}

TEST(Budget, ALineIsAnIsoDateAndTenToTwoHundredPointsWithAPoint)
{
    const struct {
        const char *key, *value;
        std::optional<int> hundredths; // none: no change
    } cases[] = {
        {"2027-01-04", "45.00", 4500},   {" 2027-01-04 ", " 45 ", 4500}, {"2027-01-04", "45.5", 4550},
        {"2027-01-04", "45.555", 4556},  {"2027-01-04", "10", 1000},     {"2027-01-04", "200.00", 20000},
        {"2028-02-29", "45", 4500},      {"2027-01-04", "9.99", {}},     {"2027-01-04", "200.01", {}},
        {"2027-01-04", "45,00", {}},     {"2027-01-04", "-45", {}},      {"2027-01-04", "", {}},
        {"2027-01-04", "45 punten", {}}, {"2027-1-4", "45", {}},         {"2027-02-29", "45", {}},
        {"2027-13-01", "45", {}},        {"Tempo", "0.5", {}},           {"", "45", {}},
    };
    for (const auto& c : cases) {
        CBudgetChange change;
        const bool read = BudgetParseLine(c.key, c.value, change);
        EXPECT_EQ(read, c.hundredths.has_value()) << c.key << "=" << c.value;
        if (read && c.hundredths) {
            EXPECT_EQ(Iso(change.day), std::string(AfxTrim(c.key))) << c.key;
            EXPECT_EQ(change.hundredths, *c.hundredths) << c.key << "=" << c.value;
        }
    }
    EXPECT_EQ(BudgetLineOf({Day("2027-01-04"), 4500}), (CBudgetLine{"2027-01-04", "45.00"}));
    EXPECT_EQ(BudgetLineOf({Day("2030-12-31"), 1005}), (CBudgetLine{"2030-12-31", "10.05"}));

    // From the settings: the section whatever its case, its lines that are changes, nothing of
    // another section.
    const CBudgetHistory read = BudgetHistoryOfSettings("[Gewicht]\r\n2027-01-01=70.00\r\nTempo=0.50\r\n"
                                                        "[budget]\r\n2027-02-01=50.00\r\nnotitie=hallo\r\n"
                                                        "2027-01-04 = 45.00\r\n2027-13-01=60\r\n",
                                                        "Budget");
    EXPECT_EQ(read.Changes(), (std::vector<CBudgetChange>{{Day("2027-01-04"), 4500}, {Day("2027-02-01"), 5000}}));
    EXPECT_TRUE(BudgetHistoryOfSettings("", "Budget").empty());
}

// Each change writes the lines that keep one line per change, and leaves the history as it says.
TEST(Budget, ASetWritesOneLinePerChange)
{
    const int d = Day("2027-01-10");
    const auto line = [](int day, const char* value) {
        CBudgetLine l = BudgetLineOf({day, 0});
        l.value = value ? std::optional<std::string>(value) : std::nullopt;
        return l;
    };
    const struct {
        const char* what;
        std::vector<CBudgetChange> before;
        int day, hundredths;
        std::vector<CBudgetLine> lines;
        std::vector<CBudgetChange> after;
    } cases[] = {
        {"a first change", {}, d, 4500, {line(d, "45.00")}, {{d, 4500}}},
        {"the diet's budget, already in force", {}, d, 4000, {}, {}},
        {"the same day again", {{d, 4500}}, d, 5000, {line(d, "50.00")}, {{d, 5000}}},
        {"back to the budget before it", {{d, 4500}}, d, 4000, {line(d, nullptr)}, {}},
        {"a later day, already in force", {{d, 4500}}, d + 3, 4500, {}, {{d, 4500}}},
        {"a later day", {{d, 4500}}, d + 3, 5000, {line(d + 3, "50.00")}, {{d, 4500}, {d + 3, 5000}}},
        {"an earlier day, the same as the change after it",
         {{d, 4500}},
         d - 2,
         4500,
         {line(d - 2, "45.00"), line(d, nullptr)},
         {{d - 2, 4500}}},
        {"between two changes, the later one stays",
         {{d, 4500}, {d + 10, 5000}},
         d + 5,
         4800,
         {line(d + 5, "48.00")},
         {{d, 4500}, {d + 5, 4800}, {d + 10, 5000}}},
        {"between two changes, as the later one",
         {{d, 4500}, {d + 10, 5000}},
         d + 5,
         5000,
         {line(d + 5, "50.00"), line(d + 10, nullptr)},
         {{d, 4500}, {d + 5, 5000}}},
        {"the later change back to the one before",
         {{d, 4500}, {d + 10, 5000}},
         d + 10,
         4500,
         {line(d + 10, nullptr)},
         {{d, 4500}}},
    };
    for (const auto& c : cases) {
        Lines lines;
        for (const CBudgetChange& change : c.before) {
            const CBudgetLine l = BudgetLineOf(change);
            lines.emplace_back(l.key, *l.value);
        }
        CBudgetHistory history(lines);
        EXPECT_EQ(history.Set(c.day, c.hundredths), c.lines) << c.what;
        EXPECT_EQ(history.Changes(), c.after) << c.what;
        EXPECT_EQ(history.HundredthsOn(c.day), c.hundredths) << c.what;
    }
}

TEST(Budget, ADayIsOverItsBudgetAsItShowsToTwoDecimals)
{
    const double sumOfRows = 20.0 + 19.99 + 0.01; // what three rows add up to, 40.00 on screen
    const struct {
        double total, budget;
        bool over;
    } cases[] = {
        {40.0, 40, false},  {40.01, 40, true},   {sumOfRows, 40, false}, {39.999999, 40, false},
        {42.0, 45, false},  {45.0, 45, false},   {45.01, 45, true},      {0, 10, false},
        {1e300, 200, true}, {45.5, 45.5, false}, {45.51, 45.5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BudgetIsOver(c.total, c.budget), c.over) << c.total << " against " << c.budget;
}

TEST(Budget, ATypedBudgetTakesACommaOrAPoint)
{
    const struct {
        const char* text;
        BudgetInputError error;
        int hundredths;
    } cases[] = {
        {"45", BudgetInputError::None, 4500},    {" 45,5 ", BudgetInputError::None, 4550},
        {"45.25", BudgetInputError::None, 4525}, {"45,555", BudgetInputError::None, 4556},
        {"10", BudgetInputError::None, 1000},    {"200", BudgetInputError::None, 20000},
        {"9,99", BudgetInputError::TooLow, 0},   {"200,01", BudgetInputError::TooHigh, 0},
        {"-45", BudgetInputError::TooLow, 0},    {"", BudgetInputError::Empty, 0},
        {"  ", BudgetInputError::Empty, 0},      {"abc", BudgetInputError::NotNumber, 0},
        {"4 5", BudgetInputError::NotNumber, 0}, {"45,", BudgetInputError::NotNumber, 0},
        {",5", BudgetInputError::NotNumber, 0},  {"45,5,5", BudgetInputError::NotNumber, 0},
        {"1e2", BudgetInputError::NotNumber, 0}, {"99999999999999999", BudgetInputError::TooHigh, 0},
    };
    for (const auto& c : cases) {
        int hundredths = 0;
        EXPECT_EQ(BudgetParseInput(c.text, hundredths), c.error) << "'" << c.text << "'";
        if (c.error == BudgetInputError::None) {
            EXPECT_EQ(hundredths, c.hundredths) << c.text;
        }
    }
}

// ---- the suggestion -----------------------------------------------------------------------

const int kBudgetToday = Day("2027-03-10");

// A logged day, today + offset, of one row of that many points (none: a section without rows).
CLogDatedDay Logged(int offset, std::optional<double> points)
{
    CLogDatedDay day;
    OverviewDateOfDayNumber(kBudgetToday + offset, day.year, day.month, day.day);
    if (points) {
        day.content.rows.push_back({"Eten", *points});
        day.total = *points;
    }
    return day;
}

// The days from today + first to today + last, each at points.
std::vector<CLogDatedDay> LoggedDays(int first, int last, double points)
{
    std::vector<CLogDatedDay> days;
    for (int offset = first; offset <= last; ++offset)
        days.push_back(Logged(offset, points));
    return days;
}

std::vector<CWeightTrendPoint> Weighings(const std::vector<std::pair<int, double>>& kgs)
{
    std::vector<CWeighing> weighings;
    weighings.reserve(kgs.size());
    for (const auto& [offset, kg] : kgs)
        weighings.push_back({kBudgetToday + offset, static_cast<int>(std::lround(kg * 10))});
    return WeightTrendOf(weighings);
}

// The sums, with 7700 kcal a kg and 25 kcal a point, so 308 points a kg and 44 points a day for
// each 1 kg a week:
//   use = intake - pace (kg a week) / 7 x 308;  budget = use - tempo (kg a week) x 44.
TEST(BudgetAdvice, TheRuleAndItsGuardRails)
{
    // Weekly weighings falling 0.5 kg a week, the last 90.5 kg: pace -0.5, 1 % is 0.90 kg.
    const auto falling = Weighings({{-21, 92.0}, {-14, 91.5}, {-7, 91.0}, {0, 90.5}});
    // Daily, falling 0.1 kg a day (0.7 kg a week); and rising as much.
    std::vector<std::pair<int, double>> down, up;
    for (int offset = -27; offset <= 0; ++offset)
        down.emplace_back(offset, 100.0 + 0.1 * -offset), up.emplace_back(offset, 80.0 + 0.1 * offset);
    // The five weighings over six days: -2.1326 kg a week (worked out in WeightTrendTest).
    const auto five = Weighings({{-5, 92.4}, {-4, 92.0}, {-2, 91.5}, {-1, 91.2}, {0, 90.8}});
    // Ten days at 50 among days without rows; today and a day before the 28 do not count.
    std::vector<CLogDatedDay> scattered = {Logged(-40, 100.0), Logged(-29, 100.0)};
    for (int offset = -28; offset <= -1; ++offset)
        scattered.push_back(
            Logged(offset, offset % 2 == 0 && offset >= -20 ? std::optional<double>(50.0) : std::nullopt));
    scattered.push_back(Logged(0, 100.0));
    const struct {
        const char* what;
        std::vector<CLogDatedDay> days;
        std::vector<CWeightTrendPoint> trend;
        int tempo;
        int loggedDays;
        double intake, use;
        int tempoUsed;
        bool capped;
        double sum;
        int budget;
        BudgetRail rail;
    } cases[] = {
        // 50 + 0.5 / 7 x 308 = 50 + 22 = 72; 72 - 0.5 x 44 = 50.
        {"the issue's figures", LoggedDays(-28, -1, 50), falling, 50, 28, 50, 72, 50, false, 50, 50, BudgetRail::None},
        // 72 - 0 = 72: to stay at the weight.
        {"no tempo", LoggedDays(-28, -1, 50), falling, 0, 28, 50, 72, 0, false, 72, 72, BudgetRail::None},
        // 72 - 0.25 x 44 = 61.
        {"a quarter kg", LoggedDays(-28, -1, 50), falling, 25, 28, 50, 72, 25, false, 61, 61, BudgetRail::None},
        // 1.5 kg a week is above 1 % of 90.5 kg: 0.90; 72 - 0.9 x 44 = 32.4, below 40: 40.
        {"too fast a tempo", LoggedDays(-28, -1, 50), falling, 150, 28, 50, 72, 90, true, 32.4, 40,
         BudgetRail::DietMinimum},
        // 30 + 22 = 52; 52 - 22 = 30, below 40: 40.
        {"below the diet's 40", LoggedDays(-28, -1, 30), falling, 50, 28, 30, 52, 50, false, 30, 40,
         BudgetRail::DietMinimum},
        // 190 + 0.7 / 7 x 308 = 190 + 30.8 = 220.8, above 200: 200.
        {"above 200", LoggedDays(-28, -1, 190), Weighings(down), 0, 28, 190, 220.8, 0, false, 220.8, 200,
         BudgetRail::Maximum},
        // Gaining 0.7 a week: 50 - 30.8 = 19.2; 19.2 - 22 = -2.8: 40.
        {"gaining", LoggedDays(-28, -1, 50), Weighings(up), 50, 28, 50, 19.2, 50, false, -2.8, 40,
         BudgetRail::DietMinimum},
        // -5.24 / 17.2 = -0.304651 kg a day, x 308 = 93.8326: use 143.8326; - 22 = 121.8326, rounded 122.
        {"a pace not yet sure", LoggedDays(-28, -1, 50), five, 50, 28, 50, 143.8326, 50, false, 121.8326, 122,
         BudgetRail::None},
        // The ten days at 50 only: as the figures.
        {"days without rows are left out", scattered, falling, 50, 10, 50, 72, 50, false, 50, 50, BudgetRail::None},
    };
    for (const auto& c : cases) {
        const CBudgetAdvice advice = BudgetAdviceOf(c.days, c.trend, kBudgetToday, c.tempo);
        ASSERT_TRUE(advice.Ready()) << c.what;
        EXPECT_EQ(advice.loggedDays, c.loggedDays) << c.what;
        EXPECT_NEAR(advice.intake, c.intake, 1e-9) << c.what;
        EXPECT_NEAR(advice.use, c.use, 5e-4) << c.what;
        EXPECT_EQ(advice.tempoHundredths, c.tempoUsed) << c.what;
        EXPECT_EQ(advice.tempoCapped, c.capped) << c.what;
        EXPECT_NEAR(advice.sum, c.sum, 5e-4) << c.what;
        EXPECT_EQ(advice.budget, c.budget) << c.what;
        EXPECT_EQ(advice.rail, c.rail) << c.what;
    }
}

TEST(BudgetAdvice, WithTooLittleDataItSaysWhatIsMissing)
{
    const auto three = Weighings({{-21, 92.0}, {-14, 91.5}, {0, 90.5}});
    const struct {
        const char* what;
        std::vector<CLogDatedDay> days;
        std::vector<CWeightTrendPoint> trend;
        int daysNeeded;
        CWeightPaceNeed paceNeed;
    } cases[] = {
        {"nine days", LoggedDays(-9, -1, 50), three, 1, {}},
        {"ten days, today not counted", LoggedDays(-9, 0, 50), three, 1, {}},
        {"no weighings", LoggedDays(-28, -1, 50), {}, 0, {3, false}},
        {"six days and one weighing", LoggedDays(-6, -1, 50), Weighings({{0, 90.5}}), 4, {2, false}},
        {"three weighings on three days",
         LoggedDays(-28, -1, 50),
         Weighings({{-2, 91.0}, {-1, 90.8}, {0, 90.5}}),
         0,
         {0, true}},
        {"the days before the 4 weeks", LoggedDays(-60, -29, 50), three, 10, {}},
    };
    for (const auto& c : cases) {
        const CBudgetAdvice advice = BudgetAdviceOf(c.days, c.trend, kBudgetToday, 50);
        EXPECT_FALSE(advice.Ready()) << c.what;
        EXPECT_EQ(advice.daysNeeded, c.daysNeeded) << c.what;
        EXPECT_EQ(advice.paceNeed.weighings, c.paceNeed.weighings) << c.what;
        EXPECT_EQ(advice.paceNeed.laterDay, c.paceNeed.laterDay) << c.what;
    }
}

} // namespace
} // namespace daylogtest
