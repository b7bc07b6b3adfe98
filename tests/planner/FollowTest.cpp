// Following the data files: another program (a sync tool) changes them while the window is
// open, and the window follows, through real change notices and the real event loop.
#include "PlannerFixture.h"
#include "support/FileChanges.h"

#include <fstream>

namespace {

const char* const kFollowCatalogue = "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n"
                                     "[Groente]\n\"Prei\" 0.25\n\"Wortel\" 0.5\n";
const char* const kOtherDay = "[05/11/2002]\r\nTotaal=30.00\r\n\t\"Brood\"\t30.00\r\n";
const char* const kShownDay = "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n";
const char* const kShownDayMore = "[05/12/2002]\r\nTotaal=1.75\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n";

class FollowTest : public PlannerTest {
protected:
    void Replace(const std::string& name, const std::string& bytes) { ReplaceFile(dir / name, bytes); }
    static bool WaitFor(const std::function<bool()>& done) { return ProcessEventsUntil(done); }
    std::string Average() const { return TextOf(IDC_AVERAGE).Str(); }
    CString TextOf(int id) const
    {
        CString text;
        dlg->GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = DayList(*dlg).GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = DayList(*dlg).GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
};

TEST_F(FollowTest, AnUnchangedDayShowsTheRowAddedElsewhereAfterEachReplacement)
{
    StartWith(kFollowCatalogue, std::string(kOtherDay) + kShownDay);
    // An add taken back: the day is as loaded, with steps to undo and redo.
    SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(*dlg, 0));
    ClickRow(FoodList(*dlg), 1);
    Click(ItemOf(*dlg, IDC_ADD));
    Focus(DayList(*dlg));
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}}));

    Replace("minvaro.log", std::string(kOtherDay) + kShownDayMore);
    ASSERT_TRUE(WaitFor([&] { return DayRows().size() == 2; }));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}));
    EXPECT_EQ(Average(), "15.88"); // (30 + 1.75) / 2
    // The steps would bring back a day the log no longer holds.
    EXPECT_FALSE(ShownDayOf(*dlg).CanUndo());
    EXPECT_FALSE(ShownDayOf(*dlg).CanRedo());

    // The watch goes on after the file it watched was replaced.
    Replace("minvaro.log", std::string(kOtherDay) +
                               "[05/12/2002]\r\nTotaal=2.25\r\n\t\"Appel\"\t0.50\r\n\t\"Banaan\"\t1.25\r\n"
                               "\t\"Prei\"\t0.50\r\n");
    ASSERT_TRUE(WaitFor([&] { return DayRows().size() == 3; }));
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.25 = 56.25 kCal  ");
    // And the file that came by the rename is watched itself: a write in place is seen too.
    std::ofstream(dir / "minvaro.log", std::ios::binary | std::ios::trunc) << kOtherDay << kShownDay;
    ASSERT_TRUE(WaitFor([&] { return DayRows().size() == 1; }));

    // The day is now the log's version as it stands: saving it asks nothing.
    Command(IDC_SAVE, BN_CLICKED);
    EXPECT_TRUE(seams.TakeBoxes().empty());
}

TEST_F(FollowTest, AChangedDayStaysAndItsSaveStillAsks)
{
    StartWith(kFollowCatalogue, std::string(kOtherDay) + kShownDay);
    SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(*dlg, 1));
    ClickRow(FoodList(*dlg), 0);
    Click(ItemOf(*dlg, IDC_ADD));
    const std::vector<Row> mine = {{"Appel", "0.50"}, {"Prei", "0.25"}};
    ASSERT_EQ(DayRows(), mine);

    Replace("minvaro.log", "[05/11/2002]\r\nTotaal=10.00\r\n\t\"Brood\"\t10.00\r\n" + std::string(kShownDayMore));
    ASSERT_TRUE(WaitFor([&] { return Average() == "5.88"; })); // (10 + 1.75) / 2
    EXPECT_EQ(DayRows(), mine);
    EXPECT_EQ(ShownDayOf(*dlg).UndoSteps(), 1u);

    // The log's version is news to the save: it asks before writing over it ("Hun versie"
    // shows that version, and keeps the row it lacks beside the log).
    seams.boxAnswers = {kAnswerTheirs};
    Command(IDC_SAVE, BN_CLICKED);
    const std::vector<std::string> texts = seams.TakeBoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("Deze dag is gewijzigd sinds hij werd geladen. Toch opslaan?", 0), 0u) << texts[0];
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}));
}

