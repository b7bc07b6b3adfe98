/*
 * Builds the main dialog for a test, feeds it messages and reads back what it holds. Start makes
 * the dialog from the fixture's paths and hands it to `dlg`, where the command and text helpers
 * use it until TearDown destroys it. The free functions take a plain CDialog, and the ones that
 * need the real class go through Main, so the tests compile without that class's header.
 */
#include "DietDlgFixture.h"

#include "planner/DietDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>

#include <cstdlib>

namespace {

// The cast is unchecked: main must be the dialog that Start made, or another CDietDlg, and not
// some other dialog that a test has opened.
CDietDlg& Main(CDialog& main)
{
    return static_cast<CDietDlg&>(main);
}

template <class T>
T& Control(CDialog& main, int id)
{
    return ControlOf<T>(main, id);
}

} // namespace

// The lambdas capture nothing, which lets them convert to the plain function pointer in Ending.
// All four take the recorder to share one signature, though only the last one uses it.
const Ending kEndings[4] = {
    {"Escape",
     [](SeamRecorder&, CDialog& d) {
         // The focus goes to the list first, so that Escape starts from a control, as it does for
         // a user in the middle of choosing.
         Focus(CategoryList(d));
         QTest::keyClick(WidgetOf(&CategoryList(d)), Qt::Key_Escape);
     }},
    {"the Exit button",
     [](SeamRecorder&, CDialog& d) { QTest::mouseClick(WidgetOf(d.GetDlgItem(IDCANCEL)), Qt::LeftButton); }},
    {"the close box",
     [](SeamRecorder&, CDialog& d) {
         QCloseEvent close;
         // sendEvent delivers before it returns, so the event can live on the stack; a posted
         // event would have to be on the heap.
         QCoreApplication::sendEvent(WidgetOf(&d), &close);
     }},
    {"the system menu's Close",
     [](SeamRecorder& seams, CDialog& d) {
         // The choice has to be in place before the message goes, because SendMessage returns only
         // once the window has handled it. The -1 is Win32's position for a menu asked for by
         // keyboard.
         seams.menuChoices = {SC_CLOSE};
         d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.m_hWnd), -1);
     }},
};

CDietApp& TestApp()
{
    // Made at the first call and kept until the process ends, so the tests of one run share it.
    static CDietApp app;
    return app;
}

DietDlgTest::~DietDlgTest() = default;

// PrepareMainWindow needs the derived type, so the dialog is held as a CDietDlg until it moves
// into `dlg`. The program path and the data home are set before the dialog is constructed.
CDialog& DietDlgTest::Start()
{
    seams.programPath = programPath.empty() ? (dir / "minvaro").string() : programPath;
    ::setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
    auto main = std::make_unique<CDietDlg>();
    TestApp().PrepareMainWindow(*main);
    AfxGetApp()->m_pMainWnd = main.get();
    // The local pointer is null after the move, so its last use must come before this line.
    dlg = std::move(main);
    // EXPECT rather than ASSERT, as gtest's ASSERT macros return without a value and this function
    // returns a reference.
    EXPECT_TRUE(dlg->Create());
    return *dlg;
}

CDialog& DietDlgTest::StartWith(const std::string& catalogue, const std::string& log)
{
    WriteFile("minvaroDB.txt", catalogue);
    WriteFile("minvaro.log", log);
    CDialog& d = Start();
    WidgetOf(&d)->show();
    return d;
}

// The window is destroyed while its object still exists, and the application's raw pointer to it
// is cleared afterwards. Both conditions allow for a test that never called Start.
void DietDlgTest::TearDown()
{
    if (dlg) {
        dlg->DestroyWindow();
        dlg.reset();
    }
    if (AfxGetApp())
        AfxGetApp()->m_pMainWnd = nullptr;
    // Pending events run before the count, so that windows waiting for them to close are not
    // counted as left behind.
    ProcessEvents();
    EXPECT_EQ(VisibleTopLevelWindows(), 0) << "a window was left behind";
}

// WM_COMMAND carries the id in the low word and the code in the high word: id 1000 with code 1
// gives 0x000103E8. When no control has the id, the message still goes, with a null handle.
void DietDlgTest::Command(int id, UINT code)
{
    CWnd* item = dlg->GetDlgItem(id);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                     reinterpret_cast<LPARAM>(item ? item->m_hWnd : nullptr));
}

// In Win32, SetCurSel sends no LBN_SELCHANGE of its own, so the notification is sent by hand. The
// id must be that of a list box.
void DietDlgTest::SelectAndNotify(int id, int row)
{
    static_cast<CListBox*>(dlg->GetDlgItem(id))->SetCurSel(row);
    Command(id, LBN_SELCHANGE);
}

CString DietDlgTest::TextOf(int id)
{
    return TextIn(*dlg, id);
}

