// The report's window ("Rapport") as a user reaches it: from the overview ("Afdrukken...", Ctrl+P,
// its window menu) on the period shown, from the main window's menu (Ctrl+P) on the overview's
// opening period; the period's fields and what they hold; "PDF bewaren..." (the PDF's text in
// order, pages numbered, no path of the machine in it), refused over a data file, a folder that
// is not there; "Afdrukken..." (the pages chosen in the print dialog); the names and keys.
#include "app/OverviewDlg.h"
#include "app/ReportDlg.h"
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Day(const char* key, std::initializer_list<std::pair<const char*, const char*>> entries)
{
    std::string text = std::string("[") + key + "]\r\nTotaal=0.00\r\n";
    for (const auto& [description, points] : entries)
        text += std::string("\t\"") + description + "\"\t" + points + "\r\n";
    return text;
}

// The tests' today is Sunday 12 May 2002. Days in the last 8 weeks and one before them.
const std::string kLog = Day("05/12/2002", {{"Taart", "30.00"}, {"Appel", "11.00"}}) +
                         Day("03/18/2002", {{"Brood", "20.00"}}) + Day("04/16/2002", {{"Pasta", "25.00"}}) +
                         Day("03/20/2002", {{"Friet, groot", "45.50"}}) + Day("05/12/2001", {{"Vla", "25.00"}});
const std::string kCatalogue = "[Fruit]\r\n\"Banaan\" 2.50\r\n";
const std::string kWeights = "date,weight_kg\n2002-03-18,90.0\n2002-04-16,88.0\n2002-05-12,87.0\n";

// Runs of white space made one space, the ends trimmed: a line as the PDF's reader gives it,
// whatever the room between its columns.
std::string Spaced(std::string line)
{
    line = std::regex_replace(line, std::regex("[ \t\f]+"), " ");
    return std::regex_replace(line, std::regex("^ | $"), "");
}