TEST_F(FollowTest, OwnSavesAndOtherDaysLeaveTheShownDayAlone)
{
    StartWith(kFollowCatalogue, std::string(kOtherDay) + kShownDay);
    SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(*dlg, 0));
    ClickRow(FoodList(*dlg), 1);
    Click(ItemOf(*dlg, IDC_ADD));
    Click(ItemOf(*dlg, IDC_SAVE));
    ClickRow(DayList(*dlg), 0);
    Focus(DayList(*dlg));
    const CLogDay before = ShownDayOf(*dlg).Day();
    ASSERT_EQ(SelectedRows(), std::vector<int>{0});
    ASSERT_EQ(ShownDayOf(*dlg).UndoSteps(), 1u);

    // Our save's notice, and one of another day changed elsewhere: the shown day is the same.
    Replace("minvaro.log", "[05/11/2002]\r\nTotaal=10.00\r\n\t\"Brood\"\t10.00\r\n" + std::string(kShownDayMore));
    ASSERT_TRUE(WaitFor([&] { return Average() == "5.88"; }));
    EXPECT_EQ(ShownDayOf(*dlg).Day(), before);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(ShownDayOf(*dlg).UndoSteps(), 1u);
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, DayList(*dlg).m_hWnd);
    // Nothing asked, now or at the next save.
    Command(IDC_SAVE, BN_CLICKED);
    EXPECT_TRUE(seams.TakeBoxes().empty());
}

TEST_F(FollowTest, TheFoodListsFollowKeepingTheChoiceByName)
{
    StartWith(kFollowCatalogue, kShownDay);
    SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(*dlg, 1));
    ClickRow(FoodList(*dlg), 1);
    ASSERT_EQ(Shown(), std::make_pair(ItemOfCategory(*dlg, 1), 1)); // Groente, Wortel

    // A category before it and a food before the chosen one move both.
    Replace("minvaroDB.txt", "[Brood]\n\"Bruin\" 1\n[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n"
                             "[Groente]\n\"Prei\" 0.25\n\"Andijvie\" 0.25\n\"Wortel\" 0.5\n");
    ASSERT_TRUE(WaitFor([&] { return CategoryList(*dlg).GetCount() == ItemOfCategory(*dlg, 3); }));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Prei", "Andijvie", "Wortel"}));
    EXPECT_EQ(Shown(), std::make_pair(ItemOfCategory(*dlg, 2), 2));

    // The chosen food gone: its category stays chosen, with no food.
    Replace("minvaroDB.txt", "[Brood]\n\"Bruin\" 1\n[Groente]\n\"Prei\" 0.25\n\"Andijvie\" 0.25\n");
    ASSERT_TRUE(WaitFor([&] { return CategoryList(*dlg).GetCount() == ItemOfCategory(*dlg, 2); }));
    EXPECT_EQ(Shown(), std::make_pair(ItemOfCategory(*dlg, 1), -1));
    EXPECT_TRUE(seams.TakeBoxes().empty());
}

TEST_F(FollowTest, TheBmiFollowsWeighingsAndTheKeptHeight)
{
    WriteFile("minvaro.ini", "[Gewicht]\nLengte=180\n");
    WriteFile("minvaro-gewicht.csv", "date,weight_kg\n2002-05-10,81.0\n");
    StartWith(kFollowCatalogue, kShownDay);
    ASSERT_EQ(TextOf(IDC_WEIGHT), "81");

    Replace("minvaro-gewicht.csv", "date,weight_kg\n2002-05-10,81.0\n2002-05-12,80.5\n");
    Replace("minvaro.ini", "[Gewicht]\nLengte=170\n");
    ASSERT_TRUE(WaitFor([&] { return TextOf(IDC_WEIGHT) == "80,5" && TextOf(IDC_HEIGHT) == "170"; }));
    EXPECT_EQ(TextOf(IDC_BMI), "27.9");

    // What the user typed there is theirs: it stays.
    EditOf(*dlg, IDC_WEIGHT).SetWindowText("90");
    EditOf(*dlg, IDC_HEIGHT).SetWindowText("190");
    Replace("minvaro-gewicht.csv", "date,weight_kg\n2002-05-12,79.0\n");
    Replace("minvaro.ini", "[Gewicht]\nLengte=175\n");
    // Both notices, whether or not the watch has told them yet.
    dlg->SendMessage(WM_FOLLOW_FILES, kFollowWeights);
    dlg->SendMessage(WM_FOLLOW_FILES, kFollowSettings);
    EXPECT_EQ(TextOf(IDC_WEIGHT), "90");
    EXPECT_EQ(TextOf(IDC_HEIGHT), "190");
}

} // namespace
