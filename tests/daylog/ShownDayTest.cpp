// The shown day as a model: its rows and total as every kind of change leaves them, the steps
// to undo and redo with the selections they keep, and what the view is told.
#include "daylog/ShownDay.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::pair<std::string, double>;

std::vector<Row> RowsOf(const CShownDay& day)
{
    std::vector<Row> rows;
    for (int i = 0; i < day.Count(); ++i)
        rows.emplace_back(day.Row(i).description.Str(), day.Row(i).points);
    return rows;
}

CLogDay DayOf(const std::vector<Row>& rows)
{
    CLogDay day;
    for (const auto& [description, points] : rows)
        day.rows.push_back({CString(description), points});
    return day;
}

// A day loaded from the log with these rows, no section version needed.
CShownDay Loaded(const std::vector<Row>& rows)
{
    CShownDay day;
    day.Load(DayOf(rows), CLogDayVersion::Of({}));
    return day;
}

TEST(ShownDay, RowsKeepThePointsAsShownAndTheTotalIsTheirSum)
{
    struct Case {
        const char* name;
        std::vector<double> added;
        std::vector<double> shown;
        double total;
    };
    // 0.125 shows as 0.12 ("%.2f" goes to the even digit on a tie): the total is 0.36, where the
    // unrounded points would make 0.375.
    const Case cases[] = {
        {"two foods", {0.5, 1.25}, {0.5, 1.25}, 1.75},
        {"an eighth, three times", {0.125, 0.125, 0.125}, {0.12, 0.12, 0.12}, 0.36},
        {"a third, three times", {1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.33, 0.33, 0.33}, 0.99},
        {"none", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShownDay day;
        for (const double points : c.added)
            day.Add("Food", points, {});
        std::vector<double> shown;
        for (const Row& row : RowsOf(day))
            shown.push_back(row.second);
        EXPECT_EQ(shown, c.shown);
        EXPECT_DOUBLE_EQ(day.TotalPoints(), c.total);
        EXPECT_DOUBLE_EQ(day.Day().Total(), c.total) << "a save writes the same total";
    }
}

TEST(ShownDay, AmountsGoOnFromOnePortionWithoutDrifting)
{
    // Loaded with an amount, a row keeps it: "+" goes on from its single portion.
    CShownDay day = Loaded({{"0,5 x Banaan", 0.63}, {"Kiwi", 0.33}, {"2 eieren", 2}});
    EXPECT_DOUBLE_EQ(day.Row(0).unitPoints, 1.26);
    ASSERT_TRUE(day.ChangeAmounts({0, 1, 2}, [](int quarters) { return quarters + 4; }));
    EXPECT_EQ(RowsOf(day), (std::vector<Row>{{"1,5 x Banaan", 1.89}, {"2 x Kiwi", 0.66}, {"2 x 2 eieren", 4}}));
    // Up and down again: back to the very points, not to a rounding of a rounding.
    for (int step = 0; step < 20; ++step)
        day.ChangeAmounts({1}, [step](int quarters) { return step % 2 ? quarters - 3 : quarters + 3; });
    EXPECT_EQ(day.Row(1), (CShownRow{"2 x Kiwi", 0.66, 0.33}));
    // A change that changes nothing is no step.
    const std::size_t steps = day.UndoSteps();
    EXPECT_FALSE(day.ChangeAmounts({1}, [](int quarters) { return quarters; }));
    EXPECT_FALSE(day.ChangeAmounts({7}, [](int) { return 8; })) << "no such row";
    EXPECT_EQ(day.UndoSteps(), steps);
}

TEST(ShownDay, AppendedRowsReadTheirAmountAsLoadedRowsDo)
{
    CShownDay day = Loaded({{"Appel", 1}});
    EXPECT_EQ(day.Append({}, {}), -1) << "nothing to add is no step";
    EXPECT_EQ(day.UndoSteps(), 0u);
    EXPECT_EQ(day.Append({{"2 x Brood", 3}, {"Thee", 0.125}}, {0}), 1);
    EXPECT_EQ(RowsOf(day), (std::vector<Row>{{"Appel", 1}, {"2 x Brood", 3}, {"Thee", 0.12}}));
    EXPECT_DOUBLE_EQ(day.Row(1).unitPoints, 1.5);
    EXPECT_DOUBLE_EQ(day.TotalPoints(), 4.12);
}

TEST(ShownDay, RemovingTakesOutExactlyTheRowsNamed)
{
    const std::vector<Row> five{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}};
    struct Case {
        std::vector<int> removed;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{0}, {"B", "C", "D", "E"}},  {{4, 0, 2}, {"B", "D"}},
        {{1, 1, 3}, {"A", "C", "E"}},                                       // named twice: once
        {{0, 1, 2, 3, 4}, {}},        {{-1, 5}, {"A", "B", "C", "D", "E"}}, // no such rows: nothing happens
    };
    for (const Case& c : cases) {
        CShownDay day = Loaded(five);
        day.Remove(c.removed);
        std::vector<std::string> left;
        for (const Row& row : RowsOf(day))
            left.push_back(row.first);
        EXPECT_EQ(left, c.left);
        double sum = 0;
        for (const Row& row : RowsOf(day))
            sum += row.second;
        EXPECT_DOUBLE_EQ(day.TotalPoints(), sum);
    }
}

