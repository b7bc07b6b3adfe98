// Choosing foods into the day list and taking them out again, and the day's total.
#include "PlannerFixture.h"

namespace {

// The points are chosen for their rounding: 0.125 is exact in binary and so a true halfway case at
// two decimals, and 0.3333 loses digits when shown. The commas in two descriptions must come
// through as plain text.
const char* const kSelectionCatalogue = "[Fruit]\n"
                                        "\"Appel\" 0.5\n"
                                        "\"Banaan, groot\" 1.25\n"
                                        "\"Druif\" 0.125\n"
                                        "\"Kiwi\" 0.3333\n"
                                        "[Brood]\n"
                                        "\"Bruin brood, 1 snee\" 1.5\n";

} // namespace

TEST_F(PlannerTest, ChoosingACategoryListsItsFoodsAndForgetsTheChosenFood)
{
    CDialog& d = StartWith(kSelectionCatalogue);
    const CString totalAtStart = TextOf(IDC_TOTAL);
    ClickRow(CategoryList(d), 0);
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Banaan, groot", "Druif", "Kiwi"}));

    // Row 1 does not exist in the second category, which has a single food. A selection carried
    // over would point past its end.
    ClickRow(FoodList(d), 1);
    ClickRow(CategoryList(d), 1);
    EXPECT_EQ(Foods(), std::vector<std::string>{"Bruin brood, 1 snee"});
    EXPECT_EQ(FoodList(d).GetCurSel(), LB_ERR);
    Click(ItemOf(d, IDC_ADD));
    EXPECT_TRUE(DayRows().empty()) << "nothing is added until a food is chosen again";
    EXPECT_EQ(TextOf(IDC_TOTAL), totalAtStart) << "no add, no new total";

    // Leaving the categories without a selection empties the food list too, and Add again has
    // nothing to take.
    SelectAndNotify(IDC_CATEGORY_LIST, -1);
    EXPECT_TRUE(Foods().empty());
    Click(ItemOf(d, IDC_ADD));
    EXPECT_TRUE(DayRows().empty());
}

TEST_F(PlannerTest, DoubleClickingAFoodAddsTheSameRowAsTheAddButton)
{
    CDialog& d = StartWith(kSelectionCatalogue);
    ClickRow(CategoryList(d), 0);
    ClickRow(FoodList(d), 1);
    Click(ItemOf(d, IDC_ADD));
    DoubleClickRow(FoodList(d), 1);

    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan, groot", "1.25"}, {"Banaan, groot", "1.25"}}));
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.50 = 62.50 kCal  ");
    // An exact comparison is fine here because 1.25 and 2.5 have no rounding error in binary.
    EXPECT_EQ(ShownDayOf(d).TotalPoints(), 2.5);
}

// The total is the sum of the two-decimal texts in the rows, not of the catalogue's points.
TEST_F(PlannerTest, TotalAddsThePointsAsShownInTheRows)
{
    struct Case {
        const char* name;
        std::vector<int> foods; // of category 0, added in this order
        std::vector<std::string> points;
        const char* label;
    };
    const Case cases[] = {
        {"two foods", {0, 1}, {"0.50", "1.25"}, "Totaal aantal punten: 1.75 = 43.75 kCal  "},
        // 0.125 shows as 0.12 (halfway cases go to the even digit): 0.36, where the unrounded
        // points would make 0.38.
        {"an eighth, three times", {2, 2, 2}, {"0.12", "0.12", "0.12"}, "Totaal aantal punten: 0.36 = 9.00 kCal  "},
        {"a third, three times", {3, 3, 3}, {"0.33", "0.33", "0.33"}, "Totaal aantal punten: 0.99 = 24.75 kCal  "},
    };
    CDialog& d = StartWith(kSelectionCatalogue);
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Item -1 stands for all rows, so Remove empties the day and each case starts from zero.
        // On the first pass there is nothing to remove yet.
        DayList(d).SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        Command(IDC_REMOVE, BN_CLICKED);
        for (int food : c.foods) {
            FoodList(d).SetCurSel(food);
            Command(IDC_ADD, BN_CLICKED);
        }
        std::vector<std::string> shown;
        for (const Row& row : DayRows())
            shown.push_back(row.second);
        EXPECT_EQ(shown, c.points);
        EXPECT_EQ(TextOf(IDC_TOTAL), c.label);
    }
    // The day itself holds the rounded sum of the last case, 3 x 0.33, and not 3 x 0.3333 =
    // 0.9999. Since 0.33 is not exact in binary, the comparison allows for a tiny difference.
    EXPECT_DOUBLE_EQ(ShownDayOf(d).TotalPoints(), 0.99);
}

