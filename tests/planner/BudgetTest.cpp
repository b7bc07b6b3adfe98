// Where the day stands against its budget, the diet's 40 points or one's own from the settings:
// the total's colour, the points its tip tells, the week so far against its days' budgets, and
// the same when the budget changes elsewhere.
#include "PlannerFixture.h"
#include "controls/TipWindow.h"
#include "support/Palettes.h"
#include "toolkit/CommCtrl.h"
#include "toolkit/qt/Glue.h"

#include <QPalette>
#include <QWidget>

#include <filesystem>

namespace {

// Foods of 20, 19.99, 0.01 and 2 points: 39.99, 40.00, 40.01 and 42 can all be reached.
const char* const kBudgetCatalogue = "[Veel]\n\"Twintig\" 20\n\"Bijna\" 19.99\n\"Snufje\" 0.01\n\"Twee\" 2\n";

// The tests' today is Sunday 12 May 2002. Earlier in its week: Monday 30 points, Saturday 42.
const char* const kWeekLog = "[05/06/2002]\r\nTotaal=30.00\r\n\t\"Pasta\"\t30.00\r\n"
                             "[05/11/2002]\r\nTotaal=42.00\r\n\t\"Taart\"\t42.00\r\n"
                             "[05/05/2002]\r\nTotaal=99.00\r\n\t\"Vorige week\"\t99.00\r\n";

class BudgetTest : public PlannerTest {
protected:
    void Add(int food)
    {
        SelectAndNotify(IDC_CATEGORY_LIST, 0);
        FoodList(*dlg).SetCurSel(food);
        Command(IDC_ADD, BN_CLICKED);
    }
    // The colour the total's text is drawn in, after the label has painted itself.
    QColor TotalColour()
    {
        QWidget* label = WidgetOf(&ItemOf(*dlg, IDC_TOTAL));
        label->grab();
        return label->palette().color(QPalette::WindowText);
    }
    // The colour as the screen shows it: what the label painted when the window was told to paint,
    // without a paint asked for here (a label whose text stays as it was paints only when told).
    QColor ShownTotalColour()
    {
        ProcessEvents();
        return WidgetOf(&ItemOf(*dlg, IDC_TOTAL))->palette().color(QPalette::WindowText);
    }
    std::string TotalTip() { return TipOf(IDC_TOTAL); }
};

TEST_F(BudgetTest, TheTotalIsRedOnlyAboveFortyAndItsTipTellsWhereTheDayStands)
{
    StartWith(kBudgetCatalogue);
    CString explanation;
    AfxLoadString(IDS_TIP_TOTAL, explanation);
    const QColor normal = TotalColour();
    EXPECT_EQ(TotalTip(), explanation.Str() + "\nNog 40.00 punten\nDeze week: 0.00 van 280.00 punten");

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
        const std::string week = std::string("Deze week: ") + step.total + " van 280.00 punten";
        EXPECT_EQ(TotalTip(), explanation.Str() + "\n" + step.standing + "\n" + week);
        // A screen reader hears the same, as one sentence.
        EXPECT_TRUE(WidgetOf(&ItemOf(*dlg, IDC_TOTAL))
                        ->accessibleDescription()
                        .endsWith(". " + QString(step.standing) + ". " + QString::fromStdString(week) + "."));
    }
    // Back under the limit, the red goes.
    DayList(*dlg).SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    Click(ItemOf(*dlg, IDC_REMOVE));
    EXPECT_EQ(TotalColour(), normal);
}

