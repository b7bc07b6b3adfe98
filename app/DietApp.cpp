#include "DietApp.h"

#include "AboutBox.h"
#include "BudgetDlg.h"
#include "MealDlg.h"
#include "OverviewDlg.h"
#include "OwnFoodDlg.h"
#include "PortionDlg.h"
#include "ReportDlg.h"
#include "ReportFile.h"
#include "WeightDlg.h"
#include "planner/DateWords.h"

#include "daylog/AtomicFile.h"
#include "daylog/Export.h"
#include "daylog/LogMerge.h"
#include "daylog/Report.h"
#include "planner/DietDlg.h"
#include "planner/MergeTexts.h"
#include "planner/Messages.h"
#include "toolkit/core/Folders.h"
#include "toolkit/core/ProfileFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Made on first use: the application object may be made before this file's statics are.
const char* DataDirHelp()
{
    static const std::string text = std::string("Keep the data in DIR (made when missing): the food database ") +
                                    kDataCatalogueName + ", the day log " + kDataLogName + ", the weights " +
                                    kDataWeightsName + ", the settings " + kDataSettingsName +
                                    " and the meals' recipes " + kDataMealsName + ".";
    return text.c_str();
}

} // namespace

CDietApp::CDietApp()
{
    m_pszDescription = "A points diet: the foods you eat each day, their points and kilocalories, and your weight.";
    m_pszDesktopId = "org.example.minvaro";
    m_commandLineOptions = {
        {"data-dir", "DIR", DataDirHelp()},
        {"export-csv", "FILE", "Write the whole day log as CSV to FILE (- for standard output) and exit."},
        {"merge", "FILE",
         "Merge the day log FILE (a sync tool's conflict copy, another computer's log) into the day log, print "
         "what was added and exit."},
        {"report", "FROM TO FILE.pdf",
         "Write the report of the days FROM to TO (dates as 2027-01-31, both included) as a PDF to FILE.pdf and exit.",
         2},
        {"rows", nullptr, "With --report: every day's rows too, not only its total."},
    };
}

const CMessageTable& CDietApp::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CWinApp::GetMessageMap())
                                           .OnCommand(BN_CLICKED, ID_HELP, &CWinApp::OnHelp)
                                           .OnCommand(BN_CLICKED, ID_APP_ABOUT, &CDietApp::OnAppAbout)
                                           .OnCommand(BN_CLICKED, ID_VIEW_OVERVIEW, &CDietApp::OnOverview)
                                           .OnCommand(BN_CLICKED, ID_OWN_FOOD, &CDietApp::OnOwnFood)
                                           .OnCommand(BN_CLICKED, ID_VIEW_WEIGHT, &CDietApp::OnWeight)
                                           .OnCommand(BN_CLICKED, ID_VIEW_BUDGET, &CDietApp::OnBudget)
                                           .OnCommand(BN_CLICKED, ID_VIEW_REPORT, &CDietApp::OnReport)
                                           .OnCommand(BN_CLICKED, ID_PORTION, &CDietApp::OnPortion)
                                           .OnCommand(BN_CLICKED, ID_QUICK_ENTRY, &CDietApp::OnQuickEntry)
                                           .OnCommand(BN_CLICKED, ID_MEAL_FROM_ROWS, &CDietApp::OnMealFromRows)
                                           .OnCommand(BN_CLICKED, ID_MEAL_NEW, &CDietApp::OnNewMeal)
                                           .OnCommand(BN_CLICKED, ID_MEAL_EDIT, &CDietApp::OnEditMeal);
    return table;
}

