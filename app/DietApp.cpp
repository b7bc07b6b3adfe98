#include "DietApp.h"

#include "DietDlg.h"

#include <memory>

CDietApp::CDietApp()
{
    m_pszDescription = "A points diet: the foods you eat each day, their points and kilocalories.";
    m_pszDesktopId = "org.example.minvaro";
    m_commandLineOptions = {
        {"data-dir", "DIR", "Keep the food database and the day log in DIR (made when missing)."},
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
    dlg->DoModal();
    m_pMainWnd = nullptr;
    // FALSE: the program ends when the dialog has.
    return FALSE;
}
