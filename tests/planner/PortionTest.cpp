// Portions in the day list: "+" and "-", "Aantal...", the list's menu, and the everyday keys
// (Return in the food list adds, Delete in the day list removes), down to the log on disk.
#include "PlannerFixture.h"
#include "app/PortionDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

namespace {

const char* const kPortionCatalogue = "[Fruit]\n\"Appel\" 1\n\"Banaan\" 1.17\n\"Kiwi\" 0.33\n";
const char* const kDay = "[05/12/2002]\r\n";

class PortionTest : public PlannerTest {
protected:
    // Starts on 12 May 2002 with these rows logged for it (description, points as written).
    CDialog& StartWithRows(const std::vector<Row>& rows)
    {
        std::string log;
        if (!rows.empty()) {
            log = std::string(kDay) + "Totaal=0\r\n";
            for (const Row& row : rows)
                log += "\t\"" + row.first + "\"\t" + row.second + "\r\n";
        }
        CDialog& d = StartWith(kPortionCatalogue, log);
        SelectAndNotify(IDC_CATEGORY_LIST, 0);
        return d;
    }
    // A user's add: the food clicked, then Return in the food list.
    void AddByReturn(int food)
    {
        Focus(FoodList(*dlg));
        ClickRow(FoodList(*dlg), food);
        Key(Qt::Key_Return);
    }
    // Selects the row alone, by program (a row below the list's visible part cannot be clicked).
    void SelectDayRow(int row)
    {
        Focus(DayList(*dlg));
        DayList(*dlg).SetItemState(-1, 0, LVIS_SELECTED);
        DayList(*dlg).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // F2 in the day list, "Aantal" answered with the text; the focus back in the list.
    void AskAmount(const std::string& typed, std::string* shown = nullptr)
    {
        AnswerAmount(typed, shown);
        Focus(DayList(*dlg));
        Key(Qt::Key_F2);
        Focus(DayList(*dlg));
    }
    std::string SavedLog()
    {
        Click(ItemOf(*dlg, IDC_SAVE));
        return dir.Read("minvaro.log");
    }
    // Answers "Aantal" with the text typed over what it shows, then Return; what it showed at
    // first lands in shown.
    void AnswerAmount(const std::string& typed, std::string* shown = nullptr)
    {
        seams.onModal = [this, typed, shown](CDialog& dialog) {
            auto& amount = dynamic_cast<CPortionDlg&>(dialog);
            Activate(dialog);
            EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&amount.m_amount));
            if (shown) {
                CString text;
                amount.m_amount.GetWindowText(text);
                *shown = text.Str();
            }
            Key(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(typed));
            Key(Qt::Key_Return);
        };
    }
};

TEST_F(PortionTest, TheLogShowsTheAmountByteForByte)
{
    StartWithRows({});
    AddByReturn(0);
    ASSERT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}}));
    SelectDayRow(0);
    Key(Qt::Key_Plus);
    EXPECT_EQ(SavedLog(), std::string(kDay) + "Totaal=2.00\r\n\t\"2 x Appel\"\t2.00\r\n");

    std::string shown;
    AskAmount("0,5", &shown);
    ASSERT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_EQ(shown, "2");
    EXPECT_EQ(SavedLog(), std::string(kDay) + "Totaal=0.50\r\n\t\"0,5 x Appel\"\t0.50\r\n");
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 0.50 = 12.50 kCal  ");
}

TEST_F(PortionTest, ALoadedRowKeepsItsAmount)
{
    StartWithRows({{"2 x Appel", "2.00"}});
    SelectDayRow(0);
    Key(Qt::Key_Minus);
    EXPECT_EQ(SavedLog(), std::string(kDay) + "Totaal=1.00\r\n\t\"Appel\"\t1.00\r\n");
}

// "+" and "-" on one row as loaded: one portion up or down, not below one nor above twenty;
// the keypad's keys as the main keyboard's.
TEST_F(PortionTest, PlusAndMinusStepByOnePortion)
{
    struct Case {
        Row loaded;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        Row shown;
    };
    const Qt::KeyboardModifiers main{};
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const Case cases[] = {
        {{"Appel", "1.00"}, {{Qt::Key_Plus, main}}, {"2 x Appel", "2.00"}},
        {{"Appel", "1.00"}, {{Qt::Key_Plus, keypad}, {Qt::Key_Plus, Qt::ShiftModifier}}, {"3 x Appel", "3.00"}},
        {{"Appel", "1.00"}, {{Qt::Key_Minus, main}}, {"Appel", "1.00"}},
        {{"2 x Appel", "2.00"}, {{Qt::Key_Minus, keypad}}, {"Appel", "1.00"}},
        {{"1,5 x Appel", "1.50"}, {{Qt::Key_Minus, main}}, {"Appel", "1.00"}},
        {{"0,5 x Appel", "0.50"}, {{Qt::Key_Minus, main}}, {"0,5 x Appel", "0.50"}},
        {{"0,5 x Appel", "0.50"}, {{Qt::Key_Plus, main}}, {"1,5 x Appel", "1.50"}},
        {{"19,5 x Appel", "19.50"}, {{Qt::Key_Plus, main}}, {"20 x Appel", "20.00"}},
        {{"20 x Appel", "20.00"}, {{Qt::Key_Plus, main}}, {"20 x Appel", "20.00"}},
        // One portion is the row's points divided by its amount as loaded.
        {{"3 x Kiwi", "0.99"}, {{Qt::Key_Minus, main}}, {"2 x Kiwi", "0.66"}},
        // A description that merely starts with a number is one portion of itself.
        {{"2 eieren", "1.50"}, {{Qt::Key_Plus, main}}, {"2 x 2 eieren", "3.00"}},
        {{"0,3 x Appel", "1.00"}, {{Qt::Key_Plus, main}}, {"2 x 0,3 x Appel", "2.00"}},
    };
    // One day holds every case, a row each: a key changes the selected row and no other.
    std::vector<Row> loaded;
    std::vector<Row> expected;
    for (const Case& c : cases) {
        loaded.push_back(c.loaded);
        expected.push_back(c.shown);
    }
    StartWithRows(loaded);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SelectDayRow(static_cast<int>(i));
        for (const auto& [key, mods] : cases[i].keys)
            Key(key, mods);
        EXPECT_EQ(DayRows()[i], cases[i].shown) << cases[i].loaded.first;
    }
    EXPECT_EQ(DayRows(), expected);
}

