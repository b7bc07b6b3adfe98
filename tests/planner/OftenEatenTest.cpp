// "Vaak gegeten": the category the list starts with while the log holds foods of the database in
// the eight weeks up to the shown day; the user's choice of category and food survives it coming
// and going, and the handlers that take the list's place as a category still find the right one.
#include "PlannerFixture.h"
#include "app/OwnFoodDlg.h"

#include <QApplication>
#include <QTest>

namespace {

// Banaan stands twice: the first, in Fruit, is the one listed.
const char* const kOftenEatenCatalogue =
    "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n[Brood]\n\"Bruin brood\" 1.5\n\"Banaan\" 9\n";

std::string Day(const std::string& key, const std::vector<std::string>& foods)
{
    std::string section = "[" + key + "]\r\nTotaal=1.00\r\n";
    for (const std::string& food : foods)
        section += "\t\"" + food + "\"\t1.00\r\n";
    return section;
}

// Banaan on five days, Appel on two (once with an amount), and a food the database lacks on more.
const std::string kIssueLog = Day("05/01/2002", {"Banaan", "Taart"}) + Day("05/02/2002", {"Banaan", "Taart"}) +
                              Day("05/03/2002", {"Banaan", "Taart"}) + Day("05/04/2002", {"Banaan", "Taart"}) +
                              Day("05/05/2002", {"Banaan", "Taart"}) + Day("05/06/2002", {"2 x Appel", "Taart"}) +
                              Day("05/07/2002", {"Appel"});

const std::vector<std::string> kFileCategories = {"Fruit", "Brood"};
const std::vector<std::string> kWithOften = {"Vaak gegeten", "Fruit", "Brood"};

class OftenEatenTest : public PlannerTest {
protected:
    std::string Date() const
    {
        CString text;
        dlg->GetDlgItem(IDC_DATE_LABEL)->GetWindowText(text);
        return text.Str();
    }
};

} // namespace

TEST_F(OftenEatenTest, ListsTheMostLoggedFoodsFirstAndAddsThemAsTheDatabaseHasThem)
{
    CDialog& d = StartWith(kOftenEatenCatalogue, kIssueLog);
    EXPECT_EQ(Categories(), kWithOften);
    ClickRow(CategoryList(d), 0);
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Banaan", "Appel"}));
    EXPECT_EQ(FoodTipOf(*dlg, 0), "1.25 punten\n31.25 kCal");

    DoubleClickRow(FoodList(d), 0);
    ClickRow(FoodList(d), 1);
    Click(ItemOf(d, IDC_ADD));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.25"}, {"Appel", "0.50"}}));
}

TEST_F(OftenEatenTest, ANewDiaryOrOneWithoutSuchFoodsStartsWithTheFilesFirstCategory)
{
    struct Case {
        const char* name;
        std::string log;
    };
    for (const Case& c : {Case{"no log", ""}, Case{"only foods the database lacks", Day("05/12/2002", {"Taart"})},
                          Case{"only before the eight weeks", Day("03/17/2002", {"Appel"})},
                          Case{"only after the shown day", Day("05/13/2002", {"Appel"})}}) {
        SCOPED_TRACE(c.name);
        CDialog& d = StartWith(kOftenEatenCatalogue, c.log);
        EXPECT_EQ(Categories(), kFileCategories);
        ClickRow(CategoryList(d), 0);
        EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Banaan"}));
        dlg->DestroyWindow();
        dlg.reset();
    }
}

TEST_F(OftenEatenTest, SearchAndResetVisitTheFilesCategoriesOnly)
{
    CDialog& d = StartWith(kOftenEatenCatalogue, kIssueLog);
    ClickRow(CategoryList(d), 0);
    EditOf(d, IDC_SEARCH_TEXT).SetWindowText("banaan");
    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(Shown(), std::make_pair(ItemOfCategory(d, 0), 1));
    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(Shown(), std::make_pair(ItemOfCategory(d, 1), 1));
    Command(IDC_ADD, BN_CLICKED);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "9.00"}})) << "the food the search found";
    Click(ItemOf(d, IDC_RESET));
    EXPECT_EQ(Shown(), std::make_pair(ItemOfCategory(d, 0), 0));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Banaan"}));
}

