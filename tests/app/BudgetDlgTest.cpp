// The Budget window, opened from the main window with Ctrl+B as a user opens it: the budget typed
// and taken from the shown day on, refusals, where it comes from, the main window following it;
// the suggestion from a hand-written log and weighings, "Als dagbudget nemen", the tempo and its
// guard rail, too little data; and what a screen reader is told.
#include "app/BudgetDlg.h"
#include "controls/TipWindow.h"
#include "support/DietDlgFixture.h"
#include "toolkit/CommCtrl.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kBudgetDlgCatalogue = "[Fruit]\r\n\"Banaan\" 2.50\r\n\"Taart\" 42\r\n";
const char* const kIssueAdvice =
    "Over de laatste 4 weken at je gemiddeld 50,0 punten per dag (28 gelogde dagen) en ging "
    "je trend 0,5 kg per week omlaag.\n"
    "Je verbruik: ongeveer 72 punten per dag (1800 kcal).\n"
    "Voor 0,5 kg per week: 50 punten per dag.";

// Days before today (Sunday 12 May 2002, the recorder's clock), from `from` days back to 1, each
// of one row of `points`, as a person might write them by hand.
std::string LogOfDays(int from, const char* points)
{
    std::string log;
    const int today = OverviewDayNumber(2002, 5, 12);
    for (int back = from; back >= 1; --back) {
        int y = 0, m = 0, d = 0;
        OverviewDateOfDayNumber(today - back, y, m, d);
        char header[32];
        std::snprintf(header, sizeof header, "[%02d/%02d/%04d]\r\n", m, d, y);
        log += header + std::string("Totaal=") + points + "\r\n\t\"Eten\"\t" + points + "\r\n";
    }
    return log;
}

// Weekly, falling 0.5 kg a week to 90.5 kg today.
const char* const kFalling = "date,weight_kg\n2002-04-21,92.0\n2002-04-28,91.5\n2002-05-05,91.0\n2002-05-12,90.5\n";

std::string Text(QAccessibleInterface* i, QAccessible::Text t)
{
    return i ? i->text(t).toStdString() : "(none)";
}

class BudgetDlgTest : public DietDlgTest {
protected:
    // Opens the window with Ctrl+B in the main window, runs body on it and closes it if body did not.
    void Open(const std::function<void(CBudgetDlg&)>& body)
    {
        OnOpened<CBudgetDlg>(
            [&] {
                Focus(CategoryList(*dlg));
                QTest::keyClick(WidgetOf(&CategoryList(*dlg)), Qt::Key_B, Qt::ControlModifier);
            },
            body);
    }

    static CString Text(CDialog& d, int id) { return TextIn(d, id); }

    // Types into a field, over what it holds, and presses Return there.
    static void Enter(CEdit& field, const char* text)
    {
        Focus(field);
        field.SetWindowText("");
        QTest::keyClicks(WidgetOf(&field), text);
        QTest::keyClick(WidgetOf(&field), Qt::Key_Return);
    }

    std::string Settings() const
    {
        return std::filesystem::exists(dir / "minvaro.ini") ? dir.Read("minvaro.ini") : std::string();
    }

    std::string TotalTip() { return TipOf(IDC_TOTAL); }
};

