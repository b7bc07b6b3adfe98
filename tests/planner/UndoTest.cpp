// Ctrl+Z takes back the last change of the shown day (rows removed by the button, a double-click
// or Delete come back where they were; an add, an amount), step by step; Ctrl+Y and Ctrl+Shift+Z
// do it again.
#include "PlannerFixture.h"
#include "app/PortionDlg.h"
#include "toolkit/qt/Glue.h"

#include <QTest>

namespace {

const char* const kUndoCatalogue = "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n\"Druif\" 0.125\n\"Kiwi\" 1\n";

class UndoTest : public PlannerTest {
protected:
    CDialog& StartWithFourRows()
    {
        CDialog& d = StartWith(kUndoCatalogue, "");
        SelectAndNotify(IDC_CATEGORY_LIST, 0);
        for (int food = 0; food < 4; ++food) {
            FoodList(d).SetCurSel(food);
            Command(IDC_ADD, BN_CLICKED);
        }
        // The row added last is selected; the tests choose their own.
        EXPECT_EQ(SelectedRows(), std::vector<int>{3});
        DayList(d).SetItemState(-1, 0, LVIS_SELECTED);
        return d;
    }
    void CtrlZ(CWnd& focus) { Press(focus, Qt::Key_Z, Qt::ControlModifier); }
    void CtrlY(CWnd& focus) { Press(focus, Qt::Key_Y, Qt::ControlModifier); }
    void CtrlShiftZ(CWnd& focus) { Press(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    static void Press(CWnd& focus, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        Focus(focus);
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = DayList(*dlg).GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = DayList(*dlg).GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    const std::vector<Row> kFour{{"Appel", "0.50"}, {"Banaan", "1.25"}, {"Druif", "0.12"}, {"Kiwi", "1.00"}};
};

TEST_F(UndoTest, RowsComeBackAtTheirPlacesStepByStep)
{
    CDialog& d = StartWithFourRows();
    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    DayList(d).SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(d, IDC_REMOVE));
    DoubleClickRow(DayList(d), 1); // Kiwi, now the second row
    ASSERT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.25"}}));

    CtrlZ(DayList(d));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.25"}, {"Kiwi", "1.00"}}));
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.25 = 56.25 kCal  ");
    // From anywhere in the window but a text field.
    CtrlZ(CategoryList(d));
    EXPECT_EQ(DayRows(), kFour);
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.87 = 71.75 kCal  ");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2})) << "as they were when removed";
    // Then the adds, the last first.
    CtrlZ(DayList(d));
    EXPECT_EQ(DayRows(), (std::vector<Row>{kFour[0], kFour[1], kFour[2]}));
}

// Every kind of change is a step: adds, an amount by key and by "Aantal...", a removal by
// Delete; back and forth, with the single portion's points kept across the steps.
TEST_F(UndoTest, UndoAndRedoGoStepByStepAcrossKindsOfChange)
{
    CDialog& d = StartWithFourRows();
    Focus(DayList(d));
    ClickRow(DayList(d), 1); // Banaan
    Press(DayList(d), Qt::Key_Plus);
    seams.onModal = [](CDialog& dialog) {
        auto& amount = dynamic_cast<CPortionDlg&>(dialog);
        amount.m_amount.SetWindowText("0,5");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    Press(DayList(d), Qt::Key_F2);
    const Row half{"0,5 x Banaan", "0.63"};
    const std::vector<Row> afterAmount{kFour[0], half, kFour[2], kFour[3]};
    ASSERT_EQ(DayRows(), afterAmount);
    Press(DayList(d), Qt::Key_Delete);
    const std::vector<Row> afterDelete{kFour[0], kFour[2], kFour[3]};
    ASSERT_EQ(DayRows(), afterDelete);

    const std::vector<Row> afterPlus{kFour[0], {"2 x Banaan", "2.50"}, kFour[2], kFour[3]};
    CtrlZ(DayList(d));
    EXPECT_EQ(DayRows(), afterAmount);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
    CtrlZ(FoodList(d));
    EXPECT_EQ(DayRows(), afterPlus);
    CtrlZ(DayList(d));
    EXPECT_EQ(DayRows(), kFour);
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.87 = 71.75 kCal  ");

    CtrlY(DayList(d));
    EXPECT_EQ(DayRows(), afterPlus);
    CtrlShiftZ(CategoryList(d));
    EXPECT_EQ(DayRows(), afterAmount);
    CtrlY(DayList(d));
    EXPECT_EQ(DayRows(), afterDelete);
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 1.62 = 40.50 kCal  ");
    CtrlY(DayList(d));
    EXPECT_EQ(DayRows(), afterDelete) << "nothing left to do again";

    // Back to the half, then "+": from the single portion's 1.25, not from 0.63 * 2.
    CtrlZ(DayList(d));
    Press(DayList(d), Qt::Key_Plus);
    EXPECT_EQ(DayRows(), (std::vector<Row>{kFour[0], {"1,5 x Banaan", "1.88"}, kFour[2], kFour[3]}));
    // A new change ends what could be done again.
    CtrlY(DayList(d));
    EXPECT_EQ(DayRows()[1], (Row{"1,5 x Banaan", "1.88"}));
}

TEST_F(UndoTest, TextFieldsKeepTheirOwnCtrlZ)
{
    CDialog& d = StartWithFourRows();
    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(d, IDC_REMOVE));
    for (CWnd* field :
         std::initializer_list<CWnd*>{&EditOf(d, IDC_SEARCH_TEXT), &EditOf(d, IDC_HEIGHT), &EditOf(d, IDC_WEIGHT)}) {
        CtrlZ(*field);
        EXPECT_EQ(DayRows().size(), 3u);
    }
    for (CWnd* field :
         std::initializer_list<CWnd*>{&EditOf(d, IDC_SEARCH_TEXT), &EditOf(d, IDC_HEIGHT), &EditOf(d, IDC_WEIGHT)}) {
        CtrlY(*field);
        CtrlShiftZ(*field);
        EXPECT_EQ(DayRows().size(), 3u);
    }
    CtrlZ(ItemOf(d, IDC_SAVE));
    EXPECT_EQ(DayRows(), kFour);
}

TEST_F(UndoTest, RowsOfADayLeftDoNotComeBackOnAnother)
{
    CDialog& d = StartWithFourRows();
    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(d, IDC_REMOVE));
    Click(ItemOf(d, IDC_DAY_FORWARD));
    Click(ItemOf(d, IDC_DAY_BACK));
    CtrlZ(DayList(d));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.25"}, {"Druif", "0.12"}, {"Kiwi", "1.00"}}));
    // Nor can what was undone on a day left be done again on another.
    Focus(DayList(d));
    ClickRow(DayList(d), 0);
    Press(DayList(d), Qt::Key_Delete);
    CtrlZ(DayList(d));
    ASSERT_EQ(DayRows().size(), 3u);
    Click(ItemOf(d, IDC_DAY_FORWARD));
    CtrlY(DayList(d));
    EXPECT_TRUE(DayRows().empty());
}

} // namespace
