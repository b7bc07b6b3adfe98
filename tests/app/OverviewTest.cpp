// The overview of the weeks, opened from the main window as a user opens it: its days, week
// averages and period average per period against a small log, the red bars, what hovering and
// the keys tell, choosing a day (shown in the main window, the day left saved), the export, the
// weight trend in the table and over the bars, and the period kept for the next opening.
#include "app/OverviewDlg.h"
#include "support/DietDlgFixture.h"
#include "support/FileChanges.h"
#include "support/Palettes.h"

#include <QImage>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds one day's section of a log: the key in brackets as MM/DD/YYYY, a total line, then a
// tabbed row per entry, with CRLF ends. The total is written as 0.00 whatever the entries are,
// while the tests expect the sum of the rows: 30.00 and 11.00 on 12 May must come out as 41.00.
std::string Day(const char* key, std::initializer_list<std::pair<const char*, const char*>> entries)
{
    std::string text = std::string("[") + key + "]\r\nTotaal=0.00\r\n";
    for (const auto& [description, points] : entries)
        text += std::string("\t\"") + description + "\"\t" + points + "\r\n";
    return text;
}

// The tests' today is Sunday 12 May 2002 (the recorder's clock). Out of date order, with a day
// logged ahead, days just outside each period, a day of exactly 40 and two above it.
const std::string kOverviewLog = Day("05/12/2002", {{"Taart", "30.00"}, {"Appel", "11.00"}}) + // Sun, 41
                                 Day("03/18/2002", {{"Brood", "20.00"}}) +                     // Mon
                                 Day("03/20/2002", {{"Friet, groot", "45.50"}}) +              // Wed
                                 Day("04/14/2002", {{"Soep", "10.00"}}) +                      // Sun
                                 Day("04/15/2002", {{"Kaas", "35.50"}}) +                      // Mon
                                 Day("04/16/2002", {{"Pasta", "25.00"}, {"Saus", "15.00"}}) +  // Tue, 40
                                 Day("03/17/2002", {{"Pizza", "30.00"}}) +                     // Sun
                                 Day("05/13/2002", {{"Ei", "12.00"}}) +                        // Mon, ahead
                                 Day("05/12/2001", {{"Vla", "25.00"}}) +                       // Sat
                                 Day("05/13/2001", {{"Yoghurt", "26.00"}});                    // Sun

const std::string kOverviewCatalogue = "[Fruit]\r\n\"Banaan\" 2.50\r\n";

class OverviewTest : public DietDlgTest {
protected:
    // Opens the overview with a click on the average, runs body on it and closes it if body did
    // not.
    void Open(const std::function<void(COverviewDlg&)>& body)
    {
        OnOpened<COverviewDlg>(
            [&] { QTest::mouseClick(WidgetOf(&ItemOf(*dlg, IDC_AVERAGE)), Qt::LeftButton, {}, QPoint(3, 3)); }, body);
    }

    static CString Text(CDialog& d, int id) { return TextIn(d, id); }

    // Joins the first two columns, date and points, with a space, as in "ma 15-04-2002 35.50". The
    // columns after them are read by TrendColumn and ColumnsOf.
    static std::vector<std::string> TableRows(COverviewDlg& d)
    {
        std::vector<std::string> rows;
        rows.reserve(d.m_table.GetItemCount());
        for (int i = 0; i < d.m_table.GetItemCount(); ++i)
            rows.push_back((d.m_table.GetItemText(i, 0) + " " + d.m_table.GetItemText(i, 1)).Str());
        return rows;
    }

