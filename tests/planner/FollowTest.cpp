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
    std::vector<int> SelectedRows() const { return dlg->DayListState().selected; }
};

TEST_F(FollowTest, AnUnchangedDayShowsTheRowAddedElsewhereAfterEachReplacement)
{
    StartWith(kFollowCatalogue, std::string(kOtherDay) + kShownDay);
    // An add taken back: the day is as loaded, with steps to undo and redo.
    SelectAndNotify(IDC_CATEGORY_LIST, dlg->ItemOfCategory(0));
    ClickRow(dlg->m_foodList, 1);
    Click(dlg->m_btnAdd);
    dlg->OnUndo();
    ASSERT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}}));

    Replace("minvaro.log", std::string(kOtherDay) + kShownDayMore);
    ASSERT_TRUE(WaitFor([&] { return DayRows().size() == 2; }));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}));
    EXPECT_EQ(Average(), "15.88"); // (30 + 1.75) / 2
    // The steps would bring back a day the log no longer holds.
    EXPECT_TRUE(dlg->m_undoSteps.empty());
    EXPECT_TRUE(dlg->m_redoSteps.empty());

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
    dlg->OnSave();
    EXPECT_TRUE(seams.TakeBoxes().empty());
}

TEST_F(FollowTest, AChangedDayStaysAndItsSaveStillAsks)
{
    StartWith(kFollowCatalogue, std::string(kOtherDay) + kShownDay);
    SelectAndNotify(IDC_CATEGORY_LIST, dlg->ItemOfCategory(1));
    ClickRow(dlg->m_foodList, 0);
    Click(dlg->m_btnAdd);
    const std::vector<Row> mine = {{"Appel", "0.50"}, {"Prei", "0.25"}};
    ASSERT_EQ(DayRows(), mine);

    Replace("minvaro.log", "[05/11/2002]\r\nTotaal=10.00\r\n\t\"Brood\"\t10.00\r\n" + std::string(kShownDayMore));
    ASSERT_TRUE(WaitFor([&] { return Average() == "5.88"; })); // (10 + 1.75) / 2
    EXPECT_EQ(DayRows(), mine);
    EXPECT_EQ(dlg->m_undoSteps.size(), 1u);

    // The log's version is news to the save: it asks before writing over it.
    seams.boxAnswers = {IDNO};
    dlg->OnSave();
    EXPECT_EQ(seams.TakeBoxTexts(),
              std::vector<std::string>{"Deze dag is gewijzigd sinds hij werd geladen. Toch opslaan?"});
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "0.50"}, {"Banaan", "1.25"}}));
}

TEST_F(FollowTest, OwnSavesAndOtherDaysLeaveTheShownDayAlone)
{
    StartWith(kFollowCatalogue, std::string(kOtherDay) + kShownDay);
    SelectAndNotify(IDC_CATEGORY_LIST, dlg->ItemOfCategory(0));
    ClickRow(dlg->m_foodList, 1);
    Click(dlg->m_btnAdd);
    Click(dlg->m_btnSave);
    ClickRow(dlg->m_dayList, 0);
    Focus(dlg->m_dayList);
    const CDietDlg::CDayListState before = dlg->DayListState();
    ASSERT_EQ(before.selected, std::vector<int>{0});
    ASSERT_EQ(dlg->m_undoSteps.size(), 1u);

    // Our save's notice, and one of another day changed elsewhere: the shown day is the same.
    Replace("minvaro.log", "[05/11/2002]\r\nTotaal=10.00\r\n\t\"Brood\"\t10.00\r\n" + std::string(kShownDayMore));
    ASSERT_TRUE(WaitFor([&] { return Average() == "5.88"; }));
    EXPECT_EQ(dlg->DayListState().day, before.day);
    EXPECT_EQ(SelectedRows(), before.selected);
    EXPECT_EQ(dlg->m_undoSteps.size(), 1u);
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, dlg->m_dayList.m_hWnd);
    // Nothing asked, now or at the next save.
    dlg->OnSave();
    EXPECT_TRUE(seams.TakeBoxes().empty());
}

TEST_F(FollowTest, TheFoodListsFollowKeepingTheChoiceByName)
{
    StartWith(kFollowCatalogue, kShownDay);
    SelectAndNotify(IDC_CATEGORY_LIST, dlg->ItemOfCategory(1));
    ClickRow(dlg->m_foodList, 1);
    ASSERT_EQ(Shown(), std::make_pair(dlg->ItemOfCategory(1), 1)); // Groente, Wortel

    // A category before it and a food before the chosen one move both.
    Replace("minvaroDB.txt", "[Brood]\n\"Bruin\" 1\n[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n"
                             "[Groente]\n\"Prei\" 0.25\n\"Andijvie\" 0.25\n\"Wortel\" 0.5\n");
    ASSERT_TRUE(WaitFor([&] { return dlg->m_categoryList.GetCount() == dlg->ItemOfCategory(3); }));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Prei", "Andijvie", "Wortel"}));
    EXPECT_EQ(Shown(), std::make_pair(dlg->ItemOfCategory(2), 2));

    // The chosen food gone: its category stays chosen, with no food.
    Replace("minvaroDB.txt", "[Brood]\n\"Bruin\" 1\n[Groente]\n\"Prei\" 0.25\n\"Andijvie\" 0.25\n");
    ASSERT_TRUE(WaitFor([&] { return dlg->m_categoryList.GetCount() == dlg->ItemOfCategory(2); }));
    EXPECT_EQ(Shown(), std::make_pair(dlg->ItemOfCategory(1), -1));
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
    dlg->m_weightEdit.SetWindowText("90");
    dlg->m_heightEdit.SetWindowText("190");
    Replace("minvaro-gewicht.csv", "date,weight_kg\n2002-05-12,79.0\n");
    Replace("minvaro.ini", "[Gewicht]\nLengte=175\n");
    // The settings' notice is told after the weighings': by then both were weighed.
    ASSERT_TRUE(WaitFor([&] { return dlg->m_keptHeight == "175"; }));
    EXPECT_EQ(TextOf(IDC_WEIGHT), "90");
    EXPECT_EQ(TextOf(IDC_HEIGHT), "190");
}

} // namespace
