// Ctrl+Z brings back the rows removed last, by the button or a double-click, where they were.
#include "PlannerFixture.h"
#include "toolkit/qt/Glue.h"

#include <QTest>

namespace {

const char* const kCatalogue = "[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1.25\n\"Druif\" 0.125\n\"Kiwi\" 1\n";

class UndoTest : public PlannerTest {
protected:
    CDietDlg& StartWithFourRows()
    {
        CDietDlg& d = StartWith(kCatalogue, "");
        SelectAndNotify(IDC_CATEGORY_LIST, 0);
        for (int food = 0; food < 4; ++food) {
            d.m_foodList.SetCurSel(food);
            Command(IDC_ADD, BN_CLICKED);
        }
        return d;
    }
    void CtrlZ(CWnd& focus)
    {
        Focus(focus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }
    const std::vector<Row> kFour{{"Appel", "0.50"}, {"Banaan", "1.25"}, {"Druif", "0.12"}, {"Kiwi", "1.00"}};
};

TEST_F(UndoTest, RowsComeBackAtTheirPlacesStepByStep)
{
    CDietDlg& d = StartWithFourRows();
    d.m_dayList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    d.m_dayList.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Click(d.m_btnRemove);
    DoubleClickRow(d.m_dayList, 1); // Kiwi, now the second row
    ASSERT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.25"}}));

    CtrlZ(d.m_dayList);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.25"}, {"Kiwi", "1.00"}}));
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.25 = 56.25 kCal  ");
    // From anywhere in the window but a text field.
    CtrlZ(d.m_categoryList);
    EXPECT_EQ(DayRows(), kFour);
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.87 = 71.75 kCal  ");
    CtrlZ(d.m_dayList);
    EXPECT_EQ(DayRows(), kFour) << "nothing left to bring back";
}

TEST_F(UndoTest, TextFieldsKeepTheirOwnCtrlZ)
{
    CDietDlg& d = StartWithFourRows();
    d.m_dayList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(d.m_btnRemove);
    for (CWnd* field : std::initializer_list<CWnd*>{&d.m_searchEdit, &d.m_heightEdit, &d.m_weightEdit}) {
        CtrlZ(*field);
        EXPECT_EQ(DayRows().size(), 3u);
    }
    CtrlZ(d.m_btnSave);
    EXPECT_EQ(DayRows(), kFour);
}

TEST_F(UndoTest, RowsOfADayLeftDoNotComeBackOnAnother)
{
    CDietDlg& d = StartWithFourRows();
    d.m_dayList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(d.m_btnRemove);
    Click(d.m_btnDayForward);
    Click(d.m_btnDayBack);
    CtrlZ(d.m_dayList);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Banaan", "1.25"}, {"Druif", "0.12"}, {"Kiwi", "1.00"}}));
}

} // namespace
