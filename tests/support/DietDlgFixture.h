// Starts the main window in a temporary program folder, with recording seams, for tests that
// drive it through messages and real input. The tests see the window as the layer shows it (a
// dialog, its controls by their ids) and the models it shows (the food table, the shown day),
// not the window's own class: its header changes with every feature, and so stays out of them.
#pragma once

#include "Support.h"
#include "app/DietApp.h"
#include "catalogue/FoodTable.h"
#include "controls/TipListBox.h"
#include "daylog/Portion.h"
#include "daylog/ShownDay.h"
#include "planner/Commands.h"
#include "planner/OwnFoodOutcome.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <string>

class CDietDlg;
class CTipWindow;

class DietDlgTest : public testing::Test {
protected:
    ~DietDlgTest() override;
    // Puts files in the program folder before Start.
    void WriteFile(const std::string& name, const std::string& bytes) { dir.Write(name, bytes); }
    // Creates and initialises the main window (as DoModal does, without the modal loop).
    CDialog& Start();
    // Puts the food database and the log in the program folder, starts the window and shows it.
    CDialog& StartWith(const std::string& catalogue, const std::string& log = "");
    void TearDown() override;

    // Sends a control's notification to the window as the control would.
    void Command(int id, UINT code);
    // Selects a list box row by program and notifies as a user's selection would.
    void SelectAndNotify(int id, int row);
    CString TextOf(int id);
    // The tip of a control of the main window, asked of it as the tip window asks.
    std::string TipOf(int id);
    // The text of a control of another window.
    static CString TextIn(CDialog& window, int id);
    // The desktop activates a window that opens; the offscreen platform needs telling.
    static void Activate(CDialog& window);
    // Runs body on the window of class Window that open (a key, a click) opens, as it opens,
    // active, and closes it after unless body did; a failure unless such a window opened.
    template <class Window>
    void OnOpened(const std::function<void()>& open, const std::function<void(Window&)>& body)
    {
        bool opened = false;
        seams.onModal = [&](CDialog& dialog) {
            auto* window = dynamic_cast<Window*>(&dialog);
            ASSERT_NE(window, nullptr);
            opened = true;
            Activate(dialog);
            body(*window);
            if (!dialog.IsEnded())
                dialog.EndDialog(IDCANCEL);
        };
        open();
        seams.onModal = nullptr;
        EXPECT_TRUE(opened);
    }

    TempDir dir;
    // The user's data home while the window starts: a program folder without data files sends
    // the data there, never to the home folder of whoever runs the tests.
    TempDir dataHome;
    // The program file; in dir unless a test installs it elsewhere.
    std::string programPath;
    SeamRecorder seams;
    std::unique_ptr<CDialog> dlg;
};

// The main window's controls, found through the layer by their ids.
template <class T>
T& ControlOf(CDialog& main, int id)
{
    auto* control = dynamic_cast<T*>(main.GetDlgItem(id));
    if (!control)
        ADD_FAILURE() << "the main window has no control " << id << " of that kind";
    return *control;
}
CWnd& ItemOf(CDialog& main, int id);
CListCtrl& DayList(CDialog& main);
CTipListBox& FoodList(CDialog& main);
CListBox& CategoryList(CDialog& main);
CEdit& EditOf(CDialog& main, int id);
CDateTimeCtrl& DatePicker(CDialog& main);
CTipWindow& TipsOf(CDialog& main);

// The models the main window shows, and what the application object asks of it.
const CFoodTable& FoodTableOf(CDialog& main);
const CShownDay& ShownDayOf(CDialog& main);
// The day list's rows as the model holds them (description, points with two decimals).
std::vector<std::pair<std::string, std::string>> RowsOf(CDialog& main);
CString DayKeyOf(CDialog& main);
const CTime& DateOf(CDialog& main);
void GoToDay(CDialog& main, const CTime& day);
int ChosenCategory(CDialog& main);
int ItemOfCategory(CDialog& main, int category);
BOOL LoadCatalogue(CDialog& main);
COwnFoodOutcome AddOwnFood(CDialog& main, int category, const CString& description, const CString& points);
COwnFoodOutcome AddQuickEntry(CDialog& main, const CString& description, const CString& points);
CPortion SelectedPortion(CDialog& main);
void SetSelectedAmount(CDialog& main, int quarters);
void FollowWeights(CDialog& main);
void OfferConflictCopies(CDialog& main);
bool UnsavedRowsLost(CDialog& main);
CString LogPathOf(CDialog& main);
CString CataloguePathOf(CDialog& main);
CString WeightPathOf(CDialog& main);
// The item tip's text of the food list's row (as the tip window asks for it).
CString FoodTipOf(CDialog& main, int row);
// The one main window the item tips ask (the program's global pointer to it).
CDialog* TheMainDialog();
// Names the data folder's files for another main window, as the application does at start.
void PrepareAnotherMainWindow();

// The ways a user ends the program: Escape, the Exit button, the close box, the system menu's
// Close.
struct Ending {
    const char* name;
    void (*run)(SeamRecorder& seams, CDialog& dlg);
};
extern const Ending kEndings[4];

// A point of the main window's face where no control lies (in the report's frame, between the
// average and the date), in the window's pixels at its font.
QPoint EmptySpotOfTheFace(const CDialog& dlg);

// The application object every dialog test runs under.
CDietApp& TestApp();