    // The middle of a bar in the chart's own coordinates, used both as a mouse position and as a
    // pixel of the grabbed image. The second use holds only while the image has one pixel per
    // widget unit.
    static QPoint BarCentre(COverviewDlg& d, int index)
    {
        const CRect bar = d.m_chart.BarRect(index);
        return QPoint((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
    }

    // The rows of the main window's day list, in the same form as TableRows gives for the
    // overview. It reads dlg, so it can be used after the overview has closed.
    std::vector<std::string> ShownRows() const
    {
        std::vector<std::string> rows;
        rows.reserve(DayList(*dlg).GetItemCount());
        for (int i = 0; i < DayList(*dlg).GetItemCount(); ++i)
            rows.push_back((DayList(*dlg).GetItemText(i, 0) + " " + DayList(*dlg).GetItemText(i, 1)).Str());
        return rows;
    }
};

// One period button and what the overview must show after a click on it. The rows are in the form
// of TableRows; a week such as "15-04-2002 2 37.75" is its Monday, two logged days and (35.50 +
// 40.00) / 2.
struct PeriodCase {
    int button;
    const char* period;
    std::vector<std::string> rows;
    std::vector<std::string> weeks; // Monday, logged days, average
    const char* average;
};

// The averages are per logged day, not per calendar day: 4 weeks gives (35.50 + 40.00 + 41.00) / 3
// = 38.83. A week cut by the period counts only the days inside it, so the week of 7 May 2001
// averages 26.00 in the year and 25.50 in everything. Other tests use entries 1 and 2 by index as
// 8 weeks and the year, so the order matters.
const PeriodCase kPeriods[] = {
    {IDC_PERIOD_4WEEKS,
     "4 weken: 15-04-2002 t/m 12-05-2002",
     {"ma 15-04-2002 35.50", "di 16-04-2002 40.00", "zo 12-05-2002 41.00"},
     {"15-04-2002 2 37.75", "06-05-2002 1 41.00"},
     "Gemiddelde van de periode: 38.83 punten per dag, over 3 dagen."},
    {IDC_PERIOD_8WEEKS,
     "8 weken: 18-03-2002 t/m 12-05-2002",
     {"ma 18-03-2002 20.00", "wo 20-03-2002 45.50", "zo 14-04-2002 10.00", "ma 15-04-2002 35.50", "di 16-04-2002 40.00",
      "zo 12-05-2002 41.00"},
     {"18-03-2002 2 32.75", "08-04-2002 1 10.00", "15-04-2002 2 37.75", "06-05-2002 1 41.00"},
     "Gemiddelde van de periode: 32.00 punten per dag, over 6 dagen."},
    {IDC_PERIOD_YEAR,
     "Jaar: 13-05-2001 t/m 12-05-2002",
     {"zo 13-05-2001 26.00", "zo 17-03-2002 30.00", "ma 18-03-2002 20.00", "wo 20-03-2002 45.50", "zo 14-04-2002 10.00",
      "ma 15-04-2002 35.50", "di 16-04-2002 40.00", "zo 12-05-2002 41.00"},
     {"07-05-2001 1 26.00", "11-03-2002 1 30.00", "18-03-2002 2 32.75", "08-04-2002 1 10.00", "15-04-2002 2 37.75",
      "06-05-2002 1 41.00"},
     "Gemiddelde van de periode: 31.00 punten per dag, over 8 dagen."},
    {IDC_PERIOD_ALL,
     "Alles: 12-05-2001 t/m 13-05-2002",
     {"za 12-05-2001 25.00", "zo 13-05-2001 26.00", "zo 17-03-2002 30.00", "ma 18-03-2002 20.00", "wo 20-03-2002 45.50",
      "zo 14-04-2002 10.00", "ma 15-04-2002 35.50", "di 16-04-2002 40.00", "zo 12-05-2002 41.00",
      "ma 13-05-2002 12.00"},
     {"07-05-2001 2 25.50", "11-03-2002 1 30.00", "18-03-2002 2 32.75", "08-04-2002 1 10.00", "15-04-2002 2 37.75",
      "06-05-2002 1 41.00", "13-05-2002 1 12.00"},
     "Gemiddelde van de periode: 28.50 punten per dag, over 10 dagen."},
};

// One dialog goes through the four periods in turn, so each click must also replace whatever the
// period before it left in the table, the chart and the labels.
TEST_F(OverviewTest, EachPeriodShowsItsDaysWeekAveragesAndAverage)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title, "Overzicht");
        // Opened on the last 8 weeks.
        EXPECT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks);
        EXPECT_EQ(Text(d, IDC_OVERVIEW_PERIOD), kPeriods[1].period);
        for (const PeriodCase& c : kPeriods) {
            SCOPED_TRACE(c.period);
            QTest::mouseClick(WidgetOf(d.GetDlgItem(c.button)), Qt::LeftButton);
            EXPECT_EQ(Text(d, IDC_OVERVIEW_PERIOD), c.period);
            EXPECT_EQ(TableRows(d), c.rows);
            std::vector<std::string> weeks;
            // The week averages are taken from the chart's data, not from its pixels. The Monday
            // is kept as a day number and is turned back into a date to compare it as text.
            for (const COverviewWeek& week : d.m_chart.GetData().weeks) {
                int y = 0, m = 0, day = 0;
                OverviewDateOfDayNumber(week.monday, y, m, day);
                CString text;
                text.Format("%02d-%02d-%04d %d %.2f", day, m, y, week.days, week.average);
                weeks.push_back(text.Str());
            }
            EXPECT_EQ(weeks, c.weeks);
            EXPECT_EQ(Text(d, IDC_OVERVIEW_AVERAGE), c.average);
            // The chart counts logged days only: 3 for the 28 days of the 4 weeks, the same as the
            // table has rows.
            EXPECT_EQ(d.m_chart.GetCount(), static_cast<int>(c.rows.size()));
        }
    });
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(OverviewTest, BarsAboveFortyAreRedAndTheOthersAreNot)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        const QImage image = WidgetOf(&d.m_chart)->grab().toImage();
        const auto colour = [&](int index) {
            const QColor c = image.pixelColor(BarCentre(d, index));
            return RGB(c.red(), c.green(), c.blue());
        };
        // 20.00, 45.50, 10.00, 35.50, 40.00, 41.00
        const COLORREF bar = CDayChart::Colors().bar, over = CDayChart::Colors().over;
        const std::vector<COLORREF> expected = {bar, over, bar, bar, bar, over};
        // Checked before the loop, since BarRect is asked for the indexes 0 to 5. A failed ASSERT
        // leaves only this lambda, not the test.
        ASSERT_EQ(d.m_chart.GetCount(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(colour(i), expected[static_cast<std::size_t>(i)]) << "bar " << i;
        // Taller totals make taller bars, on one scale.
        EXPECT_LT(d.m_chart.BarRect(1).top, d.m_chart.BarRect(4).top);
        // Heights are compared through the top edge, where a smaller y is higher: 45.50 stands
        // above 40.00, and 40.00 above 20.00.
        EXPECT_LT(d.m_chart.BarRect(4).top, d.m_chart.BarRect(0).top);
    });
}

TEST_F(OverviewTest, HoverTellsTheBarUnderTheMouseAndLeavingTellsTheSelectedOne)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        QWidget* chart = WidgetOf(&d.m_chart);
        // With no bar pointed at and no day selected, the line holds a hint instead of a day.
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), "Wijs een staaf aan of kies een dag in de tabel.");
        QTest::mouseMove(chart, BarCentre(d, 1));
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), "wo 20-03-2002: 45.50 punten");
        QTest::mouseMove(chart, BarCentre(d, 5));
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), "zo 12-05-2002: 41.00 punten");
        // Between bars, nothing is pointed at (1 April was not logged).
        const CRect plot = d.m_chart.BarRect(2);
        // Bar 2 is 14 April and the bar before it 20 March, so the 24 days between them are empty.
        // The point 40 pixels to the left must stay inside that gap, which depends on the width of
        // the chart.
        QTest::mouseMove(chart, QPoint(plot.left - 40, plot.bottom - 2));
        EXPECT_EQ(d.m_chart.GetHot(), -1);

        // With a day selected, pointing at another bar still wins: the line tells 18 March while
        // bar 3, 15 April, is the selected one. Only when the mouse has left does it fall back to
        // the selection.
        d.m_chart.SetCurSel(3);
        QTest::mouseMove(chart, BarCentre(d, 0));
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), "ma 18-03-2002: 20.00 punten");
        // The leave message is sent directly, as no real pointer leaves the widget here.
        d.m_chart.SendMessage(WM_MOUSELEAVE);
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), "ma 15-04-2002: 35.50 punten");
    });
}

