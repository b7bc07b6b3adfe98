// A row for the shown day only: Insert in the day list opens "Nieuw voedingsmiddel" with
// "Alleen op deze dag" checked; what is typed goes onto the day (kcal counted as points) and the
// food database stays as it was, byte for byte. The row is one undo step and a normal row after.
#include "PlannerFixture.h"
#include "app/OwnFoodDlg.h"
#include "planner/DateWords.h"
#include "planner/Messages.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace {

const std::string kQuickEntryCatalogue = "[Fruit]\r\n\"Appel\" 0.5\r\n";

// The window names the day in words: "01/04/2027" would be read as 1 April.
TEST(DateWords, ADayInWords)
{
    const struct {
        int year, month, day;
        const char* words;
    } rows[] = {
        {2027, 1, 4, "maandag 4 januari 2027"},      {2027, 1, 3, "zondag 3 januari 2027"},
        {2016, 2, 29, "maandag 29 februari 2016"},   {2002, 5, 12, "zondag 12 mei 2002"},
        {2022, 12, 31, "zaterdag 31 december 2022"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DateInWords(CTime(row.year, row.month, row.day, 12, 0, 0)), row.words);
}

class QuickEntryTest : public PlannerTest {
protected:
    // Types into the window as a user: the description, Tab, the points, Return.
    void AnswerWith(const std::string& description, const std::string& points)
    {
        seams.onModal = [this, description, points](CDialog& dialog) {
            auto& window = dynamic_cast<COwnFoodDlg&>(dialog);
            Activate(dialog);
            shownWhere = TextOfIn(dialog, IDC_OWN_FOOD_CATEGORY);
            checked = window.m_dayOnlyBox.GetCheck() == BST_CHECKED;
            offered = window.m_dayOnlyBox.IsWindowEnabled();
            if (QAccessibleInterface* box = QAccessible::queryAccessibleInterface(WidgetOf(&window.m_dayOnlyBox)))
                boxHeard = {box->role() == QAccessible::CheckBox ? "check box" : "other",
                            box->text(QAccessible::Name).toStdString(),
                            box->text(QAccessible::Description).toStdString()};
            QTest::keyClicks(QApplication::focusWidget(), description.c_str());
            Key(Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), points.c_str());
            Key(Qt::Key_Return);
            if (onOpen)
                onOpen(window);
        };
    }
    static std::string TextOfIn(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text.Str();
    }
    std::string Database() const { return dir.Read("minvaroDB.txt"); }

    std::string shownWhere;
    bool checked = false;
    bool offered = false;
    std::function<void(COwnFoodDlg&)> onOpen;
    std::vector<std::string> boxHeard; // the check box's role, name and description
};

TEST_F(QuickEntryTest, InsertInTheDayListPutsARowOnTheDayAndLeavesTheDatabase)
{
    CDialog& d = StartWith(kQuickEntryCatalogue, "");
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    AnswerWith("Taart van de buren", "300 kcal");
    Focus(DayList(d));
    Key(Qt::Key_Insert);
    ASSERT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(offered) << "with a category chosen, the food database is the other choice";
    EXPECT_EQ(shownWhere, "Alleen op zondag 12 mei 2002, niet in de lijst met voedingsmiddelen");
    EXPECT_EQ(boxHeard, (std::vector<std::string>{"check box", "Alleen op deze dag",
                                                  "Aan: de rij komt alleen op de getoonde dag en de lijst met "
                                                  "voedingsmiddelen blijft zoals hij is. Uit: het voedingsmiddel "
                                                  "komt in de gekozen categorie."}));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Taart van de buren", "12.00"}}));
    EXPECT_EQ(Database(), kQuickEntryCatalogue);
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel"}));
    EXPECT_EQ(WidgetOf(&d)->focusWidget(), WidgetOf(&DayList(d)));

    // A normal row: "+" doubles it, Ctrl+Z takes back the "+", then the entry itself.
    Focus(DayList(d));
    Key(Qt::Key_Plus);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Taart van de buren", "24.00"}}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(DayRows().empty());
    Key(Qt::Key_Y, Qt::ControlModifier);
    Click(ItemOf(d, IDC_SAVE));
    EXPECT_EQ(dir.Read("minvaro.log"), "[05/12/2002]\r\nTotaal=12.00\r\n\t\"Taart van de buren\"\t12.00\r\n");
    EXPECT_EQ(Database(), kQuickEntryCatalogue);
}

