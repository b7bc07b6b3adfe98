// The weight window ("Gewicht"), opened from the main window with Ctrl+G as a user opens it: the
// day's weight typed and taken with Return, refusals, the table and chart of a period with the
// trend, Delete, the goal and what the trend comes to, the period kept in the settings, and a
// weight file that cannot be read or written.
#include "app/WeightDlg.h"
#include "planner/Settings.h"
#include "support/DietDlgFixture.h"
#include "support/FileChanges.h"
#include "support/Palettes.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kWeightCatalogue = "[Fruit]\r\n\"Banaan\" 2.50\r\n";
const char* const kWeightFile = "minvaro-gewicht.csv";

// The clock at noon UTC of a day, for the seam.
std::int64_t Noon(int year, int month, int day)
{
    // Times 86400 gives clock seconds because the day number counts from 1 January 1970. Noon
    // keeps the local date the same in zones less than twelve hours from UTC.
    return static_cast<std::int64_t>(OverviewDayNumber(year, month, day)) * 86400 + 12 * 3600;
}

// Reads in binary, so line ends arrive unchanged. A file that cannot be opened gives an empty
// string and no failure here, so a caller has to check what it got, as the count of sixty rows
// does below.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::filesystem::path(MINVARO_DAYLOG_DATA) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class WeightDlgTest : public DietDlgTest {
protected:
    // Opens the window with Ctrl+G in the main window, runs body on it and closes it if body did not.
    void Open(const std::function<void(CWeightDlg&)>& body)
    {
        OnOpened<CWeightDlg>(
            [&] {
                Focus(CategoryList(*dlg));
                QTest::keyClick(WidgetOf(&CategoryList(*dlg)), Qt::Key_G, Qt::ControlModifier);
            },
            body);
    }

    static CString Text(CDialog& d, int id) { return TextIn(d, id); }

    // Gives a row as one string of date, weight and trend with spaces between, such as "zo
    // 12-05-2002 82,5 82,5", so that a whole table is compared at once and a failure prints it
    // readably.
    static std::vector<std::string> Rows(CWeightDlg& d)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < d.m_table.GetItemCount(); ++i)
            rows.push_back(
                (d.m_table.GetItemText(i, 0) + " " + d.m_table.GetItemText(i, 1) + " " + d.m_table.GetItemText(i, 2))
                    .Str());
        return rows;
    }

    // The search starts before the first row, so this is the first selected row, or -1 when none
    // is selected.
    static int TableSelection(CWeightDlg& d) { return d.m_table.GetNextItem(-1, LVNI_SELECTED); }

    // Types into the day's field, over what it holds, and presses Return there.
    static void Enter(CWeightDlg& d, const char* text)
    {
        Focus(d.m_weightEdit);
        // Cleared first because the typed keys are inserted at the cursor and would otherwise be
        // added to the old weight.
        d.m_weightEdit.SetWindowText("");
        QTest::keyClicks(WidgetOf(&d.m_weightEdit), text);
        QTest::keyClick(WidgetOf(&d.m_weightEdit), Qt::Key_Return);
    }

    std::string Weights() const { return dir.Read(kWeightFile); }
    std::string Settings() const
    {
        // The settings file may not have been written yet. That reads as empty text, in which a
        // find() finds nothing.
        return std::filesystem::exists(dir / "minvaro.ini") ? dir.Read("minvaro.ini") : std::string();
    }
};