// A quarter and back: the single portion's points stay as they were, never the rounded quarter's
// times four.
TEST_F(PortionTest, AmountsDoNotDriftByRounding)
{
    CDialog& d = StartWithRows({});
    AddByReturn(1);
    SelectDayRow(0);
    AskAmount("0.25");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"0,25 x Banaan", "0.29"}}));
    AskAmount("1");
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.17"}}));
    Key(Qt::Key_Plus);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Banaan", "2.34"}}));
    EXPECT_EQ(ShownDayOf(d).TotalPoints(), 2.34);
}

TEST_F(PortionTest, AnAmountThatNoRowCanHaveIsRefused)
{
    CDialog& d = StartWithRows({{"Appel", "1.00"}});
    SelectDayRow(0);
    bool stayed = false;
    seams.onModal = [&](CDialog& dialog) {
        Activate(dialog);
        for (const char* typed : {"0,3", "0", "21", "twee"}) {
            Key(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            Key(Qt::Key_Return);
            EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{CPortionDlg::kRefusedText}) << typed;
        }
        stayed = !dialog.IsEnded();
        Key(Qt::Key_Escape);
    };
    Key(Qt::Key_F2);
    EXPECT_TRUE(stayed);
    Focus(DayList(d));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}}));
    // Without a selected row there is nothing to ask about.
    DayList(d).SetItemState(-1, 0, LVIS_SELECTED);
    Key(Qt::Key_F2);
    Key(Qt::Key_Plus);
    EXPECT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}}));
}

// The day list's menu: by a right click, the menu key and Shift+F10, with each entry's key.
TEST_F(PortionTest, TheDayListsMenuOffersTheAmountWithItsKey)
{
    CDialog& d = StartWithRows({{"Appel", "1.00"}, {"Kiwi", "0.33"}});
    QWidget* window = WidgetOf(&d);
    window->show();
    SelectDayRow(0);
    seams.menuChoices = {IDM_PORTION_MORE, IDM_PORTION_AMOUNT, IDM_REMOVE};
    AnswerAmount("1,5");
    // A right click on a row that was not selected acts on that row.
    CRect kiwi;
    ASSERT_TRUE(DayList(d).SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&kiwi)));
    QWidget* viewport = qobject_cast<QAbstractItemView*>(WidgetOf(&DayList(d)))->viewport();
    const QPoint onKiwi = viewport->mapTo(window, QPoint((kiwi.left + kiwi.right) / 2, (kiwi.top + kiwi.bottom) / 2));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, onKiwi);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}, {"2 x Kiwi", "0.66"}}));
    Focus(DayList(d));
    Key(Qt::Key_Menu);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}, {"1,5 x Kiwi", "0.50"}}));
    Focus(DayList(d));
    Key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}}));
    ASSERT_EQ(seams.menus.size(), 3u);
    EXPECT_EQ(seams.menus[0], (std::vector<std::string>{"Portie erbij\t+", "Portie eraf\t-", "Aantal...\tF2", "",
                                                        "Alleen op deze dag...\tInsert", "Verwijderen\tDelete", "",
                                                        "Alles selecteren\tCtrl+A",
                                                        "Kopi\xC3\xAB"
                                                        "ren\tCtrl+C",
                                                        "Plakken\tCtrl+V", "Als maaltijd bewaren...\tCtrl+M", "",
                                                        "Ongedaan maken\tCtrl+Z", "Opnieuw\tCtrl+Y"}));
    EXPECT_EQ(seams.menus[1], seams.menus[0]);
    EXPECT_EQ(seams.menus[2], seams.menus[0]);
}

// Return in the food list adds the food (once), Delete in the day list removes the selected
// rows; elsewhere the keys stay what they were.
TEST_F(PortionTest, ReturnAddsAndDeleteRemoves)
{
    CDialog& d = StartWithRows({});
    AddByReturn(0);
    AddByReturn(2);
    AddByReturn(1);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}, {"Kiwi", "0.33"}, {"Banaan", "1.17"}}));
    SelectDayRow(0);
    DayList(d).SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Key(Qt::Key_Delete);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Kiwi", "0.33"}}));
    EXPECT_EQ(SavedLog(), std::string(kDay) + "Totaal=0.33\r\n\t\"Kiwi\"\t0.33\r\n");

    // Return in the category list, Delete and "+" in the search field: nothing happens to the day.
    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Focus(CategoryList(d));
    Key(Qt::Key_Return);
    Key(Qt::Key_Delete);
    Type(EditOf(d, IDC_SEARCH_TEXT), "+");
    Key(Qt::Key_Delete);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Kiwi", "0.33"}}));
}

} // namespace
