#include "AboutBox.h"

#include "DietDlg.h"
#include "toolkit/core/Path.h"

BOOL CAboutBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (g_pMainDlg) {
        const CPathParts log = AfxSplitPath(g_pMainDlg->m_logPath);
        SetDlgItemText(IDC_DATA_FOLDER, "Gegevens in: " + log.drive + log.dir);
    }
    return TRUE;
}