// Today is Sunday 12 May 2002 (the recorder's clock), which the main window shows at the start.
TEST_F(WeightDlgTest, CtrlGTheWeightAndReturnKeepTheDaysWeight)
{
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title, "Gewicht");
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY_CAPTION), "&Gewicht op zo 12-05-2002");
        EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&d.m_weightEdit));
        EXPECT_EQ(Text(d, IDC_WEIGHT_TREND),
                  "Nog geen wegingen: typ je gewicht bovenaan en druk op Enter om te beginnen.");
        // Typed straight away: the focus is in the field.
        QTest::keyClicks(QApplication::focusWidget(), "82,5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Weights(), "date,weight_kg\n2002-05-12,82.5\n");
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"zo 12-05-2002 82,5 82,5"}));
        EXPECT_EQ(d.m_chart.GetCount(), 1);
        EXPECT_EQ(d.m_chart.GetCurSel(), 0);
        EXPECT_EQ(TableSelection(d), 0);
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "82,5");
        EXPECT_EQ(Text(d, IDC_WEIGHT_TREND), "Trend: 82,5 kg");
        EXPECT_TRUE(d.Changed());
        // Escape ends it.
        QTest::keyClick(WidgetOf(&d.m_weightEdit), Qt::Key_Escape);
        EXPECT_TRUE(d.IsEnded());
    });

    // Another day, earlier: its line goes before, in date order.
    GoToDay(*dlg, CTime(2002, 5, 10, 12, 0, 0));
    Open([&](CWeightDlg& d) {
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY_CAPTION), "&Gewicht op vr 10-05-2002");
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "");
        Enter(d, "81");
        EXPECT_EQ(Weights(), "date,weight_kg\n2002-05-10,81.0\n2002-05-12,82.5\n");
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"vr 10-05-2002 81,0 81,0", "zo 12-05-2002 82,5 81,2"}));
        EXPECT_EQ(TableSelection(d), 0);
        // The same day again: replaced, with "." as well.
        Enter(d, " 80.44 ");
        EXPECT_EQ(Weights(), "date,weight_kg\n2002-05-10,80.4\n2002-05-12,82.5\n");
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "80,4");
    });
    // The field holds the day's weight when the window opens for it.
    Open([&](CWeightDlg& d) { EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "80,4"); });
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(WeightDlgTest, AWeightThatIsNoneIsRefusedAtTheFieldAndNothingIsWritten)
{
    const struct {
        const char* typed;
        const char* told;
    } cases[] = {
        {"", "Typ een gewicht, zoals 82,5."},
        {"   ", "Typ een gewicht, zoals 82,5."},
        {"tachtig", "Dat is geen gewicht. Typ een gewicht tussen 20 en 400 kg, zoals 82,5."},
        {"82,5,1", "Dat is geen gewicht. Typ een gewicht tussen 20 en 400 kg, zoals 82,5."},
        {"82 kg", "Dat is geen gewicht. Typ een gewicht tussen 20 en 400 kg, zoals 82,5."},
        {"19,94", "Typ een gewicht tussen 20 en 400 kg, zoals 82,5."},
        {"-80", "Typ een gewicht tussen 20 en 400 kg, zoals 82,5."},
        {"400,05", "Typ een gewicht tussen 20 en 400 kg, zoals 82,5."},
    };
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            const std::size_t beeps = seams.beeps.size();
            seams.announced.clear();
            Enter(d, c.typed);
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), c.typed);
            EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&d.m_weightEdit));
            EXPECT_EQ(Text(d, IDC_WEIGHT_PROBLEM), c.told);
            EXPECT_EQ(seams.beeps.size(), beeps + 1);
            EXPECT_EQ(seams.announced, std::vector<std::string>{c.told}) << "said too: a reader leaves it unsaid";
            EXPECT_FALSE(std::filesystem::exists(dir / kWeightFile));
            EXPECT_EQ(d.m_table.GetItemCount(), 0);
        }
        // The limits themselves are taken, and the tip goes.
        Enter(d, "400");
        EXPECT_EQ(Text(d, IDC_WEIGHT_PROBLEM), "");
        Enter(d, "19,95");
        EXPECT_EQ(Weights(), "date,weight_kg\n2002-05-12,20.0\n");
        EXPECT_TRUE(d.Changed());
    });
    EXPECT_TRUE(seams.boxes.empty());
}