// The text of a PDF as its reader gets it, a line each.
std::vector<std::string> PdfText(const std::filesystem::path& pdf, const char* options = "-layout")
{
    std::vector<std::string> lines;
    FILE* pipe = ::popen(("pdftotext " + std::string(options) + " '" + pdf.string() + "' - 2>&1").c_str(), "r");
    if (!pipe)
        return lines;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\n');) {
        line = Spaced(line);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// Whether every one of expected stands in a line of text, in that order (other lines between
// them, and other text beside them: a foot has "Minvaro" at its left).
::testing::AssertionResult InOrder(const std::vector<std::string>& text, const std::vector<std::string>& expected)
{
    auto at = text.begin();
    for (const std::string& line : expected) {
        at = std::find_if(at, text.end(), [&](const std::string& t) { return t.find(Spaced(line)) != t.npos; });
        if (at == text.end())
            return ::testing::AssertionFailure() << "not found in order: \"" << line << "\"";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

class ReportTest : public DietDlgTest {
protected:
    // Runs report on the window "Rapport" when it opens from within what trigger does (in the
    // main window or in the overview, which overview gets), and closes every window left open.
    void WhenOpened(const std::function<void()>& trigger, const std::function<void(CReportDlg&)>& report,
                    const std::function<void(COverviewDlg&)>& overview = {})
    {
        int reports = 0;
        seams.onModal = [&](CDialog& dialog) {
            if (auto* r = dynamic_cast<CReportDlg*>(&dialog)) {
                ++reports;
                // Active, as a window the user works in: its keys reach it.
                QWidget* window = WidgetOf(r);
                window->activateWindow();
                QApplication::setActiveWindow(window);
                report(*r);
            } else if (auto* o = dynamic_cast<COverviewDlg*>(&dialog); o && overview) {
                overview(*o);
            }
            if (!dialog.IsEnded())
                dialog.EndDialog(IDCANCEL);
        };
        trigger();
        seams.onModal = nullptr;
        EXPECT_EQ(reports, 1) << "the window opened once";
    }

    void OpenOverviewThen(const std::function<void(COverviewDlg&)>& overview,
                          const std::function<void(CReportDlg&)>& report)
    {
        WhenOpened([&] { QTest::mouseClick(WidgetOf(&ItemOf(*dlg, IDC_AVERAGE)), Qt::LeftButton, {}, QPoint(3, 3)); },
                   report, overview);
    }

    static void Click(CDialog& d, int id) { QTest::mouseClick(WidgetOf(d.GetDlgItem(id)), Qt::LeftButton); }
    static CString Text(CDialog& d, int id)
    {
        CString text;
        d.GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    // A date typed into a field, as the user's pick.
    static void PickDate(CReportDlg& d, int id, int year, int month, int day)
    {
        static_cast<QDateTimeEdit*>(WidgetOf(d.GetDlgItem(id)))->setDate(QDate(year, month, day));
    }
};

const COverviewSpan kEightWeeks{OverviewDayNumber(2002, 3, 18), OverviewDayNumber(2002, 5, 12)};

bool operator==(const COverviewSpan& a, const COverviewSpan& b)
{
    return a.first == b.first && a.last == b.last;
}

TEST_F(ReportTest, TheOverviewPrintsThePeriodItShowsByButtonKeyAndMenu)
{
    StartWith(kCatalogue, kLog);
    const auto check = [](CReportDlg& r, const COverviewSpan& period) {
        CString title;
        r.GetWindowText(title);
        EXPECT_EQ(title, "Rapport");
        EXPECT_TRUE(r.Period() == period);
        CTime from, to;
        r.m_from.GetTime(from);
        r.m_to.GetTime(to);
        EXPECT_EQ(from.Format("%d-%m-%Y"), CString("18-03-2002"));
        EXPECT_EQ(to.Format("%d-%m-%Y"), CString("12-05-2002"));
        EXPECT_EQ(Text(r, IDC_REPORT_SUMMARY), "56 dagen, waarvan 4 gelogd.");
    };
    // The button.
    OpenOverviewThen([&](COverviewDlg& o) { Click(o, IDC_OVERVIEW_REPORT); },
                     [&](CReportDlg& r) { check(r, kEightWeeks); });
    // Ctrl+P, on another period.
    OpenOverviewThen(
        [&](COverviewDlg& o) {
            Click(o, IDC_PERIOD_YEAR);
            QTest::keyClick(WidgetOf(&o.m_table), Qt::Key_P, Qt::ControlModifier);
        },
        [&](CReportDlg& r) {
            EXPECT_TRUE(r.Period() == (COverviewSpan{OverviewDayNumber(2001, 5, 13), OverviewDayNumber(2002, 5, 12)}));
        });
    // The window's menu, which names the key.
    OpenOverviewThen(
        [&](COverviewDlg& o) {
            Click(o, IDC_PERIOD_8WEEKS);
            seams.menuChoices = {COverviewDlg::IDM_REPORT};
            QTest::keyClick(WidgetOf(&o), Qt::Key_Space, Qt::AltModifier);
        },
        [&](CReportDlg& r) { check(r, kEightWeeks); });
    ASSERT_FALSE(seams.menus.empty());
    EXPECT_EQ(seams.menus.back().back(), "Af&drukken...\tCtrl+P");
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(ReportTest, TheMainWindowsMenuOpensItOnTheOverviewsOpeningPeriod)
{
    StartWith(kCatalogue, kLog);
    // The overview opens on 8 weeks here (the log goes back further than 4).
    WhenOpened([&] { QTest::keyClick(WidgetOf(&CategoryList(*dlg)), Qt::Key_P, Qt::ControlModifier); },
               [&](CReportDlg& r) { EXPECT_TRUE(r.Period() == kEightWeeks); });
    // The period the user chose last in the overview wins, as there.
    AfxGetApp()->WriteProfileString("Perioden", "Overzicht", "4 weken");
    seams.menuChoices = {IDM_REPORT};
    WhenOpened([&] { dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->m_hWnd), -1); },
               [&](CReportDlg& r) {
                   EXPECT_TRUE(r.Period() == (COverviewSpan{OverviewDayNumber(2002, 4, 15), kEightWeeks.last}));
               });
    bool named = false;
    for (const std::string& item : seams.menus.front())
        named = named || item == "&Rapport afdrukken...\tCtrl+P";
    EXPECT_TRUE(named);
}

// Moving one end past the other takes the other along; a period without a logged day says so.
TEST_F(ReportTest, ThePeriodsEndsFollowEachOtherAndTheSummaryWhatItHolds)
{
    StartWith(kCatalogue, kLog);
    OpenOverviewThen(
        [&](COverviewDlg& o) { Click(o, IDC_OVERVIEW_REPORT); },
        [&](CReportDlg& r) {
            PickDate(r, IDC_REPORT_FROM, 2002, 5, 20);
            EXPECT_TRUE(r.Period() == (COverviewSpan{OverviewDayNumber(2002, 5, 20), OverviewDayNumber(2002, 5, 20)}));
            EXPECT_EQ(Text(r, IDC_REPORT_SUMMARY), "1 dag, geen ervan gelogd: het rapport zegt dat.");
            PickDate(r, IDC_REPORT_TO, 2002, 3, 20);
            EXPECT_TRUE(r.Period() == (COverviewSpan{OverviewDayNumber(2002, 3, 20), OverviewDayNumber(2002, 3, 20)}));
            EXPECT_EQ(Text(r, IDC_REPORT_SUMMARY), "1 dag, waarvan 1 gelogd.");
            // A screen reader hears the day in words.
            EXPECT_EQ(Text(r, IDC_REPORT_DONE), "");
            EXPECT_EQ(
                QAccessible::queryAccessibleInterface(WidgetOf(&r.m_to))->text(QAccessible::Description).toStdString(),
                "De laatste dag van het rapport: woensdag 20 maart 2002");
        });
}

TEST_F(ReportTest, PdfBewarenWritesTheReportAsTextInOrderWithoutAPathOfTheMachine)
{
    WriteFile("minvaro-gewicht.csv", kWeights);
    WriteFile("minvaro.ini", "[Gewicht]\nStreefgewicht=80.0\n[Budget]\n2002-04-01=45.00\n");
    StartWith(kCatalogue, kLog);
    const std::filesystem::path target = dir / "rapport.pdf";
    dir.Write("rapport.pdf", "oud");
    seams.fileChoices = {target.string()};
    OpenOverviewThen([&](COverviewDlg& o) { Click(o, IDC_OVERVIEW_REPORT); },
                     [&](CReportDlg& r) {
                         // On its box, where a click ticks it.
                         QTest::mouseClick(WidgetOf(&r.m_rows), Qt::LeftButton, {},
                                           QPoint(6, WidgetOf(&r.m_rows)->height() / 2));
                         EXPECT_EQ(r.m_rows.GetCheck(), BST_CHECKED);
                         Click(r, IDC_REPORT_PDF);
                         EXPECT_EQ(Text(r, IDC_REPORT_DONE), "Bewaard: rapport.pdf (2 pagina's).");
                     });
    ASSERT_EQ(seams.fileDialogs.size(), 1u);
    EXPECT_TRUE(seams.fileDialogs[0].save);
    EXPECT_EQ(seams.fileDialogs[0].proposedName, "minvaro-rapport-2002-03-18-2002-05-12.pdf");
    EXPECT_EQ(seams.fileDialogs[0].filter, "PDF-bestanden (*.pdf)|*.pdf|Alle bestanden (*)|*||");
    EXPECT_EQ(seams.announced.back(), "Bewaard: rapport.pdf (2 pagina's).");
    ASSERT_EQ(dir.Read("rapport.pdf").substr(0, 5), "%PDF-");

    const std::vector<std::string> text = PdfText(target);
    EXPECT_TRUE(InOrder(text, {
                                  "Minvaro: rapport",
                                  "ma 18-03-2002 t/m zo 12-05-2002",
                                  "Gemaakt op 12 mei 2002",
                                  "Periode  ma 18-03-2002 t/m zo 12-05-2002 (56 dagen)",
                                  "Gelogde dagen  4 dagen van de 56 dagen",
                                  "Gemiddeld per gelogde dag  32.88 punten (822 kcal)",
                                  "Dagbudget  van 40 tot 45 punten, het wisselt in deze periode (zie elke dag)",
                                  "Dagen boven het budget  1 dag van de 4 gelogde dagen",
                                  "Gewicht aan het begin (trend)  90,0 kg op ma 18-03-2002",
                                  "Gewicht aan het eind (trend)  89,5 kg op zo 12-05-2002",
                                  "Verandering per week  -0,06 kg",
                                  "Streefgewicht  80,0 kg",
                                  "Punten per dag",
                                  "Gewicht in kg",
                                  "pagina 1 van 2",
                                  "Week 12: ma 18-03-2002 t/m zo 24-03-2002",
                                  "ma 18-03-2002  20.00  van 40",
                                  "Brood  20.00",
                                  "wo 20-03-2002  45.50  van 40 (5.50 te veel)",
                                  "Friet, groot  45.50",
                                  "Totaal van de week  65.50  van 80 op 2 gelogde dagen, gemiddeld 32.75 per dag",
                                  "Week 13 t/m week 15: ma 25-03-2002 t/m zo 14-04-2002",
                                  "Geen dagen gelogd in deze weken.",
                                  "Week 16: ma 15-04-2002 t/m zo 21-04-2002",
                                  "di 16-04-2002  25.00  van 45",
                                  "Pasta  25.00",
                                  "Week 19: ma 06-05-2002 t/m zo 12-05-2002",
                                  "zo 12-05-2002  41.00  van 45",
                                  "Taart  30.00",
                                  "Appel  11.00",
                                  "pagina 2 van 2",
                              }));
    // The day before the period is not in it.
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](const std::string& l) { return l.find("Vla") != l.npos; }), 0);

    // Nothing of the machine: not the data folder, by its path or its name, in the text, the
    // document's properties or anywhere in its bytes.
    const std::string folder = dir.Path().string();
    const std::string name = dir.Path().filename().string();
    const std::string bytes = dir.Read("rapport.pdf");
    EXPECT_EQ(bytes.find(folder), std::string::npos);
    EXPECT_EQ(bytes.find(name), std::string::npos);
    for (const std::vector<std::string>& lines : {text, PdfText(target, "-raw"), PdfText(target, "-htmlmeta")})
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(name), std::string::npos) << line;
            EXPECT_EQ(line.find("/tmp"), std::string::npos) << line;
        }
    EXPECT_TRUE(seams.boxes.empty());
}