TEST_F(OverviewTest, KeysWalkTheDaysInTableAndChartAlike)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        QWidget* table = WidgetOf(&d.m_table);
        Focus(d.m_table);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        // The row reached is read back instead of assumed, because it depends on the row from
        // which the keys start. The steps below need a day after it, so it may be at most 4 of the
        // rows 0 to 5.
        const int fromTable = d.m_table.GetNextItem(-1, LVNI_SELECTED);
        EXPECT_EQ(d.m_chart.GetCurSel(), fromTable);
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), COverviewDlg::DayText(d.m_chart.GetData().days[fromTable]));

        QWidget* chart = WidgetOf(&d.m_chart);
        // Now the other way round: the key goes to the chart, and the table has to follow.
        QTest::keyClick(chart, Qt::Key_Right);
        EXPECT_EQ(d.m_chart.GetCurSel(), fromTable + 1);
        EXPECT_EQ(d.m_table.GetNextItem(-1, LVNI_SELECTED), fromTable + 1);
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), COverviewDlg::DayText(d.m_chart.GetData().days[fromTable + 1]));
        // The ends hold.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(chart, Qt::Key_Right);
        // Ten presses are more than the six days, so running past the end or wrapping round to the
        // first day would show. The ten to the left do the same for the other end.
        EXPECT_EQ(d.m_chart.GetCurSel(), 5);
        EXPECT_EQ(Text(d, IDC_OVERVIEW_DAY), "zo 12-05-2002: 41.00 punten");
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(chart, Qt::Key_Left);
        EXPECT_EQ(d.m_chart.GetCurSel(), 0);
        EXPECT_EQ(d.m_table.GetNextItem(-1, LVNI_SELECTED), 0);
    });
}

// The ways to show a day from the overview; each ends on 20 March 2002, the third row.
struct ChooseCase {
    // The name only labels a failure. The action is a plain function pointer, so its lambda cannot
    // capture anything and has to get all it needs from the dialog.
    const char* name;
    void (*choose)(COverviewDlg& d);
};
const ChooseCase kChoices[] = {
    {"a click on its bar",
     [](COverviewDlg& d) {
         const CRect bar = d.m_chart.BarRect(1);
         // Clicks just above the bottom of the bar instead of in its middle; index 1 is 20 March
         // in the 8 weeks shown on opening.
         QTest::mouseClick(WidgetOf(&d.m_chart), Qt::LeftButton, {},
                           QPoint((bar.left + bar.right) / 2, bar.bottom - 2));
     }},
    {"Return on its row",
     [](COverviewDlg& d) {
         // Home comes first so that the result does not depend on the row current at opening; one
         // Down then gives row 1, 20 March.
         Focus(d.m_table);
         QTest::keyClick(WidgetOf(&d.m_table), Qt::Key_Home);
         QTest::keyClick(WidgetOf(&d.m_table), Qt::Key_Down);
         QTest::keyClick(WidgetOf(&d.m_table), Qt::Key_Return);
     }},
    {"Return on its bar",
     [](COverviewDlg& d) {
         // With nothing selected, Left starts at the last day, index 5. Four more presses give 5 -
         // 4 = 1, the same day as in the other cases.
         QTest::keyClick(WidgetOf(&d.m_chart), Qt::Key_Left); // the last day
         for (int i = 0; i < 4; ++i)
             QTest::keyClick(WidgetOf(&d.m_chart), Qt::Key_Left);
         QTest::keyClick(WidgetOf(&d.m_chart), Qt::Key_Return);
     }},
};

// Each way of choosing starts again from a fresh log and main window, because the choice changes
// the day shown and saves the log.
TEST_F(OverviewTest, ChoosingADayShowsItInTheMainWindowAndSavesTheDayLeft)
{
    for (const ChooseCase& c : kChoices) {
        SCOPED_TRACE(c.name);
        StartWith(kOverviewCatalogue, kOverviewLog);
        // Today gets a row that is not saved yet.
        SelectAndNotify(IDC_CATEGORY_LIST, 0);
        SelectAndNotify(IDC_FOOD_LIST, 0);
        // Adds the only food of the catalogue, Banaan at 2.50, to today. Nothing in the test saves
        // it, so finding it in the log afterwards shows that leaving the day did.
        Command(IDC_ADD, BN_CLICKED);
        Open([&](COverviewDlg& d) { c.choose(d); });
        EXPECT_EQ(TextOf(IDC_DATE_LABEL), "03/20/2002");
        // The list has to hold the chosen day's rows and nothing of today's, which had three by
        // then.
        EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Friet, groot 45.50"}));
        const std::string log = dir.Read("minvaro.log");
        EXPECT_NE(log.find("\"Banaan\"\t2.50"), std::string::npos) << log;
        EXPECT_TRUE(seams.boxes.empty());
        // Cleans up by hand between the rounds, so that the next StartWith begins without a main
        // window. The framework calls TearDown once more after the test, when dlg is already
        // empty, so TearDown has to cope with that.
        TearDown();
        dlg.reset();
    }
}

TEST_F(OverviewTest, CtrlOOpensItAndClosingChoosesNoDay)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    bool opened = false;
    // Sets the hook for modal dialogs itself instead of using Open, since Open would click the
    // average and the shortcut is what is tested here.
    seams.onModal = [&](CDialog& d) {
        // Only noted here and checked after the key press: if no dialog opened at all, this hook
        // would not run and opened would stay false.
        opened = dynamic_cast<COverviewDlg*>(&d) != nullptr;
        // Escape goes to the table, not to the dialog itself, so the table must let it through for
        // the overview to close.
        QTest::keyClick(WidgetOf(d.GetDlgItem(IDC_OVERVIEW_LIST)), Qt::Key_Escape);
        EXPECT_TRUE(d.IsEnded());
        // The failure is already recorded by the line above; ending the dialog here keeps the test
        // from hanging in it.
        if (!d.IsEnded())
            d.EndDialog(IDCANCEL);
    };
    Focus(CategoryList(*dlg));
    QTest::keyClick(WidgetOf(&CategoryList(*dlg)), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(opened);
    EXPECT_EQ(TextOf(IDC_DATE_LABEL), "05/12/2002");
}