// The sixty days of the fixture, whose trends were worked out by hand (weight-60-days.table):
// every one in the table to one decimal with the Dutch comma, in date order.
TEST_F(WeightDlgTest, TheTableShowsTheHandWorkedTrendOfSixtyDays)
{
    seams.now = Noon(2026, 12, 6);
    WriteFile(kWeightFile, ReadFixture("weight-60-days.csv"));
    std::vector<std::string> expected;
    std::istringstream table(ReadFixture("weight-60-days.table"));
    std::string line;
    std::getline(table, line); // the header
    while (std::getline(table, line)) {
        int y = 0, m = 0, day = 0;
        char weight[8] = {}, trend[8] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%d-%d-%d,%7[^,],%7s", &y, &m, &day, weight, trend), 5) << line;
        std::string w = weight, t = trend;
        std::replace(w.begin(), w.end(), '.', ',');
        std::replace(t.begin(), t.end(), '.', ',');
        expected.push_back((CWeightDlg::DateText(OverviewDayNumber(y, m, day)) + " " + w + " " + t).Str());
    }
    ASSERT_EQ(expected.size(), 60u);
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_ALL)), Qt::LeftButton);
        EXPECT_EQ(Rows(d), expected);
        EXPECT_EQ(d.m_chart.GetCount(), 60);
        EXPECT_EQ(Text(d, IDC_WEIGHT_TREND), "Trend: 83,4 kg");
        // The chart's axis covers the weighings and the trends, at round values.
        const std::vector<int> axis = d.m_chart.AxisTenths();
        ASSERT_GE(axis.size(), 3u);
        EXPECT_LE(axis.front(), 822);
        EXPECT_GE(axis.back(), 921);
        EXPECT_EQ(axis.front() % 10, 0);
    });
}

TEST_F(WeightDlgTest, TableAndChartSelectTogetherAndDeleteRemovesTheWeighing)
{
    WriteFile(kWeightFile, "date,weight_kg\n2002-05-01,84.0\n2002-05-05,83.0\n2002-05-08,82.0\n# notitie\n");
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        ASSERT_EQ(d.m_table.GetItemCount(), 3);
        // The newest is selected at the start.
        EXPECT_EQ(d.m_chart.GetCurSel(), 2);
        EXPECT_EQ(TableSelection(d), 2);
        // A click on a dot selects its row.
        const CPoint dot = d.m_chart.DotCentre(1);
        QTest::mouseClick(WidgetOf(&d.m_chart), Qt::LeftButton, {}, QPoint(dot.x, dot.y));
        EXPECT_EQ(d.m_chart.GetCurSel(), 1);
        EXPECT_EQ(TableSelection(d), 1);
        QTest::keyClick(WidgetOf(&d.m_chart), Qt::Key_Right);
        EXPECT_EQ(TableSelection(d), 2);
        // The keys in the table move the dot.
        Focus(d.m_table);
        QTest::keyClick(WidgetOf(&d.m_table), Qt::Key_Up);
        EXPECT_EQ(d.m_chart.GetCurSel(), 1);

        // Delete on the middle row: its line goes, the note stays, and the next one is selected.
        QTest::keyClick(WidgetOf(&d.m_table), Qt::Key_Delete);
        EXPECT_EQ(Weights(), "date,weight_kg\n2002-05-01,84.0\n2002-05-08,82.0\n# notitie\n");
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"wo 01-05-2002 84,0 84,0", "wo 08-05-2002 82,0 83,8"}));
        EXPECT_EQ(d.m_chart.GetCurSel(), 1);
        EXPECT_EQ(TableSelection(d), 1);
        // The last row: the one before it is selected. Delete in the chart, then the button.
        QTest::keyClick(WidgetOf(&d.m_chart), Qt::Key_Delete);
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"wo 01-05-2002 84,0 84,0"}));
        EXPECT_EQ(TableSelection(d), 0);
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_WEIGHT_DELETE)), Qt::LeftButton);
        EXPECT_EQ(Weights(), "date,weight_kg\n# notitie\n");
        EXPECT_EQ(d.m_chart.GetCurSel(), -1);
        // Nothing selected: nothing to remove.
        const std::size_t beeps = seams.beeps.size();
        seams.announced.clear();
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_WEIGHT_DELETE)), Qt::LeftButton);
        EXPECT_EQ(seams.beeps.size(), beeps + 1);
        EXPECT_EQ(seams.announced, std::vector<std::string>{"Er is niets verwijderd: kies eerst een weging"});
        EXPECT_TRUE(d.Changed());
    });
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(WeightDlgTest, DeletingTheShownDaysWeighingEmptiesTheField)
{
    WriteFile(kWeightFile, "date,weight_kg\n2002-05-11,84.0\n2002-05-12,83.0\n");
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "83,0");
        d.m_chart.SetCurSel(1);
        QTest::keyClick(WidgetOf(&d.m_chart), Qt::Key_Delete);
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "");
        EXPECT_EQ(TableSelection(d), 0);
    });
}