// The data files, also by a link: refused with the file named and nothing written; a folder
// that is not there: said, and nothing made.
TEST_F(ReportTest, APdfOverADataFileIsRefusedAndOneThatCannotBeWrittenSaysWhy)
{
    StartWith(kCatalogue, kLog);
    std::filesystem::create_symlink("minvaro.log", dir / "link.pdf");
    const std::string log = (dir / "minvaro.log").string();
    const std::string nowhere = (dir / "geen-map" / "rapport.pdf").string();
    seams.fileChoices = {log, (dir / "minvaroDB.txt").string(), (dir / "link.pdf").string(), nowhere};
    OpenOverviewThen([&](COverviewDlg& o) { Click(o, IDC_OVERVIEW_REPORT); },
                     [&](CReportDlg& r) {
                         for (int i = 0; i < 4; ++i)
                             Click(r, IDC_REPORT_PDF);
                         EXPECT_EQ(Text(r, IDC_REPORT_DONE), "");
                     });
    EXPECT_EQ(seams.TakeBoxTexts(),
              (std::vector<std::string>{
                  "Kan het rapport niet bewaren als " + log +
                      ": dat is een bestand met je gegevens.\nHet rapport is niet bewaard.",
                  "Kan het rapport niet bewaren als " + (dir / "minvaroDB.txt").string() +
                      ": dat is een bestand met je gegevens.\nHet rapport is niet bewaard.",
                  "Kan het rapport niet bewaren als " + (dir / "link.pdf").string() +
                      ": dat is een bestand met je gegevens: " + log + ".\nHet rapport is niet bewaard.",
                  "Kan het bestand " + nowhere + " niet schrijven: de map bestaat niet.\nHet rapport is niet bewaard.",
              }));
    EXPECT_EQ(dir.Read("minvaro.log"), kLog);
    EXPECT_EQ(dir.Read("minvaroDB.txt"), kCatalogue);
    EXPECT_FALSE(std::filesystem::exists(dir / "geen-map"));
}