// Dagbudget 45 from Sunday 12 May: a day of 42 is not red and has 3 points left; Saturday keeps 40
// and is red at 42. The week counts Monday to Sunday against 6 x 40 + 45.
TEST_F(BudgetTest, AnOwnBudgetHoldsFromItsDayOnAndEarlierDaysKeepTheirs)
{
    WriteFile("minvaro.ini", "[Budget]\n2002-05-12=45.00\n");
    StartWith(kBudgetCatalogue, kWeekLog);
    CString explanation;
    AfxLoadString(IDS_TIP_TOTAL, explanation);
    const QColor normal = TotalColour();
    Add(0), Add(0), Add(3); // 42
    EXPECT_EQ(TotalColour(), normal);
    EXPECT_EQ(TotalTip(), explanation.Str() + "\nJe eigen dagbudget op deze dag: 45.00 punten.\nNog 3.00 punten\n"
                                              "Deze week: 114.00 van 285.00 punten");
    EXPECT_EQ(ShownTotalColour(), normal);
    // The day before: the log's 42 against the diet's 40, the same text red now. Today's 42 was
    // saved on leaving it.
    Command(IDC_DAY_BACK, BN_CLICKED);
    ASSERT_EQ(DayKeyOf(*dlg), "05/11/2002");
    EXPECT_EQ(ShownTotalColour(), QColor(204, 0, 0));
    EXPECT_EQ(TotalTip(), explanation.Str() + "\n2.00 punten te veel\nDeze week: 114.00 van 285.00 punten");
    // Sunday of the week before: a week of its own, all at 40.
    GoToDay(*dlg, CTime(2002, 5, 5, 12, 0, 0));
    EXPECT_EQ(TotalTip(), explanation.Str() + "\n59.00 punten te veel\nDeze week: 99.00 van 280.00 punten");
    EXPECT_TRUE(seams.boxes.empty());
}

// The settings changed elsewhere (a sync tool, the Budget window): the colour and the tip follow
// at once; a file that cannot be read now leaves the budget as it was.
TEST_F(BudgetTest, TheBudgetFollowsTheSettings)
{
    StartWith(kBudgetCatalogue);
    Add(0), Add(0), Add(3); // 42
    EXPECT_EQ(TotalColour(), QColor(204, 0, 0));
    dir.Write("minvaro.ini", "[Budget]\n2002-05-01=45.00\n");
    dlg->SendMessage(WM_FOLLOW_FILES, kFollowSettings);
    EXPECT_NE(ShownTotalColour(), QColor(204, 0, 0));
    EXPECT_NE(TotalTip().find("\nNog 3.00 punten\nDeze week: 42.00 van 315.00 punten"), std::string::npos)
        << TotalTip();
    EXPECT_TRUE(WidgetOf(&ItemOf(*dlg, IDC_TOTAL))->accessibleDescription().contains("Nog 3.00 punten"));
    std::filesystem::remove(dir / "minvaro.ini");
    std::filesystem::create_directory(dir / "minvaro.ini");
    dlg->SendMessage(WM_FOLLOW_FILES, kFollowSettings);
    EXPECT_NE(TotalTip().find("Nog 3.00 punten"), std::string::npos);
    EXPECT_TRUE(seams.boxes.empty());
}

// Over the limit the total is red in a light and in a dark palette, with a contrast of 4.5:1
// against the window's face measured from the pixels; under it, in the palette's text colour.
TEST_F(BudgetTest, TheTotalIsReadableInALightAndADarkPalette)
{
    StartWith(kBudgetCatalogue);
    for (const CTestPalette& p : TestPalettes()) {
        SCOPED_TRACE(p.name);
        const ScopedPalette palette(p.palette);
        for (const bool over : {false, true}) {
            Add(over ? 0 : 2);
            if (over)
                Add(0), Add(0); // 40.01, 60.01
            ASSERT_EQ(ShownDayOf(*dlg).TotalPoints() > 40, over) << ShownDayOf(*dlg).TotalPoints();
            const QImage image = WidgetOf(&ItemOf(*dlg, IDC_TOTAL))->grab().toImage();
            const COLORREF face = CommonColor(image, image.rect());
            EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
            const double measured = InkContrast(image, image.rect(), face);
            PrintContrast(p.name, over ? "total, over budget" : "total", measured);
            EXPECT_GE(measured, 4.5);
            const QColor ink = TotalColour();
            if (over)
                EXPECT_TRUE(ink.red() > ink.green() + 90 && ink.red() > ink.blue() + 90) << ink.name().toStdString();
            else
                EXPECT_EQ(ink, p.palette.color(QPalette::WindowText));
            DayList(*dlg).SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
            Click(ItemOf(*dlg, IDC_REMOVE));
        }
    }
}

} // namespace