// The sixty days again, today their last day: the weighings go down some 0.25 kg a week.
TEST_F(WeightDlgTest, TheGoalIsKeptAndTheProjectionFollowsIt)
{
    seams.now = Noon(2026, 12, 6);
    WriteFile(kWeightFile, ReadFixture("weight-60-days.csv"));
    WriteFile("minvaro.ini", "[Gewicht]\nLengte=180\nStreefgewicht=80.0\n");
    StartWith(kWeightCatalogue);
    const std::vector<CWeighing> weighings = CWeightFile(ReadFixture("weight-60-days.csv")).Weighings();
    const std::vector<CWeightTrendPoint> trend = WeightTrendOf(weighings);
    const int today = OverviewDayNumber(2026, 12, 6);
    Open([&](CWeightDlg& d) {
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL), "80,0");
        EXPECT_EQ(d.m_chart.GetGoal(), 800);
        EXPECT_EQ(Text(d, IDC_WEIGHT_TREND), "Trend: 83,4 kg");
        // The least-squares slope of the 27 weighings of 9 November to 6 December, worked out
        // from the fixture's table apart from the program: -0.2508 kg a week.
        EXPECT_EQ(Text(d, IDC_WEIGHT_PACE), "Tempo: -0,3 kg per week");
        EXPECT_EQ(Text(d, IDC_WEIGHT_BMI), "BMI bij de trend: 25,8"); // 83.45 / 1.8^2
        const CWeightProjection towards = WeightProjectionOf(trend, today, 800);
        ASSERT_EQ(towards.state, WeightGoalState::Towards);
        int y = 0, m = 0, day = 0;
        OverviewDateOfDayNumber(towards.day, y, m, day);
        const char* const months[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                      "juli",    "augustus", "september", "oktober", "november", "december"};
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_TEXT), "Bij dit tempo: streefgewicht op " + std::to_string(day) + " " +
                                                     months[m - 1] + " " + std::to_string(y));
        EXPECT_GT(towards.day, today + 7);

        // A goal above a falling trend; taken on Return.
        Focus(d.m_goalEdit);
        d.m_goalEdit.SetWindowText("");
        QTest::keyClicks(WidgetOf(&d.m_goalEdit), "90");
        QTest::keyClick(WidgetOf(&d.m_goalEdit), Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_TEXT), "De trend gaat van je streefgewicht af.");
        EXPECT_EQ(d.m_chart.GetGoal(), 900);
        EXPECT_NE(Settings().find("Streefgewicht=90.0\n"), std::string::npos) << Settings();
        // Reached, taken on leaving the field.
        d.m_goalEdit.SetWindowText("83,4");
        Focus(d.m_table);
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_TEXT), "Streefgewicht bereikt.");
        EXPECT_NE(Settings().find("Streefgewicht=83.4\n"), std::string::npos) << Settings();
        // A goal that is none is told, and the last one stays.
        Focus(d.m_goalEdit);
        d.m_goalEdit.SetWindowText("veel minder");
        seams.announced.clear();
        Focus(d.m_weightEdit);
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_PROBLEM),
                  "Dat is geen gewicht. Typ een gewicht tussen 20 en 400 kg, zoals 82,5.");
        // Said as the focus goes elsewhere (here the field hears twice that it lost the focus).
        EXPECT_EQ(std::set<std::string>(seams.announced.begin(), seams.announced.end()),
                  std::set<std::string>{"Dat is geen gewicht. Typ een gewicht tussen 20 en 400 kg, zoals 82,5."});
        EXPECT_EQ(d.m_chart.GetGoal(), 834);
        EXPECT_NE(Settings().find("Streefgewicht=83.4\n"), std::string::npos) << Settings();
        // Empty: no goal.
        d.m_goalEdit.SetWindowText("");
        Focus(d.m_goalEdit);
        QTest::keyClick(WidgetOf(&d.m_goalEdit), Qt::Key_Return);
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_PROBLEM), "");
        EXPECT_EQ(d.m_chart.GetGoal(), 0);
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_TEXT), "Vul een streefgewicht in om te zien wanneer je het bereikt.");
    });
    EXPECT_EQ(Settings().find("Streefgewicht"), std::string::npos) << Settings();
    EXPECT_NE(Settings().find("Lengte=180"), std::string::npos) << Settings();
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(WeightDlgTest, WithoutHeightOrRecentWeighingsTheSummarySaysWhatIsMissing)
{
    // Weighed until a month before today, and once today: too few in the last 4 weeks.
    WriteFile(kWeightFile, "date,weight_kg\n2002-04-01,84.0\n2002-04-10,83.0\n2002-05-12,82.0\n");
    WriteFile("minvaro.ini", "[Gewicht]\nStreefgewicht=80.0\n");
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        EXPECT_EQ(Text(d, IDC_WEIGHT_PACE), "Tempo: nog 2 wegingen nodig in de laatste 4 weken.");
        EXPECT_EQ(Text(d, IDC_WEIGHT_BMI), "Vul je lengte in bij de BMI om de BMI bij de trend te zien.");
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_TEXT),
                  "Nog te weinig wegingen om te zeggen wanneer je je streefgewicht bereikt.");
    });
}