// A log that cannot be read: the window says so, and making the report tells it in a box.
TEST_F(ReportTest, ALogThatCannotBeReadIsSaid)
{
    WriteFile("minvaroDB.txt", kCatalogue);
    std::filesystem::create_directory(dir / "minvaro.log");
    Start();
    WidgetOf(dlg.get())->show();
    seams.TakeBoxes(); // what the main window said of it at the start
    seams.fileChoices = {(dir / "rapport.pdf").string()};
    WhenOpened([&] { QTest::keyClick(WidgetOf(&CategoryList(*dlg)), Qt::Key_P, Qt::ControlModifier); },
               [&](CReportDlg& r) {
                   EXPECT_EQ(Text(r, IDC_REPORT_SUMMARY), "De log kon niet gelezen worden.");
                   Click(r, IDC_REPORT_PDF);
               });
    EXPECT_EQ(seams.TakeBoxTexts(), (std::vector<std::string>{"Op de plaats van de log file staat een map."}));
    EXPECT_FALSE(std::filesystem::exists(dir / "rapport.pdf"));
}

TEST_F(ReportTest, AfdrukkenPrintsThePagesChosenInThePrintDialog)
{
    StartWith(kCatalogue, kLog);
    const std::filesystem::path printed = dir / "printer.pdf";
    seams.printChoices = {{CString(printed.string()), 2, 2}};
    OpenOverviewThen([&](COverviewDlg& o) { Click(o, IDC_OVERVIEW_REPORT); },
                     [&](CReportDlg& r) {
                         Click(r, IDC_REPORT_PRINT);
                         EXPECT_EQ(Text(r, IDC_REPORT_DONE), "Naar de printer gestuurd.");
                         // Cancelled: nothing printed, nothing said.
                         QTest::keyClick(WidgetOf(&r), Qt::Key_P, Qt::ControlModifier);
                     });
    ASSERT_EQ(seams.printDialogs.size(), 2u);
    EXPECT_EQ(seams.printDialogs[0].title, "Rapport afdrukken");
    EXPECT_EQ(seams.printDialogs[0].firstPage, 1);
    EXPECT_EQ(seams.printDialogs[0].lastPage, 2);
    const std::vector<std::string> text = PdfText(printed);
    EXPECT_TRUE(InOrder(
        text, {"Minvaro: rapport 18-03-2002 t/m 12-05-2002", "ma 18-03-2002  20.00  van 40", "pagina 2 van 2"}));
    EXPECT_FALSE(InOrder(text, {"pagina 1 van 2"}));
    EXPECT_TRUE(seams.boxes.empty());
}