TEST_F(OverviewTest, ExportSavesTheWholeLogAsCsv)
{
    // The days are out of date order, one description holds a comma, which calls for quotes in
    // CSV, and one holds the single byte E8 for è, which has to come out as the two UTF-8 bytes C3
    // A8.
    StartWith(kOverviewCatalogue, Day("05/12/2002", {{"Kaas, belegen", "2.00"}, {"Cr\xe8me", "1.50"}}) +
                                      Day("01/02/1990", {{"Ei", "12.00"}}));
    const std::string target = (dir / "export.csv").string();
    // The target already exists, so the export must replace its contents and not add to them.
    dir.Write("export.csv", "oud");
    // One answer for two clicks: the second file dialog finds no choice left and counts as
    // cancelled. Both are recorded, hence the two dialogs expected below.
    seams.fileChoices = {target};
    Open([&](COverviewDlg& d) {
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_EXPORT)), Qt::LeftButton);
        // Cancelled: nothing happens.
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_EXPORT)), Qt::LeftButton);
    });
    ASSERT_EQ(seams.fileDialogs.size(), 2u);
    EXPECT_TRUE(seams.fileDialogs[0].save);
    EXPECT_EQ(seams.fileDialogs[0].proposedName, "minvaro.csv");
    // Every day, also the one long before the period shown, in date order.
    EXPECT_EQ(dir.Read("export.csv"), "date,description,points\r\n"
                                      "1990-01-02,Ei,12.00\r\n"
                                      "2002-05-12,\"Kaas, belegen\",2.00\r\n"
                                      "2002-05-12,Cr\xc3\xa8me,1.50\r\n");
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(OverviewTest, AnExportThatCannotBeWrittenSaysSoAndNamesTheFile)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    // The folder is deliberately not made. The export must report that, and must not create the
    // folder itself, which the last check looks at.
    const std::string target = (dir / "geen-map" / "export.csv").string();
    seams.fileChoices = {target};
    Open([&](COverviewDlg& d) { QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_EXPORT)), Qt::LeftButton); });
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Kan het bestand " + target + " niet schrijven: de map bestaat niet.\nEr is niets ge\xC3\xABxporteerd.");
    EXPECT_FALSE(std::filesystem::exists(dir / "geen-map"));
}

// The data files, also through a link and before they exist: refused with the file named, and
// nothing written.
TEST_F(OverviewTest, AnExportOverADataFileIsRefused)
{
    const std::string log = Day("05/12/2002", {{"Kaas", "2.00"}});
    StartWith(kOverviewCatalogue, log);
    // The link's target is relative, so it is resolved from the folder of the link, the one that
    // holds the log.
    std::filesystem::create_symlink("minvaro.log", dir / "link.csv");
    const std::string logPath = (dir / "minvaro.log").string();
    const std::string none;
    // Besides the target, each case has the text the message adds after "gegevens": nothing when
    // the data file was chosen by its own path, and a colon with the real path when it was reached
    // through the link.
    const struct {
        std::string target, named;
    } cases[] = {
        {logPath, none},
        {(dir / "minvaroDB.txt").string(), none},
        {(dir / "minvaro-gewicht.csv").string(), none},
        {(dir / "minvaro.ini").string(), none},
        {(dir / "link.csv").string(), ": " + logPath},
    };
    // The choices are queued in the order of the cases and each click takes the next one, so box i
    // below belongs to case i.
    for (const auto& c : cases)
        seams.fileChoices.push_back(c.target);
    Open([&](COverviewDlg& d) {
        for (std::size_t i = 0; i < std::size(cases); ++i)
            QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_EXPORT)), Qt::LeftButton);
    });
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(boxes[i].text, "Kan niet exporteren naar " + cases[i].target +
                                     ": dat is een bestand met je gegevens" + cases[i].named +
                                     ".\nEr is niets ge\xC3\xABxporteerd.");
    // Compared with the exact text the log started with, so even a rewrite with other bytes would
    // fail. The two files checked last did not exist before, and a refused export must not leave
    // them behind.
    EXPECT_EQ(dir.Read("minvaro.log"), log);
    EXPECT_EQ(dir.Read("minvaroDB.txt"), kOverviewCatalogue);
    EXPECT_FALSE(std::filesystem::exists(dir / "minvaro-gewicht.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "minvaro.ini"));
}

TEST_F(OverviewTest, AnUnreadableLogIsToldWhenOpeningAndExporting)
{
    WriteFile("minvaroDB.txt", kOverviewCatalogue);
    // A folder in the place of the log makes reading it fail whatever the rights of the user
    // running the test. That is also why Start is used with only the catalogue written: there is
    // no log text to give to StartWith.
    std::filesystem::create_directory(dir / "minvaro.log");
    Start();
    WidgetOf(dlg.get())->show();
    seams.TakeBoxes(); // whatever the main window said of it at the start
    seams.fileChoices = {(dir / "export.csv").string()};
    Open([&](COverviewDlg& d) {
        // The overview still opens, with an empty chart and the reason in the place of the
        // average.
        EXPECT_EQ(d.m_chart.GetCount(), 0);
        EXPECT_EQ(Text(d, IDC_OVERVIEW_AVERAGE), "De log kon niet gelezen worden.");
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_EXPORT)), Qt::LeftButton);
    });
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    // One box from opening the overview and one from the export, which needs the log as well; the
    // boxes of the main window were taken away before.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Op de plaats van de log file staat een map.");
    EXPECT_EQ(boxes[1].text, "Op de plaats van de log file staat een map.");
    EXPECT_FALSE(std::filesystem::exists(dir / "export.csv"));
}

} // namespace

namespace {

// Weighed on logged days and on a day not logged (Saturday 20 April), the first a year back and
// the last ahead of today. The trend: 95.0, 94.5, 93.9, 93.21, 92.389, 91.55.
const std::string kWeights = "date,weight_kg\n2001-05-12,95.0\n2002-03-18,90.0\n2002-04-14,88.5\n"
                             "2002-04-20,87.0\n2002-05-12,85.0\n2002-05-20,84.0\n";

// The trend as shown in the third column, with a decimal comma and one decimal. The text is empty
// on a logged day without a weighing.
std::vector<std::string> TrendColumn(COverviewDlg& d)
{
    std::vector<std::string> trend;
    for (int i = 0; i < d.m_table.GetItemCount(); ++i)
        trend.push_back(d.m_table.GetItemText(i, 2).Str());
    return trend;
}

// The day numbers of the points on the chart's trend line. Unlike the table it also has weighed
// days that were not logged.
std::vector<int> TrendDays(COverviewDlg& d)
{
    std::vector<int> days;
    for (const CWeightTrendPoint& point : d.m_chart.GetTrend())
        days.push_back(point.day);
    return days;
}

// Pixels of the chart in the trend's colour.
int TrendPixels(COverviewDlg& d)
{
    const QImage image = WidgetOf(&d.m_chart)->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only exact matches count, so pixels blended with the background at the edge of the
            // line are left out. The kg scale has the same colour and is counted too, so 0 means
            // that neither line nor scale was drawn.
            n += RGB(c.red(), c.green(), c.blue()) == CDayChart::Colors().trend ? 1 : 0;
        }
    return n;
}

