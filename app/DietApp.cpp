#include "DietApp.h"

#include "DietDlg.h"

#include <memory>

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