TEST_F(PlannerTest, RemoveTakesOutExactlyTheSelectedRowsInAnyPattern)
{
    CDialog& d = StartWith(kSelectionCatalogue);
    // Pressed on an empty day, to see that the label is still written.
    Click(ItemOf(d, IDC_REMOVE));
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 0.00 = 0.00 kCal  ") << "recomputed even with no rows";

    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    // Gives rows 0 to 3 in catalogue order; the food of the other category then becomes row 4.
    for (int food = 0; food < 4; ++food) {
        FoodList(d).SetCurSel(food);
        Command(IDC_ADD, BN_CLICKED);
    }
    SelectAndNotify(IDC_CATEGORY_LIST, 1);
    FoodList(d).SetCurSel(0);
    Command(IDC_ADD, BN_CLICKED);

    // Rows 0, 2 and 3: one alone and two side by side (the row added last is selected first).
    DayList(d).SetItemState(-1, 0, LVIS_SELECTED);
    // Indexes shift as rows go: with row 0 gone, the old row 2 is row 1. Taking the rows out by
    // their old numbers from the top down would remove the wrong ones, and this pattern would show
    // it.
    for (int row : {0, 2, 3})
        DayList(d).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(d, IDC_REMOVE));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan, groot", "1.25"}, {"Bruin brood, 1 snee", "1.50"}}));
    // 1.25 + 1.50 = 2.75 points, times 25 is 68.75 kCal.
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.75 = 68.75 kCal  ");

    // State 0 under the LVIS_SELECTED mask clears the selection of all rows, so this press has
    // nothing to work on.
    DayList(d).SetItemState(-1, 0, LVIS_SELECTED);
    Click(ItemOf(d, IDC_REMOVE));
    EXPECT_EQ(DayRows().size(), 2u) << "nothing selected, nothing removed";

    DayList(d).SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(d, IDC_REMOVE));
    EXPECT_TRUE(DayRows().empty());
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 0.00 = 0.00 kCal  ");
    EXPECT_EQ(ShownDayOf(d).TotalPoints(), 0.0);
}

// A plain double-click selects the row under the mouse alone, so only that row goes.
TEST_F(PlannerTest, DoubleClickingADayRowRemovesThatRow)
{
    CDialog& d = StartWith(kSelectionCatalogue);
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    for (int food = 0; food < 3; ++food) {
        FoodList(d).SetCurSel(food);
        Command(IDC_ADD, BN_CLICKED);
    }
    // Rows 0 and 2 are selected beforehand as bait: a removal that took the old selection along
    // would leave the day empty.
    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    DayList(d).SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);

    DoubleClickRow(DayList(d), 1);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Druif", "0.12"}}));
    // The rows left count as shown, 0.50 + 0.12 = 0.62, which gives 15.50 kCal.
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 0.62 = 15.50 kCal  ");
}

TEST_F(PlannerTest, FoodTipGivesPointsAndKcalOfAFoodOfTheSelectedCategory)
{
    CDialog& d = StartWith(kSelectionCatalogue);
    // Without a callback there is no tip to ask for, so the test stops here.
    ASSERT_NE(FoodList(d).GetTipCallback(), nullptr);
    EXPECT_EQ(FoodTipOf(*dlg, 0), "") << "no category selected";

    SelectAndNotify(IDC_CATEGORY_LIST, 1);
    EXPECT_EQ(FoodTipOf(*dlg, 0), "1.50 punten\n37.50 kCal");
    // Row -1 means no food under the mouse and gives an empty tip, even with a category selected.
    EXPECT_EQ(FoodTipOf(*dlg, -1), "");
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    // The kCal come from the unrounded points: 0.125 x 25 = 3.125, shown as 3.12. From the shown
    // 0.12 they would be 3.00, which is how the day's total counts.
    EXPECT_EQ(FoodTipOf(*dlg, 2), "0.12 punten\n3.12 kCal");
}