// Printing into a file is refused over a data file, as the PDF is.
TEST_F(ReportTest, PrintingIntoADataFileIsRefused)
{
    StartWith(kCatalogue, kLog);
    const std::string log = (dir / "minvaro.log").string();
    seams.printChoices = {{CString(log), 0, 0}};
    OpenOverviewThen([&](COverviewDlg& o) { Click(o, IDC_OVERVIEW_REPORT); },
                     [&](CReportDlg& r) {
                         Click(r, IDC_REPORT_PRINT);
                         EXPECT_EQ(Text(r, IDC_REPORT_DONE), "");
                     });
    EXPECT_EQ(seams.TakeBoxTexts(), (std::vector<std::string>{"Kan het rapport niet bewaren als " + log +
                                                              ": dat is een bestand met je gegevens.\nHet rapport "
                                                              "is niet bewaard."}));
    EXPECT_EQ(dir.Read("minvaro.log"), kLog);
}

// Every control named for a screen reader; the keys of each (Alt and the underlined letter, and
// Ctrl+S for the PDF, as the window's menu says).
TEST_F(ReportTest, TheWindowAndItsControlsAreNamedAndReachedByKeys)
{
    StartWith(kCatalogue, kLog);
    seams.fileChoices = {(dir / "a.pdf").string(), (dir / "b.pdf").string()};
    OpenOverviewThen([&](COverviewDlg& o) { Click(o, IDC_OVERVIEW_REPORT); },
                     [&](CReportDlg& r) {
                         QAccessibleInterface* window = QAccessible::queryAccessibleInterface(WidgetOf(&r));
                         EXPECT_EQ(window->role(), QAccessible::Dialog);
                         EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Rapport");
                         const struct {
                             int id;
                             QAccessible::Role role;
                             const char* name;
                         } controls[] = {
                             // Qt's date field, a spin box of dates.
                             {IDC_REPORT_FROM, QAccessible::SpinBox, "Van"},
                             {IDC_REPORT_TO, QAccessible::SpinBox, "Tot en met"},
                             {IDC_REPORT_ROWS, QAccessible::CheckBox, "Met alle regels"},
                             {IDC_REPORT_PDF, QAccessible::Button, "PDF bewaren"},
                             {IDC_REPORT_PRINT, QAccessible::Button, "Afdrukken"},
                             {IDCANCEL, QAccessible::Button, "Sluiten"},
                         };
                         for (const auto& c : controls) {
                             QAccessibleInterface* i =
                                 QAccessible::queryAccessibleInterface(WidgetOf(r.GetDlgItem(c.id)));
                             ASSERT_NE(i, nullptr) << c.name;
                             EXPECT_EQ(i->role(), c.role) << c.name;
                             EXPECT_EQ(i->text(QAccessible::Name).toStdString(), c.name);
                         }
                         // A mnemonic clicks as a mouse would, pressed a moment before it is let go.
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
                         EXPECT_TRUE(QTest::qWaitFor([&] { return r.m_rows.GetCheck() == BST_CHECKED; }, 2000));
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
                         EXPECT_TRUE(QTest::qWaitFor([&] { return seams.fileDialogs.size() == 1; }, 2000));
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
                         EXPECT_EQ(seams.fileDialogs.size(), 2u);
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
                         EXPECT_EQ(QApplication::focusWidget(), WidgetOf(&r.m_to));
                     });
    EXPECT_EQ(seams.fileDialogs.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.pdf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "b.pdf"));
}

} // namespace