TEST_F(OverviewTest, TheOverviewFollowsTheLogChangedElsewhereKeepingTheChosenDay)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        d.ShowPeriod(OverviewPeriod::FourWeeks);
        ASSERT_EQ(TableRows(d).size(), 3u);
        d.m_chart.SetCurSel(2);
        // The selection is set from code, so the notification that tells the dialog of a changed
        // selection is sent by hand.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OVERVIEW_CHART, CDayChart::kSelChange), 0);
        // Another computer logged a day before the chosen one.
        ReplaceFile(dir / "minvaro.log", kOverviewLog + Day("05/01/2002", {{"Brood", "20.00"}}));
        // The change reaches the dialog through the event loop, so the test waits for the fourth
        // row instead of looking at once.
        ASSERT_TRUE(ProcessEventsUntil([&] { return TableRows(d).size() == 4; }));
        EXPECT_EQ(TableRows(d)[2], "wo 01-05-2002 20.00");
        // The new day, 1 May, sorts in before 12 May and takes its index 2. Keeping the index
        // instead of the date would silently select another day.
        EXPECT_EQ(d.m_chart.GetCurSel(), 3) << "the chosen day, 12 May, stays chosen";
        EXPECT_EQ(d.GetPeriod(), OverviewPeriod::FourWeeks);
    });
    EXPECT_TRUE(seams.boxes.empty());
}

} // namespace

TEST_F(OverviewTest, TheTrendIsInTheTableOnWeighedDaysAndALineOnItsOwnScale)
{
    WriteFile("minvaro-gewicht.csv", kWeights);
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        // 8 weeks: 18 March to 12 May; 20 April was weighed but not logged, so it has no row.
        EXPECT_EQ(TrendColumn(d), (std::vector<std::string>{"94,5", "", "93,9", "", "", "92,4"}));
        // Four points for three filled cells in the table: the line also passes through 20 April.
        // The weighing of 20 May lies after the period and is left out.
        EXPECT_EQ(TrendDays(d), (std::vector<int>{OverviewDayNumber(2002, 3, 18), OverviewDayNumber(2002, 4, 14),
                                                  OverviewDayNumber(2002, 4, 20), OverviewDayNumber(2002, 5, 12)}));
        ASSERT_TRUE(d.m_chart.HasWeightAxis());
        double low = 0, high = 0;
        d.m_chart.WeightRange(low, high);
        // The scale covers the trend in this period, 94.5 down to 92.389, with whole kilos at its
        // ends. The weights themselves, down to 85.0, do not stretch it.
        EXPECT_EQ(low, 91.0);
        EXPECT_EQ(high, 95.0);

        // Each point stands in its day's column, within the chart, lower as the trend falls; the
        // bars keep clear of the scale at the right.
        CRect client;
        d.m_chart.GetClientRect(&client);
        const CRect first = d.m_chart.BarRect(0), last = d.m_chart.BarRect(5);
        // The first and last points belong to the days of bars 0 and 5. A rectangle's right edge
        // lies just outside it, hence the strict comparison there.
        EXPECT_TRUE(d.m_chart.TrendPoint(0).x >= first.left && d.m_chart.TrendPoint(0).x < first.right);
        EXPECT_TRUE(d.m_chart.TrendPoint(3).x >= last.left && d.m_chart.TrendPoint(3).x < last.right);
        for (int i = 0; i < 4; ++i) {
            const CPoint at = d.m_chart.TrendPoint(i);
            EXPECT_TRUE(at.y > client.top && at.y < last.bottom) << "point " << i;
            if (i > 0) {
                // A larger y is lower on the screen, so a falling trend has to give growing
                // values.
                EXPECT_GT(at.y, d.m_chart.TrendPoint(i - 1).y) << "point " << i;
            }
        }
        EXPECT_LE(last.right, client.right - 30);
        EXPECT_GT(TrendPixels(d), 50) << "the line is drawn";

        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_4WEEKS)), Qt::LeftButton);
        // The trend is worked out over all weighings and only then cut to the period. Each step
        // goes a tenth of the way to the new weight: 93.21 + (85.0 - 93.21) / 10 = 92.389.
        // Starting afresh at 87.0 on 20 April would have given 86.8 on 12 May.
        EXPECT_EQ(TrendColumn(d), (std::vector<std::string>{"", "", "92,4"}));
        EXPECT_EQ(TrendDays(d), (std::vector<int>{OverviewDayNumber(2002, 4, 20), OverviewDayNumber(2002, 5, 12)}));

        // Everything reaches as far as the weighings do.
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_ALL)), Qt::LeftButton);
        // The last logged day is 13 May, but the weighing of 20 May moves the end of the period.
        EXPECT_EQ(Text(d, IDC_OVERVIEW_PERIOD), "Alles: 12-05-2001 t/m 20-05-2002");
        // Ten logged days, of which four were weighed. The points of 20 April and 20 May have no
        // row, which makes the six counted on the chart.
        EXPECT_EQ(TrendColumn(d), (std::vector<std::string>{"95,0", "", "", "94,5", "", "93,9", "", "", "92,4", ""}));
        EXPECT_EQ(d.m_chart.GetTrend().size(), 6u);
    });
}

