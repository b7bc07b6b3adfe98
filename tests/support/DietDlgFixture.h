// Starts the main dialog in a temporary program folder, with recording seams, for tests that
// drive it through messages and real input.
#pragma once

#include "Support.h"
#include "app/DietApp.h"
#include "planner/DietDlg.h"

#include <QPoint>

#include <memory>

class DietDlgTest : public testing::Test {
protected:
    // Puts files in the program folder before Start.
    void WriteFile(const std::string& name, const std::string& bytes) { dir.Write(name, bytes); }
    // Creates and initialises the dialog (as DoModal does, without the modal loop).
    CDietDlg& Start();
    // Puts the food database and the log in the program folder, starts the dialog and shows it.
    CDietDlg& StartWith(const std::string& catalogue, const std::string& log = "");
    void TearDown() override;

    // Sends a control's notification to the dialog as the control would.
    void Command(int id, UINT code);
    // Selects a list box row by program and notifies as a user's selection would.
    void SelectAndNotify(int id, int row);
    CString TextOf(int id);

    TempDir dir;
    // The user's data home while the dialog starts: a program folder without data files sends
    // the data there, never to the home folder of whoever runs the tests.
    TempDir dataHome;
    // The program file; in dir unless a test installs it elsewhere.
    std::string programPath;
    SeamRecorder seams;
    std::unique_ptr<CDietDlg> dlg;
};

// The ways a user ends the program: Escape, the Exit button, the close box, the system menu's
// Close.
struct Ending {
    const char* name;
    void (*run)(SeamRecorder& seams, CDietDlg& dlg);
};
extern const Ending kEndings[4];

// A point of the main window's face where no control lies (in the report's frame, between the
// average and the date), in the window's pixels at its font.
QPoint EmptySpotOfTheFace(const CDialog& dlg);

// The application object every dialog test runs under.
CDietApp& TestApp();