// Every kind of change is one step; undo and redo walk them both ways with the rows selected at
// each, and a new change ends what could be done again.
TEST(ShownDay, UndoAndRedoWalkEveryKindOfChangeWithItsSelection)
{
    CShownDay day = Loaded({{"Appel", 0.5}});
    const std::vector<Row> loaded = RowsOf(day);
    day.Add("Banaan", 1.25, {0});
    const std::vector<Row> added = RowsOf(day);
    day.ChangeAmounts({1}, [](int) { return 2; });
    const std::vector<Row> halved = RowsOf(day);
    day.Append({{"Thee", 0}}, {1});
    const std::vector<Row> pasted = RowsOf(day);
    day.Remove({0, 2});
    day.Replace(DayOf({{"Kaas", 1}}), {0});
    ASSERT_EQ(RowsOf(day), (std::vector<Row>{{"Kaas", 1}}));
    EXPECT_EQ(day.UndoSteps(), 5u);

    std::vector<int> selected;
    ASSERT_TRUE(day.Undo({0}, selected));
    EXPECT_EQ(RowsOf(day), (std::vector<Row>{{"0,5 x Banaan", 0.63}}));
    EXPECT_EQ(selected, std::vector<int>{0});
    ASSERT_TRUE(day.Undo({}, selected));
    EXPECT_EQ(RowsOf(day), pasted);
    EXPECT_EQ(selected, (std::vector<int>{0, 2})) << "the rows removed, as they were selected";
    day.Undo({}, selected);
    EXPECT_EQ(RowsOf(day), halved);
    EXPECT_EQ(selected, std::vector<int>{1});
    day.Undo({}, selected);
    EXPECT_EQ(RowsOf(day), added);
    day.Undo({1}, selected);
    EXPECT_EQ(RowsOf(day), loaded);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_FALSE(day.Undo({}, selected));
    EXPECT_DOUBLE_EQ(day.TotalPoints(), 0.5);

    ASSERT_TRUE(day.Redo({0}, selected));
    EXPECT_EQ(RowsOf(day), added);
    EXPECT_EQ(selected, std::vector<int>{1}) << "as it was when undone";
    day.Redo({}, selected);
    EXPECT_EQ(RowsOf(day), halved);
    // A new change: what was undone is gone for good.
    day.Add("Kiwi", 1, {});
    EXPECT_FALSE(day.CanRedo());
    EXPECT_FALSE(day.Redo({}, selected));
    // Back from the half to the whole and up again: from the single portion, not from 0.63 * 2.
    day.Undo({}, selected);
    day.ChangeAmounts({1}, [](int quarters) { return quarters + 4; });
    EXPECT_EQ(RowsOf(day)[1], (Row{"1,5 x Banaan", 1.88}));
}

TEST(ShownDay, ALoadedDayIsUnchangedUntilItsRowsDifferAndForgetsItsSteps)
{
    CShownDay day = Loaded({{"Appel", 0.5}});
    EXPECT_FALSE(day.IsChanged());
    day.Add("Kiwi", 1, {});
    EXPECT_TRUE(day.IsChanged());
    day.Remove({1});
    EXPECT_FALSE(day.IsChanged()) << "the same rows as loaded";
    day.Add("Kiwi", 1, {});
    day.Saved(CLogDayVersion::Of({}));
    EXPECT_FALSE(day.IsChanged()) << "saved: now the loaded day";
    EXPECT_EQ(day.LoadedDay(), DayOf({{"Appel", 0.5}, {"Kiwi", 1}}));
    EXPECT_TRUE(day.CanUndo()) << "a save keeps the steps";

    // Points read from the log as shown: 0.125 is loaded as 0.12, and unchanged as such.
    day.Load(DayOf({{"Druif", 0.125}}), CLogDayVersion{});
    EXPECT_FALSE(day.CanUndo());
    EXPECT_FALSE(day.IsChanged());
    EXPECT_EQ(day.LoadedVersion().kind, CLogDayVersion::Kind::Unknown);
    EXPECT_EQ(RowsOf(day), (std::vector<Row>{{"Druif", 0.12}}));

    // A change from elsewhere: the rows and the loaded day are the log's, the steps go.
    day.Add("Kiwi", 1, {});
    day.Follow(DayOf({{"Brood", 2}}), CLogDayVersion::Of({}));
    EXPECT_EQ(RowsOf(day), (std::vector<Row>{{"Brood", 2}}));
    EXPECT_FALSE(day.IsChanged());
    EXPECT_FALSE(day.CanUndo());
}

// The view hears of each change once, with the rows it touched, after the model holds it.
TEST(ShownDay, TheViewIsToldWhatEachChangeDid)
{
    using Kind = CShownDay::CChange::Kind;
    CShownDay day;
    std::vector<std::pair<Kind, std::vector<int>>> told;
    std::vector<double> totals;
    day.SetListener([&](const CShownDay::CChange& change) {
        told.emplace_back(change.kind, change.rows);
        totals.push_back(day.TotalPoints());
    });
    day.Load(DayOf({{"A", 1}, {"B", 2}}), {});
    day.Add("C", 3, {});
    day.Append({{"D", 4}, {"E", 5}}, {});
    day.Remove({3, 0});
    day.ChangeAmounts({1, 2}, [](int quarters) { return quarters == 4 ? 8 : quarters; });
    std::vector<int> selected;
    day.Undo({}, selected);
    day.Replace(DayOf({}), {});
    EXPECT_EQ(told, (std::vector<std::pair<Kind, std::vector<int>>>{{Kind::Reset, {}},
                                                                    {Kind::Inserted, {2}},
                                                                    {Kind::Inserted, {3, 4}},
                                                                    {Kind::Removed, {0, 3}},
                                                                    {Kind::Changed, {1, 2}},
                                                                    {Kind::Reset, {}},
                                                                    {Kind::Reset, {}}}));
    EXPECT_EQ(totals, (std::vector<double>{3, 6, 15, 10, 18, 10, 0}));
}

} // namespace