// Every colour the chart chooses itself stands out from its background by 4.5:1, in a light and
// in a dark palette: measured on the colours found among the chart's pixels.
TEST_F(OverviewTest, TheChartIsReadableInALightAndADarkPalette)
{
    WriteFile("minvaro-gewicht.csv", kWeights);
    StartWith(kOverviewCatalogue, kOverviewLog);
    for (const CTestPalette& p : TestPalettes()) {
        SCOPED_TRACE(p.name);
        // Has to live until the overview has closed, so that both the drawing and the colours
        // asked for below use this palette.
        const ScopedPalette palette(p.palette);
        Open([&](COverviewDlg& d) {
            ASSERT_EQ(d.m_chart.GetCount(), 6); // 20.00, 45.50, 10.00, 35.50, 40.00, 41.00
            // Selects a bar so that its frame is drawn and can be measured too.
            d.m_chart.SetCurSel(2);
            const QImage image = WidgetOf(&d.m_chart)->grab().toImage();
            const CDayChart::CColors colors = CDayChart::Colors();
            const COLORREF back = CommonColor(image, image.rect());
            EXPECT_EQ(back, GetSysColor(COLOR_WINDOW));
            const int w = image.width(), h = image.height();
            const auto rect = [](const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); };
            // A strip one pixel high where the line of this colour was found. A line that is not
            // found gives a negative row; it is raised to 0 to keep the strip inside the image,
            // and the two checks after the list report the missing line.
            const auto row = [&](COLORREF color) { return QRect(0, std::max(0, RowOfLine(image, color)), w, 1); };
            CRect selected = d.m_chart.BarRect(2);
            // The frame is drawn around the bar, so the area is widened by 3 pixels at the left,
            // top and right; the bottom stays on the axis.
            selected.InflateRect(3, 3, 3, 0);
            // Each colour is looked for in the part of the picture where it belongs. The trend's
            // colour is used twice, for the line and for the kg scale, so the last 34 pixels at
            // the right are measured apart; otherwise one could hide the absence of the other.
            ExpectReadable(p.name, image, back,
                           {
                               {"overview, bar", colors.bar, rect(d.m_chart.BarRect(0))},
                               {"overview, bar above 40", colors.over, rect(d.m_chart.BarRect(1))},
                               {"overview, 40 line", colors.text, row(colors.text)},
                               {"overview, average line", colors.average, row(colors.average)},
                               {"overview, average label", colors.average, rect(d.m_chart.AverageLabelRect())},
                               {"overview, week averages", colors.week, image.rect()},
                               {"overview, weight trend", colors.trend, QRect(0, 0, w - 34, h)},
                               {"overview, kg scale", colors.trend, QRect(w - 34, 0, 34, h)},
                               {"overview, values and dates", colors.text, QRect(0, h - 14, w, 14)},
                               {"overview, axes", colors.axis, image.rect()},
                               {"overview, selected bar's frame", colors.text, rect(selected)},
                           });
            EXPECT_GE(RowOfLine(image, colors.text), 0) << "the 40 line runs across the chart";
            EXPECT_GE(RowOfLine(image, colors.average), 0) << "the average line runs across the chart";
            // The legend names the 40 line's colour as it is drawn.
            const char* limit = std::string(p.name) == "Qt light" ? "zwart 40 punten" : "wit 40 punten";
            // The name in the legend follows the palette: black in the light one, white in the
            // other.
            EXPECT_NE(Text(d, IDC_OVERVIEW_LEGEND).Find(limit), -1) << Text(d, IDC_OVERVIEW_LEGEND).Str();
        });
    }
}

// Four ways of having nothing to draw must all look the same: no scale, no line, and no message,
// not even for the file that cannot be read.
TEST_F(OverviewTest, WithoutWeighingsThereIsNoLineAndNoScale)
{
    struct Case {
        const char* name;
        void (*prepare)(TempDir& dir);
    };
    const Case cases[] = {
        {"no weight file", [](TempDir&) {}},
        {"only the header", [](TempDir& dir) { dir.Write("minvaro-gewicht.csv", "date,weight_kg\n"); }},
        {"weighed outside the period", [](TempDir& dir) { dir.Write("minvaro-gewicht.csv", "2001-01-01,80.0\n"); }},
        {"unreadable, told nowhere here",
         [](TempDir& dir) { std::filesystem::create_directory(dir / "minvaro-gewicht.csv"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(dir);
        StartWith(kOverviewCatalogue, kOverviewLog);
        Open([&](COverviewDlg& d) {
            EXPECT_FALSE(d.m_chart.HasWeightAxis());
            // The six logged days keep their rows; only the trend cells are empty.
            EXPECT_EQ(TrendColumn(d), std::vector<std::string>(6, ""));
            EXPECT_EQ(TrendPixels(d), 0);
        });
        EXPECT_TRUE(seams.boxes.empty());
        // The main window goes before the weight file does, so that the next round starts with
        // neither.
        dlg->DestroyWindow();
        dlg.reset();
        // The path may be a file, a folder or nothing at all, depending on the case; remove_all
        // takes all three without an error.
        std::filesystem::remove_all(dir / "minvaro-gewicht.csv");
    }
}

TEST_F(OverviewTest, ThePeriodChosenIsKeptForTheNextOpening)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) { EXPECT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks); });
    EXPECT_FALSE(std::filesystem::exists(dir / "minvaro.ini")) << "opening alone writes nothing";

    // Clicking a period button is what writes the setting. The next opening is a new dialog, so it
    // can know the period only from what was kept.
    Open([&](COverviewDlg& d) { QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_YEAR)), Qt::LeftButton); });
    EXPECT_EQ(dir.Read("minvaro.ini"), "[Perioden]\nOverzicht=Jaar\n");
    Open([&](COverviewDlg& d) {
        EXPECT_EQ(d.GetPeriod(), OverviewPeriod::Year);
        EXPECT_EQ(Text(d, IDC_OVERVIEW_PERIOD), kPeriods[2].period);
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_ALL)), Qt::LeftButton);
    });
    Open([&](COverviewDlg& d) { EXPECT_EQ(d.GetPeriod(), OverviewPeriod::All); });

    // A value the program never writes: the default.
    dir.Write("minvaro.ini", "[Perioden]\nOverzicht=3 dagen\n");
    // Falls back to the period that suits this log, 8 weeks, and not to everything, which was
    // chosen just before. The unknown value is not reported to the user either.
    Open([&](COverviewDlg& d) { EXPECT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks); });
    EXPECT_TRUE(seams.boxes.empty());
}