// The first days of a diet: a pace from five weighings over six days, said to be unsure; the goal
// date at that pace; and a goal more than a year away is not given a date.
TEST_F(WeightDlgTest, AFirstWeekGivesAPaceThatSaysHowSureItIs)
{
    const struct {
        const char* what;
        const char* weights;
        const char* goal;
        const char* pace;
        const char* goalText;
    } cases[] = {
        // Days 7 to 12 May at 92.4 92.0 - 91.5 91.2 90.8: -2.13 kg a week (WeightTrendTest works it
        // out by hand). The trend, a tenth each time from 92.4, is now 92.03 kg; 12.03 kg at
        // 0.3047 kg a day is 39.5 days: the 40th, 21 June.
        {"the issue's week",
         "date,weight_kg\n2002-05-07,92.4\n2002-05-08,92.0\n2002-05-10,91.5\n2002-05-11,91.2\n2002-05-12,90.8\n", "80",
         "Tempo: -2,1 kg per week (nog onzeker: 5 wegingen in 6 dagen)",
         "Bij dit tempo: streefgewicht op 21 juni 2002"},
        // 0.1 kg a week down, 20 kg to go: 200 weeks.
        {"slow and far", "date,weight_kg\n2002-04-21,80.3\n2002-04-28,80.2\n2002-05-05,80.1\n2002-05-12,80.0\n", "60",
         "Tempo: -0,1 kg per week", "Bij dit tempo: streefgewicht later dan over een jaar."},
        {"three on three days", "date,weight_kg\n2002-05-10,81.0\n2002-05-11,80.8\n2002-05-12,80.5\n", "75",
         "Tempo: nog een weging op een latere dag nodig.",
         "Nog te weinig wegingen om te zeggen wanneer je je streefgewicht bereikt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(kWeightFile, c.weights);
        WriteFile("minvaro.ini", std::string("[Gewicht]\nStreefgewicht=") + c.goal + "\n");
        StartWith(kWeightCatalogue);
        Open([&](CWeightDlg& d) {
            EXPECT_EQ(Text(d, IDC_WEIGHT_PACE), c.pace);
            EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL_TEXT), c.goalText);
        });
        dlg->DestroyWindow();
        dlg.reset();
    }
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(WeightDlgTest, TheChosenPeriodIsKeptForTheNextOpening)
{
    WriteFile(kWeightFile, "date,weight_kg\n2001-06-01,90.0\n2002-03-01,86.0\n2002-05-01,84.0\n2002-05-12,83.0\n");
    StartWith(kWeightCatalogue);
    const struct {
        int button;
        OverviewPeriod period;
        const char* label;
        int rows;
        const char* setting;
    } periods[] = {
        {IDC_PERIOD_4WEEKS, OverviewPeriod::FourWeeks, "4 weken: 15-04-2002 t/m 12-05-2002", 2, "Gewicht=4 weken"},
        {IDC_PERIOD_YEAR, OverviewPeriod::Year, "Jaar: 13-05-2001 t/m 12-05-2002", 4, "Gewicht=Jaar"},
        {IDC_PERIOD_ALL, OverviewPeriod::All, "Alles: 01-06-2001 t/m 12-05-2002", 4, "Gewicht=Alles"},
        {IDC_PERIOD_8WEEKS, OverviewPeriod::EightWeeks, "8 weken: 18-03-2002 t/m 12-05-2002", 2, "Gewicht=8 weken"},
    };
    Open([&](CWeightDlg& d) {
        EXPECT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks); // the first time
        EXPECT_EQ(Text(d, IDC_WEIGHT_PERIOD), "8 weken: 18-03-2002 t/m 12-05-2002");
    });
    for (const auto& p : periods) {
        SCOPED_TRACE(p.label);
        Open([&](CWeightDlg& d) {
            QTest::mouseClick(WidgetOf(d.GetDlgItem(p.button)), Qt::LeftButton);
            EXPECT_EQ(Text(d, IDC_WEIGHT_PERIOD), p.label);
            EXPECT_EQ(d.m_table.GetItemCount(), p.rows);
            EXPECT_EQ(d.m_chart.GetCount(), p.rows);
        });
        EXPECT_NE(Settings().find(std::string("[Perioden]\n") + p.setting + "\n"), std::string::npos) << Settings();
        Open([&](CWeightDlg& d) { EXPECT_EQ(d.GetPeriod(), p.period); });
    }
}