TEST_F(BudgetDlgTest, CtrlBTheBudgetAndReturnKeepItFromTheShownDayOn)
{
    StartWith(kBudgetDlgCatalogue);
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    FoodList(*dlg).SetCurSel(1);
    Command(IDC_ADD, BN_CLICKED); // 42: red at 40
    Open([&](CBudgetDlg& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title, "Budget");
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&d.m_budgetEdit));
        EXPECT_EQ(Text(d, IDC_BUDGET_POINTS), "40");
        EXPECT_EQ(Text(d, IDC_BUDGET_FROM), "punten per dag, vanaf zondag 12 mei 2002");
        EXPECT_EQ(Text(d, IDC_BUDGET_HISTORY).Left(38), "Dit is het budget van het dieet: je he");

        // Refused: the text stays, the reason shows and is said, nothing is written.
        const struct {
            const char* typed;
            const char* reason;
        } refusals[] = {
            {"9,5", "Typ een dagbudget van 10 tot 200 punten, zoals 45 of 45,5."},
            {"veel", "Dat is geen getal. Typ een dagbudget van 10 tot 200 punten, zoals 45 of 45,5."},
            {"", "Typ een dagbudget, zoals 45."},
        };
        for (const auto& r : refusals) {
            const std::size_t beeps = seams.beeps.size();
            seams.announced.clear();
            Enter(d.m_budgetEdit, r.typed);
            EXPECT_EQ(Text(d, IDC_BUDGET_PROBLEM), r.reason) << r.typed;
            EXPECT_EQ(seams.beeps.size(), beeps + 1) << r.typed;
            EXPECT_EQ(seams.announced, std::vector<std::string>{r.reason}) << r.typed;
            EXPECT_EQ(Text(d, IDC_BUDGET_POINTS), r.typed);
        }
        EXPECT_EQ(Settings(), "");

        seams.announced.clear();
        Enter(d.m_budgetEdit, "45");
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Text(d, IDC_BUDGET_PROBLEM), "");
        EXPECT_EQ(Settings(), "[Budget]\n2002-05-12=45.00\n");
        EXPECT_EQ(seams.announced, std::vector<std::string>{"Dagbudget 45 punten per dag, vanaf zondag 12 mei 2002"});
        EXPECT_EQ(Text(d, IDC_BUDGET_HISTORY),
                  "Dit budget geldt sinds zondag 12 mei 2002 (daarvoor 40). Een nieuw budget geldt vanaf deze dag; "
                  "eerdere dagen houden het hunne.");
        // A decimal comma, taken on leaving the field.
        d.m_budgetEdit.SetWindowText("45,5");
        Focus(d.m_tempoEdit);
        EXPECT_EQ(Settings(), "[Budget]\n2002-05-12=45.50\n");
        EXPECT_TRUE(d.Changed());
    });
    // The main window follows at once: 42 is under 45.50.
    EXPECT_NE(TotalTip().find("\nNog 3.50 punten\n"), std::string::npos) << TotalTip();

    // The day before keeps 40, and is told of the later change; 45 from there on writes its line
    // and drops the later one, which then changes nothing.
    Command(IDC_DAY_BACK, BN_CLICKED);
    Open([&](CBudgetDlg& d) {
        EXPECT_EQ(Text(d, IDC_BUDGET_POINTS), "40");
        EXPECT_NE(Text(d, IDC_BUDGET_HISTORY).Find("Vanaf zondag 12 mei 2002 geldt 45,5."), -1);
        Enter(d.m_budgetEdit, "45,5");
        EXPECT_EQ(Settings(), "[Budget]\n2002-05-11=45.50\n");
        Enter(d.m_budgetEdit, "40");
        EXPECT_EQ(Settings(), "[Budget]\n");
    });
    // Escape drops what was typed and not taken.
    Open([&](CBudgetDlg& d) {
        d.m_budgetEdit.SetWindowText("60");
        QTest::keyClick(WidgetOf(&d.m_budgetEdit), Qt::Key_Escape);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_FALSE(d.Changed());
    });
    EXPECT_EQ(Settings(), "[Budget]\n");
    EXPECT_TRUE(seams.boxes.empty());
}