std::string DietDlgTest::TipOf(int id)
{
    TOOLTIPTEXTA ttt;
    ttt.hdr.hwndFrom = TipsOf(*dlg).m_hWnd;
    ttt.hdr.idFrom = static_cast<UINT_PTR>(id);
    ttt.hdr.code = TTN_NEEDTEXTA;
    dlg->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ttt));
    // The text is copied into the result here, because ttt, with any text held inside it, ends
    // with this function.
    return ttt.lpszText ? ttt.lpszText : "";
}

CString DietDlgTest::TextIn(CDialog& window, int id)
{
    CString text;
    window.GetDlgItem(id)->GetWindowText(text);
    return text;
}

void DietDlgTest::Activate(CDialog& window)
{
    QWidget* widget = WidgetOf(&window);
    widget->activateWindow();
    QApplication::setActiveWindow(widget);
    ProcessEvents();
}

CWnd& ItemOf(CDialog& main, int id)
{
    return Control<CWnd>(main, id);
}

CListCtrl& DayList(CDialog& main)
{
    return Control<CListCtrl>(main, IDC_DAY_LIST);
}

CTipListBox& FoodList(CDialog& main)
{
    return Control<CTipListBox>(main, IDC_FOOD_LIST);
}

CListBox& CategoryList(CDialog& main)
{
    return Control<CListBox>(main, IDC_CATEGORY_LIST);
}

CEdit& EditOf(CDialog& main, int id)
{
    return Control<CEdit>(main, id);
}

CDateTimeCtrl& DatePicker(CDialog& main)
{
    return Control<CDateTimeCtrl>(main, IDC_DATE_PICKER);
}

CTipWindow& TipsOf(CDialog& main)
{
    return Main(main).Tips();
}

const CFoodTable& FoodTableOf(CDialog& main)
{
    return Main(main).FoodTable();
}

const CShownDay& ShownDayOf(CDialog& main)
{
    return Main(main).Day();
}

std::vector<std::pair<std::string, std::string>> RowsOf(CDialog& main)
{
    std::vector<std::pair<std::string, std::string>> rows;
    const CShownDay& day = ShownDayOf(main);
    for (int i = 0; i < day.Count(); ++i) {
        CString points;
        points.Format("%.2f", day.Row(i).points);
        rows.emplace_back(day.Row(i).description.Str(), points.Str());
    }
    return rows;
}

CString DayKeyOf(CDialog& main)
{
    return Main(main).DayKey();
}

const CTime& DateOf(CDialog& main)
{
    return Main(main).Date();
}

void GoToDay(CDialog& main, const CTime& day)
{
    Main(main).GoToDay(day);
}

int ChosenCategory(CDialog& main)
{
    return Main(main).ChosenCategory();
}

int ItemOfCategory(CDialog& main, int category)
{
    return Main(main).ItemOfCategory(category);
}

BOOL LoadCatalogue(CDialog& main)
{
    return Main(main).LoadCatalogue();
}

COwnFoodOutcome AddOwnFood(CDialog& main, int category, const CString& description, const CString& points)
{
    return Main(main).AddOwnFood(category, description, points);
}

COwnFoodOutcome AddQuickEntry(CDialog& main, const CString& description, const CString& points)
{
    return Main(main).AddQuickEntry(description, points);
}

CPortion SelectedPortion(CDialog& main)
{
    return Main(main).SelectedPortion();
}

void SetSelectedAmount(CDialog& main, int quarters)
{
    Main(main).SetSelectedAmount(quarters);
}

void FollowWeights(CDialog& main)
{
    Main(main).FollowWeights();
}

void OfferConflictCopies(CDialog& main)
{
    Main(main).OfferConflictCopies();
}

bool UnsavedRowsLost(CDialog& main)
{
    return Main(main).UnsavedRowsLost();
}

CString LogPathOf(CDialog& main)
{
    return Main(main).LogPath();
}

CString CataloguePathOf(CDialog& main)
{
    return Main(main).CataloguePath();
}

CString WeightPathOf(CDialog& main)
{
    return Main(main).WeightPath();
}

CDialog* TheMainDialog()
{
    return g_pMainDlg;
}

void PrepareAnotherMainWindow()
{
    // This window is never created on screen and goes at the end of the function; `dlg` is not
    // touched.
    CDietDlg other;
    TestApp().PrepareMainWindow(other);
}

CString FoodTipOf(CDialog& main, int row)
{
    const auto callback = FoodList(main).GetTipCallback();
    return callback ? callback(row) : CString();
}

QPoint EmptySpotOfTheFace(const CDialog& dlg)
{
    // Dialog units, which MapDialogRect scales by the font: with base units of 8 by 16 pixels, 160
    // becomes 160 * 8 / 4 = 320 and 287 becomes 287 * 16 / 8 = 574. Only the corner is used, so
    // the other two stay 0.
    RECT spot{160, 287, 0, 0};
    dlg.MapDialogRect(&spot);
    return {spot.left, spot.top};
}
