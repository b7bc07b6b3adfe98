// Test support: seams that record instead of showing or opening, temporary folders, and
// access to the Qt widget behind a window for real input.
#pragma once

#include "toolkit/Dialog.h"
#include "toolkit/core/Seams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// Rectangles and points as a failed expectation shows them.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << "," << p.y << ")";
}

struct RecordedBox {
    std::string text;
    std::string caption;
    UINT type;
    // A task dialog's own buttons, as given ("&" and all), and its default button's id; a
    // message box has none.
    std::vector<std::string> buttons = {};
    int defaultButton = 0;
};

struct RecordedFileDialog {
    bool save;
    std::string title;
    std::string proposedName;
    std::string filter;
};

struct RecordedPrintDialog {
    std::string title;
    int firstPage, lastPage;
};

// Installs recording seams for its lifetime. A message box or task dialog is recorded and
// answered with the next scripted answer (a button's id), or else with its default button, as
// Return would;
// a popup menu is recorded and answered with the next scripted choice (0 when none is left);
// a modal dialog is recorded and ended with IDOK unless onModal says otherwise; a file dialog
// is recorded and answered with the next scripted path (cancelled when none is left); so is a
// print dialog, with the next scripted choice (a file the pages are printed into as a PDF).
//
// Message boxes the test did not expect fail it: a test says which boxes it expected by taking
// them (TakeBoxes) and checking what it took, and every box still in `boxes` when the recorder
// ends is reported as a failure with its text. A box shown while no recorder is installed fails
// the test too (see RunAllTests).
class SeamRecorder {
public:
    SeamRecorder();
    ~SeamRecorder();
    SeamRecorder(const SeamRecorder&) = delete;
    SeamRecorder& operator=(const SeamRecorder&) = delete;

    // The boxes shown since the last take, in order; the test expected them.
    std::vector<RecordedBox> TakeBoxes();
    std::vector<std::string> TakeBoxTexts();

    std::vector<RecordedBox> boxes; // shown and not yet taken
    std::deque<int> boxAnswers;
    // Runs while a box is shown, before it is answered: what happens meanwhile (a signal).
    std::function<void(const RecordedBox&)> onBox;
    std::vector<std::string> opened;
    bool desktopOpens = true; // whether the desktop has a program for what is opened
    std::vector<UINT> beeps;
    std::vector<std::string> announced;          // what a screen reader was given to say (AfxAnnounce)
    std::vector<std::vector<std::string>> menus; // the items of each menu shown
    std::vector<std::vector<bool>> menuEnabled;  // and whether each could be chosen
    std::deque<UINT> menuChoices;
    std::vector<int> modalDialogs; // how many controls each modal dialog had, by order shown
    std::function<void(CDialog&)> onModal;
    std::vector<RecordedFileDialog> fileDialogs;
    std::deque<std::string> fileChoices;
    std::vector<RecordedPrintDialog> printDialogs;
    std::deque<AfxSeams::PrintChoice> printChoices;
    std::int64_t now = 1021197600; // 12 May 2002 12:00 UTC
    std::string programPath = "/nonexistent/minvaro";
};

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// The Qt widget of a window, for driving it with real input events.
QWidget* WidgetOf(const CWnd* wnd);
// Top-level windows that are still shown.
int VisibleTopLevelWindows();
// Gives a control the keyboard focus, its window activated first, as a user's click would.
void Focus(CWnd& wnd);
// Lets queued events run.
void ProcessEvents();

// The layer's own task dialog on the (offscreen) screen, which RunAllTests keeps from the tests
// that do not ask for it by this name.
int ShowTaskDialogOnScreen(const TASKDIALOGCONFIG& config, const CString& caption);

// Runs every test with a QApplication on the offscreen platform and the given resources. A
// message box shown while no SeamRecorder is installed fails the test instead of waiting for a
// click.
int RunAllTests(int argc, char** argv, const CResourceSet& resources);

// Called before RunAllTests: the offscreen platform gets two monitors side by side, the primary
// one on the left and a smaller one to its right that starts lower and ends higher, so that
// anything kept on "the screen" has to find the right monitor's edges.
void UseTwoMonitors();
constexpr RECT kLeftMonitor{0, 0, 1280, 1024};
constexpr RECT kRightMonitor{1280, 200, 2304, 968};
