// The application object: it chooses the data folder, runs the main window and opens the other
// windows when the main window asks (ID_APP_ABOUT, ID_VIEW_OVERVIEW, ID_OWN_FOOD, ID_VIEW_WEIGHT,
// ID_PORTION, ID_QUICK_ENTRY, ID_VIEW_BUDGET, ID_VIEW_REPORT, ID_MEAL_FROM_ROWS, ID_MEAL_NEW,
// ID_MEAL_EDIT).
#pragma once

#include "DataFolder.h"

#include "daylog/MealFile.h"

#include "toolkit/Dialog.h"

#include <vector>

class CDietDlg;

class CDietApp : public CWinApp {
public:
    CDietApp();
    ~CDietApp() override = default;
    BOOL InitInstance() override;
    // 1 when the day's rows could be kept nowhere as the session ended.
    int ExitInstance() override { return m_exitStatus; }
    // --export-csv FILE: the whole day log as CSV, without a window; --merge FILE: another
    // day log merged into the data folder's, without a window; --report FROM TO FILE.pdf: the
    // report of a period as a PDF, without a window (its pages drawn where no display is).
    int RunWithoutWindow() override;
    const CMessageTable& GetMessageMap() const override;

    // Chooses the data folder (telling the user of a problem with it) and gives the main window
    // its files, before the window is created; the settings file is the data folder's.
    void PrepareMainWindow(CDietDlg& dlg);
    // The settings file is changed under the data folder's lock, read again once it is held, so
    // that a value another copy of the program wrote meanwhile is kept.
    BOOL WriteProfileFile(const CString& path, const ProfileChangeCallback& change) override;

    void OnAppAbout();
    void OnOverview();
    void OnOwnFood();
    void OnWeight();
    void OnBudget();
    // "Rapport": the report of a period, as a PDF or on the printer.
    void OnReport();
    void OnPortion();
    // The own-food window, for a row of the shown day only ("Alleen op deze dag").
    void OnQuickEntry();
    // The meal window ("Maaltijd"): the day list's selected rows as a new meal, an empty one, or
    // the chosen meal to change.
    void OnMealFromRows();
    void OnNewMeal();
    void OnEditMeal();

private:
    CDietDlg* MainWindow() const;
    void OpenOwnFood(bool dayOnly);
    void OpenMeal(const CMeal& meal, const CString& replacing, bool fromFoodList);
    int RunMerge(const CString& copy);
    int RunExport(const CString& target);
    // --report FROM TO FILE.pdf [--rows]: the values of --report.
    int RunReport(const std::vector<CString>& values);

    CDataFolder m_dataFolder;
    int m_exitStatus = 0;
};
