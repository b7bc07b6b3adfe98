#include "DietApp.h"

#include "DataFolder.h"
#include "DietDlg.h"
#include "daylog/Export.h"
#include "toolkit/core/Folders.h"

#include <cstdio>
#include <memory>

CDietApp::CDietApp()
{
    m_pszDescription = "A points diet: the foods you eat each day, their points and kilocalories.";
    m_pszDesktopId = "org.example.minvaro";
    m_commandLineOptions = {
        {"data-dir", "DIR", "Keep the food database and the day log in DIR (made when missing)."},
        {"export-csv", "FILE", "Write the whole day log as CSV to FILE (- for standard output) and exit."},
    };
}

const CMessageTable& CDietApp::GetMessageMap() const
{
    static const CMessageTable table =
        CMessageTable::Of(CWinApp::GetMessageMap()).OnCommand(BN_CLICKED, ID_HELP, &CWinApp::OnHelp);
    return table;
}

BOOL CDietApp::InitInstance()
{
    // The dialog holds the whole catalogue in fixed tables, which would crowd the stack.
    auto dlg = std::make_unique<CDietDlg>();
    m_pMainWnd = dlg.get();
    // The program ends with this dialog, its day saved and its files closed by then: what is
    // left of it is memory and windows, for the system to take back.
    dlg->LeaveWindowsAtEnd();
    dlg->DoModal();
    m_exitStatus = dlg->m_unsavedRowsLost ? 1 : 0;
    m_pMainWnd = nullptr;
    (void)dlg.release();
    // FALSE: the program ends when the dialog has.
    return FALSE;
}

int CDietApp::RunWithoutWindow()
{
    CString target;
    if (!GetOption("export-csv", target))
        return -1;
    CString chosen;
    GetOption("data-dir", chosen);
    // The day log the program itself would use with the same options; only looked for, as an
    // export changes nothing in the data folder.
    const DataFolder folder =
        ChooseDataFolder(AfxGetModuleFileName(), chosen, AfxGetUserDataHome(), DataFolderUse::LookOnly);
    std::string message;
    const int status = LogExportCsv(DataLogPath(folder.logDir), target, stdout, message, DataFiles(folder));
    if (!message.empty())
        std::fprintf(stderr, "%s: %s\n", GetTitle().GetString(), message.c_str());
    return status;
}