// From the food list the window opens as it always did; the check box (Alt+D) sends the text to
// the day instead. Without a category the day is the only choice.
TEST_F(QuickEntryTest, TheCheckBoxChoosesBetweenTheDatabaseAndTheDay)
{
    CDialog& d = StartWith(kQuickEntryCatalogue, "");
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    std::string switchedTo;
    seams.onModal = [&](CDialog& dialog) {
        auto& window = dynamic_cast<COwnFoodDlg&>(dialog);
        Activate(dialog);
        shownWhere = TextOfIn(dialog, IDC_OWN_FOOD_CATEGORY);
        checked = window.m_dayOnlyBox.GetCheck() == BST_CHECKED;
        QTest::keyClicks(QApplication::focusWidget(), "Koekje");
        Key(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "1,5");
        Key(Qt::Key_D, Qt::AltModifier);
        // A mnemonic clicks the box as a mouse would, pressed a moment before it is let go.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.m_dayOnlyBox.GetCheck() == BST_CHECKED; }, 2000));
        switchedTo = TextOfIn(dialog, IDC_OWN_FOOD_CATEGORY);
        Key(Qt::Key_Return);
    };
    Focus(FoodList(d));
    Key(Qt::Key_Insert);
    EXPECT_FALSE(checked);
    EXPECT_EQ(shownWhere, "Categorie: Fruit");
    EXPECT_EQ(switchedTo, "Alleen op zondag 12 mei 2002, niet in de lijst met voedingsmiddelen");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Koekje", "1.50"}}));
    EXPECT_EQ(Database(), kQuickEntryCatalogue);

    // No category chosen: the day it is, and the box cannot be changed.
    CategoryList(d).SetCurSel(-1);
    AnswerWith("Ei", "3");
    Focus(DayList(d));
    Key(Qt::Key_Insert);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(offered);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Koekje", "1.50"}, {"Ei", "3.00"}}));
    EXPECT_EQ(Database(), kQuickEntryCatalogue);
}

// What the day log cannot hold, and points that are no number, are refused with the own food's
// reasons; the window stays at the field to correct, and nothing is added.
TEST_F(QuickEntryTest, RefusalsKeepTheWindowAtTheField)
{
    struct Case {
        const char* description;
        const char* points;
        OwnFoodError error;
        bool atPoints;
    };
    const Case cases[] = {
        {"Taart \"zelfgebakken\"", "3", OwnFoodError::QuoteInDescription, false},
        {"   ", "3", OwnFoodError::EmptyDescription, false},
        {"Taart", "veel", OwnFoodError::PointsNotNumber, true},
        {"Taart", "-3", OwnFoodError::PointsNegative, true},
        {"Taart", "1001", OwnFoodError::PointsTooHigh, true},
    };
    CDialog& d = StartWith(kQuickEntryCatalogue, "");
    for (const Case& c : cases) {
        bool stayedAtField = false;
        onOpen = [&](COwnFoodDlg& window) {
            stayedAtField = !window.IsEnded() && HasFocus(c.atPoints ? window.m_points : window.m_description);
            window.EndDialog(IDCANCEL);
        };
        AnswerWith(c.description, c.points);
        Focus(DayList(d));
        Key(Qt::Key_Insert);
        EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{OwnFoodErrorText(c.error)}) << c.description;
        EXPECT_TRUE(stayedAtField) << c.description;
    }
    EXPECT_TRUE(DayRows().empty());
}

} // namespace