// The issue's user: 28 days at 50 points and the weight falling 0.5 kg a week: a use of 72, and
// for 0.5 kg a week 50 points, which "Als dagbudget nemen" sets from the shown day.
TEST_F(BudgetDlgTest, TheSuggestionFromAHandWrittenLogIsTakenOnlyOnThePress)
{
    WriteFile("minvaro-gewicht.csv", kFalling);
    StartWith(kBudgetDlgCatalogue, LogOfDays(28, "50.00"));
    Open([&](CBudgetDlg& d) {
        EXPECT_EQ(Text(d, IDC_BUDGET_TEMPO), "0,5");
        EXPECT_EQ(Text(d, IDC_BUDGET_ADVICE), kIssueAdvice);
        EXPECT_EQ(d.Advice().budget, 50);
        EXPECT_EQ(Settings(), "") << "nothing is set without the press";
        seams.announced.clear();
        QTest::mouseClick(WidgetOf(&d.m_takeButton), Qt::LeftButton);
        EXPECT_EQ(Settings(), "[Budget]\n2002-05-12=50.00\n");
        EXPECT_EQ(Text(d, IDC_BUDGET_POINTS), "50");
        EXPECT_EQ(seams.announced, std::vector<std::string>{"Dagbudget 50 punten per dag, vanaf zondag 12 mei 2002"});
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&d.m_budgetEdit));
    });
    EXPECT_NE(TotalTip().find("Je eigen dagbudget op deze dag: 50.00 punten."), std::string::npos);
    // Its key, from the tempo field: a mnemonic presses the button as a mouse would, a moment
    // before it is let go. 72 - 0.25 x 44 = 61.
    Open([&](CBudgetDlg& d) {
        Enter(d.m_tempoEdit, "0,25");
        QTest::keyClick(WidgetOf(&d.m_tempoEdit), Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(d, IDC_BUDGET_POINTS) == "61"; }, 2000));
    });
    EXPECT_NE(Settings().find("2002-05-12=61.00\n"), std::string::npos) << Settings();
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(BudgetDlgTest, TheTempoIsKeptAndHeldToOnePercentOfTheWeight)
{
    WriteFile("minvaro-gewicht.csv", kFalling);
    StartWith(kBudgetDlgCatalogue, LogOfDays(28, "50.00"));
    Open([&](CBudgetDlg& d) {
        seams.announced.clear();
        Enter(d.m_tempoEdit, "1,5");
        // 1 % of 90.5 kg is 0.90; 72 - 0.9 x 44 = 32.4, below the diet's 40.
        const char* capped = "Over de laatste 4 weken at je gemiddeld 50,0 punten per dag (28 gelogde dagen) en ging "
                             "je trend 0,5 kg per week omlaag.\n"
                             "Je verbruik: ongeveer 72 punten per dag (1800 kcal).\n"
                             "Meer dan 1 % van je gewicht per week afvallen is te snel: gerekend is met 0,9 kg per "
                             "week in plaats van 1,5.\n"
                             "Voor 0,9 kg per week: 40 punten per dag. De som geeft 32, maar minder dan de 40 punten "
                             "van het dieet is niet verstandig.";
        EXPECT_EQ(Text(d, IDC_BUDGET_ADVICE), capped);
        // A screen reader hears the new suggestion wherever the focus is, and on the button.
        EXPECT_EQ(seams.announced, std::vector<std::string>{capped});
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(WidgetOf(&d.m_takeButton));
        EXPECT_EQ(::Text(button, QAccessible::Description), std::string(capped));
        EXPECT_NE(Settings().find("[Gewicht]\nTempo=1.50\n"), std::string::npos) << Settings();

        Enter(d.m_tempoEdit, "2,5");
        EXPECT_EQ(Text(d, IDC_BUDGET_TEMPO_PROBLEM), "Typ een tempo van 0 tot 2 kg per week, zoals 0,5.");
        Enter(d.m_tempoEdit, "0");
        EXPECT_EQ(Text(d, IDC_BUDGET_TEMPO_PROBLEM), "");
        EXPECT_EQ(Text(d, IDC_BUDGET_ADVICE).Right(47), "Om op je gewicht te blijven: 72 punten per dag.");
    });
    Open([&](CBudgetDlg& d) { EXPECT_EQ(Text(d, IDC_BUDGET_TEMPO), "0"); });
    // Emptied: back to the default, and out of the settings.
    Open([&](CBudgetDlg& d) { Enter(d.m_tempoEdit, ""); });
    EXPECT_EQ(Settings().find("Tempo"), std::string::npos) << Settings();
    Open([&](CBudgetDlg& d) { EXPECT_EQ(Text(d, IDC_BUDGET_TEMPO), "0,5"); });
    EXPECT_TRUE(seams.boxes.empty());
}

// Also run under a Dutch locale (app_under_decimal_comma_locale): the settings keep "." and the
// window shows ",", whatever the locale says.
TEST_F(BudgetDlgTest, NumbersUnderADecimalCommaLocaleAreWrittenWithAPoint)
{
    WriteFile("minvaro-gewicht.csv", kFalling);
    StartWith(kBudgetDlgCatalogue, LogOfDays(28, "50.40"));
    Open([&](CBudgetDlg& d) {
        Enter(d.m_budgetEdit, "45,25");
        Enter(d.m_tempoEdit, "0.75");
        EXPECT_EQ(Text(d, IDC_BUDGET_TEMPO), "0,75");
        // 50.4 + 22 = 72.4; 72.4 - 0.75 x 44 = 39.4: the diet's 40.
        EXPECT_EQ(Text(d, IDC_BUDGET_ADVICE).Left(63),
                  "Over de laatste 4 weken at je gemiddeld 50,4 punten per dag (28");
        EXPECT_NE(Text(d, IDC_BUDGET_ADVICE).Find("Voor 0,75 kg per week: 40 punten per dag. De som geeft 39, maar"),
                  -1)
            << Text(d, IDC_BUDGET_ADVICE).Str();
    });
    EXPECT_EQ(Settings(), "[Budget]\n2002-05-12=45.25\n\n[Gewicht]\nTempo=0.75\n");
    EXPECT_NE(TotalTip().find("Je eigen dagbudget op deze dag: 45.25 punten."), std::string::npos) << TotalTip();
}