void CDietApp::PrepareMainWindow(CDietDlg& dlg)
{
    CString chosen;
    GetOption("data-dir", chosen);
    m_dataFolder = DataChooseFolder(AfxGetModuleFileName(), chosen, AfxGetUserDataHome());
    m_helpFilePath = m_dataFolder.helpFile;
    dlg.SetFiles(DataCataloguePath(m_dataFolder.catalogueDir), DataLogPath(m_dataFolder.logDir),
                 DataWeightPath(m_dataFolder.logDir));
    dlg.SetMealsPath(DataMealsPath(m_dataFolder.logDir));
    std::free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = ::strdup(DataSettingsPath(m_dataFolder.logDir).GetString());
    if (!m_dataFolder.problem.IsEmpty())
        AfxMessageBox(m_dataFolder.problem, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDietApp::WriteProfileFile(const CString& path, const ProfileChangeCallback& change)
{
    if (m_dataFolder.logDir.IsEmpty()) // no data folder chosen yet: nothing to share it with
        return CWinApp::WriteProfileFile(path, change);
    // The lock a day's save and an own food take, held from the read to the replacement.
    const CFileResult result = FileChangeUnderLock(
        path, DataLogPath(m_dataFolder.logDir), [&](std::string& bytes) { return AfxReadProfileFile(path, bytes); },
        [&](const std::string& old) { return std::optional<std::string>(change(old)); });
    return result.Failed() ? FALSE : TRUE;
}

CDietDlg* CDietApp::MainWindow() const
{
    return static_cast<CDietDlg*>(m_pMainWnd);
}

void CDietApp::OnAppAbout()
{
    CAboutBox about(m_dataFolder.logDir, MainWindow());
    about.DoModal();
}

void CDietApp::OnOverview()
{
    CDietDlg* dlg = MainWindow();
    if (!dlg)
        return;
    COverviewDlg overview(dlg->LogPath(), dlg->WeightPath(), DataFiles(m_dataFolder), dlg->BudgetHistory(), dlg);
    if (overview.DoModal() == IDOK && overview.HasChosenDay())
        dlg->GoToDay(overview.ChosenDay()); // saves the day left, as any change of day does
}

void CDietApp::OnOwnFood()
{
    CDietDlg* dlg = MainWindow();
    const int category = dlg ? dlg->ChosenCategory() : -1;
    if (category < 0)
        return;
    OpenOwnFood(false);
}

void CDietApp::OnQuickEntry()
{
    OpenOwnFood(true);
}

void CDietApp::OpenOwnFood(bool dayOnly)
{
    CDietDlg* dlg = MainWindow();
    if (!dlg)
        return;
    // The category of the file: "Vaak gegeten" is none, so only the shown day can take the row.
    const int category = dlg->ChosenCategory();
    const bool hasCategory = category >= 0 && category < dlg->FoodTable().CategoryCount();
    COwnFoodDlg::AddFunction toDatabase;
    if (hasCategory)
        toDatabase = [dlg, category](const CString& description, const CString& points) {
            return dlg->AddOwnFood(category, description, points);
        };
    COwnFoodDlg dialog(
        hasCategory ? dlg->FoodTable().Category(category) : CString(), toDatabase, DateInWords(dlg->Date()),
        [dlg](const CString& description, const CString& points) { return dlg->AddQuickEntry(description, points); },
        dayOnly, dlg);
    if (dialog.DoModal() == IDOK) {
        if (CWnd* list = dlg->GetDlgItem(dialog.DayOnly() ? IDC_DAY_LIST : IDC_FOOD_LIST))
            list->SetFocus();
    }
}

void CDietApp::OnMealFromRows()
{
    if (CDietDlg* dlg = MainWindow())
        OpenMeal(dlg->MealOfSelectedRows(), CString(), false);
}

void CDietApp::OnNewMeal()
{
    OpenMeal(CMeal{}, CString(), true);
}

void CDietApp::OnEditMeal()
{
    CDietDlg* dlg = MainWindow();
    const std::optional<CMeal> meal = dlg ? dlg->ChosenMeal() : std::nullopt;
    if (meal)
        OpenMeal(*meal, meal->name, true);
}

void CDietApp::OpenMeal(const CMeal& meal, const CString& replacing, bool fromFoodList)
{
    CDietDlg* dlg = MainWindow();
    if (!dlg)
        return;
    CMealDlg window(
        meal, [dlg](const CString& text) { return dlg->FindFoods(text); },
        [dlg, replacing](const CMeal& saved) { return dlg->SaveMeal(saved, replacing); }, dlg);
    const bool saved = window.DoModal() == IDOK;
    // From the food list the meal is shown there, chosen; from the day list the rows stay in view.
    if (saved && fromFoodList)
        dlg->ShowMeal(window.Saved().name);
    if (CWnd* list = dlg->GetDlgItem(fromFoodList ? IDC_FOOD_LIST : IDC_DAY_LIST))
        list->SetFocus();
}

void CDietApp::OnPortion()
{
    CDietDlg* dlg = MainWindow();
    if (!dlg)
        return;
    const CPortion selected = dlg->SelectedPortion();
    if (selected.quarters == 0)
        return;
    CPortionDlg dialog(selected.food, selected.quarters, dlg);
    if (dialog.DoModal() == IDOK)
        dlg->SetSelectedAmount(dialog.Quarters());
    if (CWnd* list = dlg->GetDlgItem(IDC_DAY_LIST))
        list->SetFocus();
}

void CDietApp::OnWeight()
{
    CDietDlg* dlg = MainWindow();
    if (!dlg)
        return;
    CWeightDlg weight(dlg->WeightPath(), dlg->LogPath(), dlg->Date(), dlg);
    weight.DoModal();
    if (weight.Changed())
        dlg->FollowWeights();
}

void CDietApp::OnBudget()
{
    CDietDlg* dlg = MainWindow();
    if (!dlg)
        return;
    CBudgetDlg budget(dlg->LogPath(), dlg->WeightPath(), dlg->Date(), dlg);
    budget.DoModal();
    if (budget.Changed())
        dlg->FollowBudget();
}

void CDietApp::OnReport()
{
    CDietDlg* dlg = MainWindow();
    if (!dlg)
        return;
    // The period the overview would open with; the report reads the files as they are.
    CReportDlg report({dlg->LogPath(), dlg->WeightPath(), m_pszProfileName ? CString(m_pszProfileName) : CString()},
                      DataFiles(m_dataFolder), std::nullopt, dlg);
    report.DoModal();
}

BOOL CDietApp::InitInstance()
{
    // The dialog holds the whole catalogue in fixed tables, which would crowd the stack.
    auto dlg = std::make_unique<CDietDlg>();
    PrepareMainWindow(*dlg);
    m_pMainWnd = dlg.get();
    // The program ends with this dialog, its day saved and its files closed by then: what is
    // left of it is memory and windows, for the system to take back.
    dlg->LeaveWindowsAtEnd();
    dlg->DoModal();
    m_exitStatus = dlg->UnsavedRowsLost() ? 1 : 0;
    m_pMainWnd = nullptr;
    (void)dlg.release();
    // FALSE: the program ends when the dialog has.
    return FALSE;
}

int CDietApp::RunMerge(const CString& copy)
{
    CString chosen;
    GetOption("data-dir", chosen);
    // The folder the window would use, made where missing: an old computer's log may be merged
    // into a fresh one. A folder that cannot be made or written shows in the merge's own error.
    const CDataFolder folder = DataChooseFolder(AfxGetModuleFileName(), chosen, AfxGetUserDataHome());
    const CString log = DataLogPath(folder.logDir);
    const auto fail = [this](const std::string& message) {
        std::fprintf(stderr, "%s: %s\n", GetTitle().GetString(), message.c_str());
        return 1;
    };
    if (LogIsSameFile(copy, log))
        return fail(MergeCommandLineSelfText(copy));
    CLogMerge merge;
    if (const CFileResult result = LogMergeFile(log, copy, merge); result.Failed())
        return fail(MergeCommandLineError(log, copy, result));
    for (const std::string& line : MergeCommandLineLines(log, copy, merge))
        std::printf("%s\n", line.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int CDietApp::RunExport(const CString& target)
{
    CString chosen;
    GetOption("data-dir", chosen);
    // The day log the program itself would use with the same options; only looked for, as an
    // export changes nothing in the data folder.
    const CDataFolder folder =
        DataChooseFolder(AfxGetModuleFileName(), chosen, AfxGetUserDataHome(), DataFolderUse::LookOnly);
    const CString log = DataLogPath(folder.logDir);
    bool missing = false;
    const CFileResult result = ExportCsv(log, target, stdout, DataFiles(folder), &missing);
    // Exported all the same, as an empty log; but a mistyped folder should not pass unnoticed.
    const std::string message = result.Failed() ? ExportCommandLineText(log, target, result)
                                : missing       ? ExportNoLogText(log)
                                                : std::string();
    if (!message.empty())
        std::fprintf(stderr, "%s: %s\n", GetTitle().GetString(), message.c_str());
    return result.Failed() ? 1 : 0;
}

int CDietApp::RunReport(const std::vector<CString>& values)
{
    const auto fail = [this](int status, const std::string& message) {
        std::fprintf(stderr, "%s: %s\n", GetTitle().GetString(), message.c_str());
        return status;
    };
    int first = 0, last = 0;
    if (values.size() != 3 || !ReportParseDate(values[0].View(), first) || !ReportParseDate(values[1].View(), last))
        return fail(2, "--report FROM TO FILE.pdf: FROM and TO are dates such as 2027-01-31");
    if (last < first)
        return fail(2,
                    "--report FROM TO FILE.pdf: TO (" + values[1].Str() + ") is before FROM (" + values[0].Str() + ")");
    const CString& target = values[2];
    CString chosen;
    GetOption("data-dir", chosen);
    // As the export: only looked for, nothing made or copied.
    const CDataFolder folder =
        DataChooseFolder(AfxGetModuleFileName(), chosen, AfxGetUserDataHome(), DataFolderUse::LookOnly);
    const CReportSources sources{DataLogPath(folder.logDir), DataWeightPath(folder.logDir),
                                 DataSettingsPath(folder.logDir)};
    const CTime now = CTime::GetCurrentTime();
    CReport report;
    CString rows;
    CFileResult result = ReportRead(sources, first, last, GetOption("rows", rows) != FALSE,
                                    OverviewDayNumber(now.GetYear(), now.GetMonth(), now.GetDay()), report);
    if (!result.Failed()) {
        // The pages are drawn by the same code as on the screen, on a platform that needs no display.
        if (!AfxStartPlatformWithoutWindow())
            return fail(1, "cannot start the drawing of the pages");
        result = ReportSavePdf(target, report, DataFiles(folder));
    }
    if (result.Failed())
        return fail(1, ReportCommandLineText(sources.logPath, target, result));
    struct stat info {};
    if (::stat(sources.logPath.GetString(), &info) != 0)
        fail(0, "there is no day log in " + FileDirectoryOf(sources.logPath.Str()) + "/; the report holds no days");
    return 0;
}

int CDietApp::RunWithoutWindow()
{
    CString target, rows;
    std::vector<CString> report;
    const bool exporting = GetOption("export-csv", target);
    const bool reporting = GetOptionValues("report", report);
    if (GetOption("rows", rows) && !reporting) {
        std::fprintf(stderr, "%s: --rows goes with --report\n", GetTitle().GetString());
        return 2;
    }
    if (CString copy; GetOption("merge", copy)) {
        // With --export-csv or --report too, they show the merged log.
        if (const int merged = RunMerge(copy); merged != 0 || (!exporting && !reporting))
            return merged;
    }
    if (exporting) {
        if (const int exported = RunExport(target); exported != 0 || !reporting)
            return exported;
    }
    return reporting ? RunReport(report) : -1;
}
