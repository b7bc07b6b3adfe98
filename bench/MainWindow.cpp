/*
 * Hands out a CDietDlg as a plain CDialog, and casts it back in the other functions to pass their
 * calls on.
 */
#include "MainWindow.h"

#include "app/DietApp.h"
#include "planner/DietDlg.h"

namespace {

// The cast is not checked at run time: main must be a CDietDlg, such as MakeMainWindow returns, or
// the behaviour is undefined.
CDietDlg& Main(CDialog& main)
{
    return static_cast<CDietDlg&>(main);
}

} // namespace

std::unique_ptr<CDialog> MakeMainWindow()
{
    return std::make_unique<CDietDlg>();
}

void PrepareMainWindow(CDietApp& app, CDialog& main)
{
    app.PrepareMainWindow(Main(main));
}

void SetMainWindowFiles(CDialog& main, const CString& catalogue, const CString& log, const CString& weights)
{
    Main(main).SetFiles(catalogue, log, weights);
}

BOOL LoadMainWindowCatalogue(CDialog& main)
{
    return Main(main).LoadCatalogue();
}

const CFoodTable& FoodTableOf(CDialog& main)
{
    return Main(main).FoodTable();
}

const CShownDay& DayOf(CDialog& main)
{
    return Main(main).Day();
}