TEST_F(OftenEatenTest, FollowsTheShownDayAndASaveWhileTheChosenCategoryAndFoodStay)
{
    CDialog& d = StartWith(kOftenEatenCatalogue, Day("05/12/2002", {"Appel"}));
    EXPECT_EQ(Categories(), kWithOften);
    ClickRow(CategoryList(d), 2);
    ClickRow(FoodList(d), 0);

    // On the day before, Appel is not yet eaten: the category goes, Brood stays chosen.
    Click(ItemOf(d, IDC_DAY_BACK));
    ASSERT_EQ(Date(), "05/11/2002");
    EXPECT_EQ(Categories(), kFileCategories);
    EXPECT_EQ(Shown(), std::make_pair(1, 0));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Bruin brood", "Banaan"}));

    // A save puts Banaan in the log: the category comes back, Brood still chosen.
    ClickRow(CategoryList(d), 0);
    ClickRow(FoodList(d), 1);
    Click(ItemOf(d, IDC_ADD));
    ClickRow(CategoryList(d), 1);
    ClickRow(FoodList(d), 0);
    Click(ItemOf(d, IDC_SAVE));
    EXPECT_EQ(Categories(), kWithOften);
    EXPECT_EQ(Shown(), std::make_pair(2, 0));

    // Chosen in "Vaak gegeten", Banaan stays chosen wherever it ranks on another day.
    ClickRow(CategoryList(d), 0);
    ClickRow(FoodList(d), 0);
    Click(ItemOf(d, IDC_DAY_FORWARD));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Banaan"})) << "a tie goes to the later day";
    EXPECT_EQ(Shown(), std::make_pair(0, 1));

    // A day whose eight weeks hold nothing: the chosen category is gone, and nothing is chosen.
    GoToDay(d, CTime(2002, 9, 1, 12, 0, 0));
    EXPECT_EQ(Categories(), kFileCategories);
    EXPECT_EQ(Shown(), std::make_pair(-1, -1));
    EXPECT_TRUE(Foods().empty());

    Click(ItemOf(d, IDC_TODAY));
    ASSERT_EQ(Date(), "05/12/2002");
    EXPECT_EQ(Categories(), kWithOften);
    EXPECT_EQ(Shown(), std::make_pair(-1, -1));
}

TEST_F(OftenEatenTest, OwnFoodsGoIntoTheChosenCategoryOfTheFileAndNeverIntoOftenEaten)
{
    CDialog& d = StartWith(kOftenEatenCatalogue, kIssueLog);
    const auto insert = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert); };
    ClickRow(CategoryList(d), 0);
    Focus(FoodList(d));
    seams.announced.clear();
    insert();
    EXPECT_TRUE(seams.modalDialogs.empty());
    EXPECT_EQ(seams.beeps.size(), 1u);
    EXPECT_EQ(seams.announced, std::vector<std::string>{"Kies eerst een andere categorie: een nieuw voedingsmiddel "
                                                        "komt niet in \"Vaak gegeten\""});

    seams.onModal = [](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        added.m_description.SetWindowText("Brood met kaas");
        added.m_points.SetWindowText("3");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    ClickRow(CategoryList(d), 2);
    Focus(FoodList(d));
    insert();
    ASSERT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_EQ(dir.Read("minvaroDB.txt"), "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n[Brood]\n\"Bruin brood\" "
                                         "1.5\n\"Banaan\" 9\n\"Brood met kaas\" 3.00\n");
    EXPECT_EQ(Categories(), kWithOften);
    EXPECT_EQ(Shown(), std::make_pair(2, 2));
    ClickRow(CategoryList(d), 0);
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Banaan", "Appel"})) << "ranked again in the new tables";
}