namespace {

// A logged day with only its date filled in, which is all that the cases below vary.
CLogDatedDay DatedDay(int year, int month, int day)
{
    CLogDatedDay dated;
    dated.year = year, dated.month = month, dated.day = day;
    return dated;
}

} // namespace

TEST(OverviewFirstPeriodTest, IsTheShortestThatHoldsEveryDayButNoLongerThanEightWeeks)
{
    // Today is passed in as a day number, so the function can be tested without a clock.
    const int today = OverviewDayNumber(2002, 5, 12);
    // Four weeks ending on 12 May begin 27 days earlier, on 15 April: that day still fits and 14
    // April does not. A day a year back changes nothing more, as 8 weeks is the upper limit. A day
    // after today does not fit in the 4 weeks either, since they end today.
    const struct {
        const char* name;
        std::vector<CLogDatedDay> days;
        OverviewPeriod period;
    } cases[] = {
        {"no days", {}, OverviewPeriod::FourWeeks},
        {"today only", {DatedDay(2002, 5, 12)}, OverviewPeriod::FourWeeks},
        {"from the first day of 4 weeks", {DatedDay(2002, 4, 15), DatedDay(2002, 5, 12)}, OverviewPeriod::FourWeeks},
        {"one day before it", {DatedDay(2002, 4, 14), DatedDay(2002, 5, 1)}, OverviewPeriod::EightWeeks},
        {"a year back", {DatedDay(2001, 5, 13), DatedDay(2002, 5, 12)}, OverviewPeriod::EightWeeks},
        {"a day ahead of today", {DatedDay(2002, 5, 10), DatedDay(2002, 5, 13)}, OverviewPeriod::EightWeeks},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverviewFirstPeriod(c.days, today), c.period) << c.name;
}

TEST_F(OverviewTest, ANewDiaryOpensOnFourWeeksButAChosenPeriodWins)
{
    // Both days lie within 15 April to 12 May, so the shortest period holds the whole log.
    StartWith(kOverviewCatalogue, Day("05/01/2002", {{"Brood", "20.00"}}) + Day("05/12/2002", {{"Taart", "30.00"}}));
    Open([&](COverviewDlg& d) { EXPECT_EQ(d.GetPeriod(), OverviewPeriod::FourWeeks); });
    Open([&](COverviewDlg& d) { QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_8WEEKS)), Qt::LeftButton); });
    // The log still fits in 4 weeks; without the kept choice this opening would show those again.
    Open([&](COverviewDlg& d) { EXPECT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks) << "the user chose it"; });
}

// What the table says of each day, column by column, and what a screen reader hears of its points.
struct TableColumns {
    // Shown texts next to the accessible texts of the same cells, one entry per row. An empty
    // heard text means the cell has none of its own, in which case Qt's accessibility gives the
    // shown text.
    std::vector<std::string> weekAverages, weeks, heardPoints, heardWeeks;
};

TableColumns ColumnsOf(COverviewDlg& d)
{
    TableColumns columns;
    auto* tree = qobject_cast<QTreeWidget*>(WidgetOf(&d.m_table));
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns nothing.
    // The loop tests the pointer again, so a failed cast gives empty columns instead of a crash.
    EXPECT_NE(tree, nullptr);
    for (int i = 0; tree && i < d.m_table.GetItemCount(); ++i) {
        columns.weekAverages.push_back(d.m_table.GetItemText(i, 3).Str());
        columns.weeks.push_back(d.m_table.GetItemText(i, 4).Str());
        columns.heardPoints.push_back(tree->topLevelItem(i)->data(1, Qt::AccessibleTextRole).toString().toStdString());
        columns.heardWeeks.push_back(tree->topLevelItem(i)->data(4, Qt::AccessibleTextRole).toString().toStdString());
    }
    return columns;
}

TEST_F(OverviewTest, TheTableTellsDaysOverTheirBudgetAndEachDaysWeek)
{
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        ASSERT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks);
        // Every day repeats the figures of its week: 20.00 and 45.50 give 32.75 on both rows, and
        // together 65.50 of 280.00. The budget counts all seven days, logged or not.
        const TableColumns columns = ColumnsOf(d);
        // 20.00 and 45.50 in the week of 18 March, 10.00 alone, 35.50 and 40.00, 41.00 alone.
        EXPECT_EQ(columns.weekAverages,
                  (std::vector<std::string>{"32.75", "32.75", "10.00", "37.75", "37.75", "41.00"}));
        EXPECT_EQ(columns.heardPoints, (std::vector<std::string>{"", "45.50, meer dan je budget van 40", "", "", "",
                                                                 "41.00, meer dan je budget van 40"}))
            << "40 itself is not over";
        // Each week's total against 7 x 40; the week of 12 May ends on that Sunday, so the 13th
        // logged ahead is the next week's.
        EXPECT_EQ(columns.weeks, (std::vector<std::string>{"65.50 / 280.00", "65.50 / 280.00", "10.00 / 280.00",
                                                           "75.50 / 280.00", "75.50 / 280.00", "41.00 / 280.00"}));
        EXPECT_EQ(columns.heardWeeks[0], "65.50 van 280.00 punten");
        // The year starts on Sunday 13 May 2001; its week holds Saturday the 12th as well.
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_YEAR)), Qt::LeftButton);
        // The week's total takes in days outside the period, 25.00 + 26.00 = 51.00, while the
        // average next to it uses only the 26.00 of the Sunday inside it.
        EXPECT_EQ(ColumnsOf(d).weeks.front(), "51.00 / 280.00");
        EXPECT_EQ(ColumnsOf(d).weekAverages.front(), "26.00") << "the average stays that of the period's days";
    });
}