// Down from 90 to 80 kg and back: the trend stays high above the low dot, the goal between.
TEST_F(WeightDlgTest, TheChartDrawsTheDotsTheTrendAndTheGoalLine)
{
    WriteFile(kWeightFile, "date,weight_kg\n2002-05-01,90.0\n2002-05-06,80.0\n2002-05-11,90.0\n");
    WriteFile("minvaro.ini", "[Gewicht]\nStreefgewicht=85.0\n");
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        const auto column = [&](int x) {
            const QImage image = WidgetOf(&d.m_chart)->grab().toImage();
            std::vector<COLORREF> colours;
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                colours.push_back(RGB(c.red(), c.green(), c.blue()));
            }
            return colours;
        };
        const auto rowOf = [](const std::vector<COLORREF>& colours, COLORREF colour) {
            const auto at = std::find(colours.begin(), colours.end(), colour);
            return at == colours.end() ? -1 : static_cast<int>(at - colours.begin());
        };
        const CPoint low = d.m_chart.DotCentre(1);
        std::vector<COLORREF> colours = column(low.x);
        const CWeightChart::CColors drawn = CWeightChart::Colors();
        EXPECT_EQ(colours[static_cast<std::size_t>(low.y)], drawn.dot);
        const int trend = rowOf(colours, drawn.trend);
        const int goal = rowOf(colours, drawn.goal);
        ASSERT_GE(trend, 0);
        ASSERT_GE(goal, 0);
        // Heavier is higher: the trend (89 kg) above the goal (85) above the dot (80).
        EXPECT_LT(trend, goal);
        EXPECT_LT(goal, low.y);
        // The dots of 90 kg stand level, above the one of 80.
        EXPECT_EQ(d.m_chart.DotCentre(0).y, d.m_chart.DotCentre(2).y);
        EXPECT_LT(d.m_chart.DotCentre(0).y, low.y);

        Focus(d.m_goalEdit);
        d.m_goalEdit.SetWindowText("");
        QTest::keyClick(WidgetOf(&d.m_goalEdit), Qt::Key_Return);
        EXPECT_EQ(rowOf(column(low.x), drawn.goal), -1);
    });
}

