// The program's main window for the benchmarks that drive it. This is the one file of them that
// knows the window's class, so that a change of the window's header rebuilds it alone.
#pragma once

#include "catalogue/CatalogueFile.h"
#include "toolkit/Dialog.h"

#include <memory>

class CDietApp;
class CFoodTable;
class CShownDay;

// A main window, not yet made (Create).
std::unique_ptr<CDialog> MakeMainWindow();
// Its data folder and files chosen by the application, as at a start of the program.
void PrepareMainWindow(CDietApp& app, CDialog& main);
// Or the files given, as --data-dir would.
void SetMainWindowFiles(CDialog& main, const CString& catalogue, const CString& log, const CString& weights);
// The window's own load of its food database.
BOOL LoadMainWindowCatalogue(CDialog& main);
const CFoodTable& FoodTableOf(CDialog& main);
const CShownDay& DayOf(CDialog& main);