// A budget of 45 from Monday 15 April 2002 on: the days before keep 40, the later ones are
// weighed against 45, in the bars, the line, the legend, the table and what is heard.
TEST_F(OverviewTest, EachDayIsWeighedAgainstItsOwnBudget)
{
    // A budget is kept under the date from which it holds. The file has to be there before the
    // main window starts.
    WriteFile("minvaro.ini", "[Budget]\n2002-04-15=45.00\n");
    StartWith(kOverviewCatalogue, kOverviewLog);
    Open([&](COverviewDlg& d) {
        ASSERT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks);
        const TableColumns columns = ColumnsOf(d);
        EXPECT_EQ(columns.heardPoints,
                  (std::vector<std::string>{"", "45.50, meer dan je budget van 40", "", "", "", ""}))
            << "41 is not over 45";
        // The new budget starts on a Monday, so no week is split: the first two weeks are set
        // against 7 x 40 = 280 and the later ones against 7 x 45 = 315.
        EXPECT_EQ(columns.weeks, (std::vector<std::string>{"65.50 / 280.00", "65.50 / 280.00", "10.00 / 280.00",
                                                           "75.50 / 315.00", "75.50 / 315.00", "41.00 / 315.00"}));
        // 20.00, 45.50, 10.00, 35.50, 40.00, 41.00: only the second above its day's budget.
        const QImage image = WidgetOf(&d.m_chart)->grab().toImage();
        const COLORREF bar = CDayChart::Colors().bar, over = CDayChart::Colors().over;
        // The last bar, 41.00, is red under a budget of 40 and is not here, while 45.50 stays red
        // because 20 March still has its own budget of 40.
        const std::vector<COLORREF> expected = {bar, over, bar, bar, bar, bar};
        for (int i = 0; i < d.m_chart.GetCount(); ++i) {
            const QColor c = image.pixelColor(BarCentre(d, i));
            EXPECT_EQ(RGB(c.red(), c.green(), c.blue()), expected[static_cast<std::size_t>(i)]) << "bar " << i;
        }
        // The line steps up on the 15th, and is drawn there in the text colour.
        const int before = d.m_chart.BudgetY(OverviewDayNumber(2002, 4, 14));
        const int after = d.m_chart.BudgetY(OverviewDayNumber(2002, 4, 15));
        // The higher budget lies higher on the chart, which is a smaller y. Two days with the same
        // budget, as checked next, give the same height.
        EXPECT_LT(after, before);
        EXPECT_EQ(d.m_chart.BudgetY(OverviewDayNumber(2002, 3, 18)), before);
        // Between the bars of 16 April and 12 May, where no bar is.
        const QColor line = image.pixelColor((d.m_chart.BarRect(4).right + d.m_chart.BarRect(5).left) / 2, after);
        // Halfway between two bars that are 26 days apart, so the pixel can only belong to the
        // line and not to a bar.
        EXPECT_EQ(RGB(line.red(), line.green(), line.blue()), CDayChart::Colors().text);
        // With two budgets in the period there is no single number to name, so the legend speaks
        // of the day's budget instead.
        EXPECT_EQ(Text(d, IDC_OVERVIEW_LEGEND),
                  "Rood: meer dan het budget van de dag. Lijnen: zwart het dagbudget, groen het gemiddelde, oranje "
                  "het gemiddelde van de week.\nPaars: de gewichtstrend, in kg op de schaal rechts.");
        // 4 weeks from the 15th on: one budget, named.
        QTest::mouseClick(WidgetOf(d.GetDlgItem(IDC_PERIOD_4WEEKS)), Qt::LeftButton);
        // The first 52 characters end just after the part that names the budget, so the rest of
        // the legend is not compared again.
        EXPECT_EQ(Text(d, IDC_OVERVIEW_LEGEND).Left(52), "Rood: meer dan 45 punten. Lijnen: zwart 45 punten, g");
    });
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(OverviewTest, TheTableOpensAtTheNewestDayAndTheAverageCoversNoBar)
{
    // Sixty days in a row, the last ones high, where the label used to be.
    std::string log;
    for (int i = 0; i < 60; ++i) {
        int y = 0, m = 0, day = 0;
        // Counts up to today: i = 0 is 14 March and i = 59 is 12 May. The 8 weeks hold 56 of these
        // days, so the four oldest fall outside.
        OverviewDateOfDayNumber(OverviewDayNumber(2002, 5, 12) - 59 + i, y, m, day);
        const std::string key = (m < 10 ? "0" : "") + std::to_string(m) + "/" + (day < 10 ? "0" : "") +
                                std::to_string(day) + "/" + std::to_string(y);
        // The last nine days get 60.00 and the others 10.00, so the bars at the right stand far
        // above the average line.
        log += Day(key.c_str(), {{"Eten", i > 50 ? "60.00" : "10.00"}});
    }
    StartWith(kOverviewCatalogue, log);
    Open([&](COverviewDlg& d) {
        ASSERT_EQ(d.GetPeriod(), OverviewPeriod::EightWeeks);
        const int last = d.m_table.GetItemCount() - 1;
        CRect row;
        ASSERT_TRUE(d.m_table.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&row)));
        auto* tree = qobject_cast<QTreeWidget*>(WidgetOf(&d.m_table));
        // The row's rectangle is in the coordinates of the viewport and has to lie in it
        // completely, before anything has scrolled the table.
        EXPECT_TRUE(tree->viewport()->rect().contains(QRect(row.left, row.top, row.Width(), row.Height())))
            << "the newest day is in sight";

        for (const int button : {IDC_PERIOD_4WEEKS, IDC_PERIOD_8WEEKS, IDC_PERIOD_YEAR, IDC_PERIOD_ALL}) {
            QTest::mouseClick(WidgetOf(d.GetDlgItem(button)), Qt::LeftButton);
            // Asked again after each click, because the bars and with them the free room for the
            // label change with the period.
            const CRect label = d.m_chart.AverageLabelRect();
            // An empty rectangle would overlap no bar and pass the loop below without testing
            // anything.
            ASSERT_FALSE(label.IsRectEmpty()) << button;
            CRect client;
            d.m_chart.GetClientRect(&client);
            // The right and bottom edges are not part of a rectangle, so its last pixel lies one
            // to the left and one up.
            EXPECT_TRUE(client.PtInRect(label.TopLeft()) && client.PtInRect(CPoint(label.right - 1, label.bottom - 1)));
            for (int i = 0; i < d.m_chart.GetCount(); ++i) {
                const CRect bar = d.m_chart.BarRect(i);
                // Two rectangles overlap when they do so both across and down. The comparisons are
                // strict, so a label that just touches a bar is allowed.
                const bool overlap = label.left < bar.right && bar.left < label.right && label.top < bar.bottom &&
                                     bar.top < label.bottom;
                EXPECT_FALSE(overlap) << "bar " << i << " of period " << button;
            }
        }
    });
}