// Every colour the chart chooses itself stands out from its background by 4.5:1, in a light and
// in a dark palette: measured on the colours found among the chart's pixels.
TEST_F(WeightDlgTest, TheChartIsReadableInALightAndADarkPalette)
{
    WriteFile(kWeightFile, "date,weight_kg\n2002-05-01,90.0\n2002-05-06,80.0\n2002-05-11,90.0\n");
    WriteFile("minvaro.ini", "[Gewicht]\nStreefgewicht=85.0\n");
    StartWith(kWeightCatalogue);
    for (const CTestPalette& p : TestPalettes()) {
        SCOPED_TRACE(p.name);
        const ScopedPalette palette(p.palette);
        Open([&](CWeightDlg& d) {
            d.m_chart.SetCurSel(1);
            const QImage image = WidgetOf(&d.m_chart)->grab().toImage();
            const CWeightChart::CColors colors = CWeightChart::Colors();
            const COLORREF back = CommonColor(image, image.rect());
            EXPECT_EQ(back, GetSysColor(COLOR_WINDOW));
            const int w = image.width(), h = image.height();
            const CPoint dot = d.m_chart.DotCentre(0), selected = d.m_chart.DotCentre(1);
            ExpectReadable(
                p.name, image, back,
                {
                    {"weight, grid", colors.grid, QRect(40, 0, w - 40, h - 16)},
                    {"weight, dots", colors.dot, QRect(dot.x - 1, dot.y - 1, 3, 3)},
                    {"weight, trend", colors.trend, image.rect()},
                    {"weight, goal", colors.goal, QRect(0, std::max(0, RowOfLine(image, colors.goal)), w, 1)},
                    {"weight, axes", colors.axis, image.rect()},
                    {"weight, kg values", colors.text, QRect(0, 0, 32, h - 16)},
                    {"weight, dates", colors.text, QRect(0, h - 14, w, 14)},
                    {"weight, selected ring", colors.text, QRect(selected.x - 6, selected.y - 6, 13, 13)},
                });
            EXPECT_GE(RowOfLine(image, colors.goal), 0) << "the goal runs across the chart";
        });
    }
}

TEST_F(WeightDlgTest, AFolderInPlaceOfTheFileIsToldAndTheWeightIsNotTaken)
{
    std::filesystem::create_directory(dir / kWeightFile);
    StartWith(kWeightCatalogue);
    seams.TakeBoxes(); // whatever the main window said of it at the start
    const std::string path = (dir / kWeightFile).string();
    Open([&](CWeightDlg& d) {
        EXPECT_EQ(seams.TakeBoxTexts(), (std::vector<std::string>{"Het gewichtsbestand kan niet worden gelezen: op "
                                                                  "die plaats staat een map, geen bestand.\n\n" +
                                                                  path}));
        EXPECT_EQ(Text(d, IDC_WEIGHT_TREND), "Het gewichtsbestand kon niet gelezen worden.");
        Enter(d, "82,5");
        EXPECT_EQ(seams.TakeBoxTexts(),
                  (std::vector<std::string>{"Het gewicht is niet opgeslagen: het gewichtsbestand kan niet worden "
                                            "gelezen: op die plaats staat een map, geen bestand.\n\n" +
                                            path}));
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "82,5");
        EXPECT_FALSE(d.Changed());
    });
    EXPECT_TRUE(std::filesystem::is_directory(dir / kWeightFile));
}

// Root may read and write anything: run as a normal user (weight_read_only.sh does so as root).
TEST_F(WeightDlgTest, AFileThatCannotBeReadOrWrittenIsToldAndKept)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores permissions; weight_read_only.sh runs this as a normal user";
    const std::string before = "date,weight_kg\n2002-05-11,84.0\n";
    WriteFile(kWeightFile, before);
    StartWith(kWeightCatalogue);
    const std::string path = (dir / kWeightFile).string();
    std::filesystem::permissions(dir / kWeightFile, std::filesystem::perms::owner_read);
    Open([&](CWeightDlg& d) {
        Enter(d, "82,5");
        EXPECT_EQ(seams.TakeBoxTexts(),
                  (std::vector<std::string>{"Het gewicht is niet opgeslagen: het gewichtsbestand kan niet worden "
                                            "geschreven: geen toestemming om daar te schrijven.\n\n" +
                                            path}));
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"za 11-05-2002 84,0 84,0"}));
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "82,5");
        d.m_chart.SetCurSel(0);
        QTest::keyClick(WidgetOf(&d.m_chart), Qt::Key_Delete);
        EXPECT_EQ(seams.TakeBoxTexts(),
                  (std::vector<std::string>{"De weging is niet verwijderd: het gewichtsbestand kan niet worden "
                                            "geschreven: geen toestemming om daar te schrijven.\n\n" +
                                            path}));
    });
    EXPECT_EQ(Weights(), before);
    std::filesystem::permissions(dir / kWeightFile, std::filesystem::perms::none);
    Open([&](CWeightDlg&) {
        EXPECT_EQ(seams.TakeBoxTexts(),
                  (std::vector<std::string>{"Het gewichtsbestand kan niet worden gelezen: je hebt geen toestemming "
                                            "om het te lezen.\n\n" +
                                            path}));
    });
    std::filesystem::permissions(dir / kWeightFile, std::filesystem::perms::owner_all);
}