TEST_F(BudgetDlgTest, WithTooLittleDataItSaysWhatIsMissingAndOffersNothing)
{
    WriteFile("minvaro-gewicht.csv", "date,weight_kg\n2002-05-12,90.5\n");
    StartWith(kBudgetDlgCatalogue, LogOfDays(6, "50.00"));
    Open([&](CBudgetDlg& d) {
        EXPECT_EQ(Text(d, IDC_BUDGET_ADVICE),
                  "Nog geen voorstel: nog 4 gelogde dagen nodig en nog 2 wegingen nodig.\n"
                  "Het voorstel rekent met de 4 weken voor vandaag: minstens 10 dagen waarop je iets logde, en 3 "
                  "wegingen over minstens 4 dagen.");
        EXPECT_FALSE(d.m_takeButton.IsWindowEnabled());
    });
    EXPECT_EQ(Settings(), "");
}

// A sync tool brings another budget and more weighings while the window is open: both follow.
TEST_F(BudgetDlgTest, TheWindowFollowsItsFilesChangedElsewhere)
{
    StartWith(kBudgetDlgCatalogue, LogOfDays(28, "50.00"));
    Open([&](CBudgetDlg& d) {
        EXPECT_FALSE(d.Advice().Ready());
        dir.Write("minvaro-gewicht.csv", kFalling);
        d.SendMessage(CBudgetDlg::WM_FOLLOW_FILES, CBudgetDlg::kFollowWeights);
        EXPECT_EQ(Text(d, IDC_BUDGET_ADVICE), kIssueAdvice);
        dir.Write("minvaro.ini", "[Budget]\n2002-05-01=47.00\n");
        d.SendMessage(CBudgetDlg::WM_FOLLOW_FILES, CBudgetDlg::kFollowSettings);
        EXPECT_EQ(Text(d, IDC_BUDGET_POINTS), "47");
    });
}

TEST_F(BudgetDlgTest, EveryControlIsNamedForAScreenReader)
{
    WriteFile("minvaro-gewicht.csv", kFalling);
    StartWith(kBudgetDlgCatalogue, LogOfDays(28, "50.00"));
    Open([&](CBudgetDlg& d) {
        const struct {
            QWidget* widget;
            QAccessible::Role role;
            const char* name;
        } controls[] = {
            {WidgetOf(&d), QAccessible::Dialog, "Budget"},
            {WidgetOf(&d.m_budgetEdit), QAccessible::EditableText, "Dagbudget"},
            {WidgetOf(&d.m_tempoEdit), QAccessible::EditableText, "Tempo"},
            {WidgetOf(&d.m_takeButton), QAccessible::Button, "Als dagbudget nemen"},
            {WidgetOf(d.GetDlgItem(IDCANCEL)), QAccessible::Button, "Sluiten"},
        };
        for (const auto& c : controls) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c.widget);
            ASSERT_NE(i, nullptr) << c.name;
            EXPECT_EQ(i->role(), c.role) << c.name;
            EXPECT_EQ(::Text(i, QAccessible::Name), c.name);
        }
        // The suggestion itself is text a reader reads, and the button's description.
        QAccessibleInterface* advice = QAccessible::queryAccessibleInterface(WidgetOf(d.GetDlgItem(IDC_BUDGET_ADVICE)));
        EXPECT_EQ(advice->role(), QAccessible::StaticText);
        EXPECT_NE(::Text(advice, QAccessible::Name).find("Je verbruik: ongeveer 72 punten per dag"), std::string::npos);
        EXPECT_EQ(::Text(QAccessible::queryAccessibleInterface(WidgetOf(&d.m_takeButton)), QAccessible::Description),
                  std::string(kIssueAdvice));
        // Alt+T and Alt+D go to the fields.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&d.m_tempoEdit));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&d.m_budgetEdit));
    });
}

} // namespace
