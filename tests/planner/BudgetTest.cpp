// Where the day stands against 40 points: the total's colour and the points its tip tells.
#include "PlannerFixture.h"
#include "toolkit/CommCtrl.h"
#include "toolkit/qt/Glue.h"

#include <QPalette>
#include <QWidget>

namespace {

// Foods of 20, 19.99 and 0.01 points: 39.99, 40.00 and 40.01 can all be reached.
const char* const kBudgetCatalogue = "[Veel]\n\"Twintig\" 20\n\"Bijna\" 19.99\n\"Snufje\" 0.01\n";

class BudgetTest : public PlannerTest {
protected:
    void Add(int food)
    {
        SelectAndNotify(IDC_CATEGORY_LIST, 0);
        dlg->m_foodList.SetCurSel(food);
        Command(IDC_ADD, BN_CLICKED);
    }
    // The colour the total's text is drawn in, after the label has painted itself.
    QColor TotalColour()
    {
        QWidget* label = WidgetOf(&dlg->m_totalLabel);
        label->grab();
        return label->palette().color(QPalette::WindowText);
    }
    // The total's tip text, asked of the dialog as the tip window asks for it.
    std::string TotalTip()
    {
        TOOLTIPTEXTA ttt;
        ttt.hdr.hwndFrom = dlg->m_tips.m_hWnd;
        ttt.hdr.idFrom = IDC_TOTAL;
        ttt.hdr.code = TTN_NEEDTEXTA;
        dlg->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ttt));
        return ttt.lpszText ? ttt.lpszText : "";
    }
};

TEST_F(BudgetTest, TheTotalIsRedOnlyAboveFortyAndItsTipTellsWhereTheDayStands)
{
    StartWith(kBudgetCatalogue);
    CString explanation;
    AfxLoadString(IDS_TIP_TOTAL, explanation);
    const QColor normal = TotalColour();
    EXPECT_EQ(TotalTip(), explanation.Str() + "\nNog 40.00 punten");

    struct Step {
        int food;
        const char* total;
        bool red;
        const char* standing;
    };
    const Step steps[] = {
        {0, "20.00", false, "Nog 20.00 punten"},    {1, "39.99", false, "Nog 0.01 punten"},
        {2, "40.00", false, "Nog 0.00 punten"},     {2, "40.01", true, "0.01 punten te veel"},
        {0, "60.01", true, "20.01 punten te veel"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.total);
        Add(step.food);
        EXPECT_NE(TextOf(IDC_TOTAL).Str().find(step.total), std::string::npos);
        const QColor colour = TotalColour();
        if (step.red) {
            EXPECT_EQ(colour, QColor(204, 0, 0));
        } else {
            EXPECT_EQ(colour, normal);
        }
        EXPECT_EQ(TotalTip(), explanation.Str() + "\n" + step.standing);
        // A screen reader hears the same, as one sentence.
        EXPECT_TRUE(WidgetOf(&dlg->m_totalLabel)->accessibleDescription().endsWith(". " + QString(step.standing)));
    }
    // Back under the limit, the red goes.
    dlg->m_dayList.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    Click(dlg->m_btnRemove);
    EXPECT_EQ(TotalColour(), normal);
}

} // namespace