TEST_F(WeightDlgTest, EveryControlIsNamedForWhatItIs)
{
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        const struct {
            int id;
            QAccessible::Role role;
            const char* name;
        } controls[] = {
            {IDC_WEIGHT_DAY, QAccessible::EditableText, "Gewicht op zo 12-05-2002"},
            {IDC_PERIOD_4WEEKS, QAccessible::Button, "4 weken"},
            {IDC_PERIOD_ALL, QAccessible::Button, "Alles"},
            {IDC_WEIGHT_CHART, QAccessible::StaticText, "Grafiek van de wegingen en de trend"},
            {IDC_WEIGHT_LIST, QAccessible::Tree, "Wegingen"},
            {IDC_WEIGHT_DELETE, QAccessible::Button, "Verwijderen"},
            {IDC_WEIGHT_GOAL, QAccessible::EditableText, "Streefgewicht"},
            {IDCANCEL, QAccessible::Button, "Sluiten"},
        };
        for (const auto& c : controls) {
            SCOPED_TRACE(c.id);
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(WidgetOf(d.GetDlgItem(c.id)));
            ASSERT_NE(i, nullptr);
            EXPECT_EQ(i->role(), c.role);
            EXPECT_EQ(i->text(QAccessible::Name).toStdString(), c.name);
        }
        // The captions' letters (Alt+G, Alt+S) take the focus to their fields.
        for (const auto& [caption, field] :
             {std::pair{IDC_WEIGHT_DAY_CAPTION, IDC_WEIGHT_DAY}, std::pair{IDC_WEIGHT_GOAL_CAPTION, IDC_WEIGHT_GOAL}}) {
            auto* label = qobject_cast<QLabel*>(WidgetOf(d.GetDlgItem(caption)));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->buddy(), WidgetOf(d.GetDlgItem(field)));
            EXPECT_TRUE(label->text().startsWith('&')) << label->text().toStdString();
        }
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WidgetOf(&d));
        EXPECT_EQ(window->role(), QAccessible::Dialog);
        EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Gewicht");
    });
}

TEST_F(WeightDlgTest, TheWindowFollowsWeighingsAndGoalChangedElsewhere)
{
    WriteFile(kWeightFile, "date,weight_kg\n2002-05-01,90.0\n2002-05-06,89.0\n");
    WriteFile("minvaro.ini", "[Gewicht]\nStreefgewicht=85.0\n");
    StartWith(kWeightCatalogue);
    Open([&](CWeightDlg& d) {
        // The older weighing chosen; another computer weighs today and changes the goal.
        d.m_chart.SetCurSel(0);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WEIGHT_CHART, CWeightChart::kSelChange), 0);
        ReplaceFile(dir / kWeightFile, "date,weight_kg\n2002-05-01,90.0\n2002-05-06,89.0\n2002-05-12,88.5\n");
        ReplaceFile(dir / "minvaro.ini", "[Gewicht]\nStreefgewicht=80.0\n");
        ASSERT_TRUE(ProcessEventsUntil([&] { return d.m_table.GetItemCount() == 3 && d.m_chart.GetGoal() == 800; }));
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL), "80,0");
        EXPECT_EQ(Text(d, IDC_WEIGHT_DAY), "88,5") << "the shown day's weighing, into an untouched field";
        EXPECT_EQ(TableSelection(d), 0) << "the chosen weighing stays chosen";

        // A goal being typed stays the user's.
        d.m_goalEdit.SetWindowText("7");
        ReplaceFile(dir / "minvaro.ini", "[Gewicht]\nStreefgewicht=70.0\n");
        ReplaceFile(dir / kWeightFile, "date,weight_kg\n2002-05-12,88.5\n");
        ASSERT_TRUE(ProcessEventsUntil([&] { return d.m_table.GetItemCount() == 1; }));
        EXPECT_EQ(Text(d, IDC_WEIGHT_GOAL), "7");
        EXPECT_EQ(d.m_chart.GetGoal(), 800);
    });
    EXPECT_TRUE(seams.boxes.empty());
}

} // namespace
