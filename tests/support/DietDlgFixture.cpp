#include "DietDlgFixture.h"

CDietApp& TestApp()
{
    static CDietApp app;
    return app;
}

CDietDlg& DietDlgTest::Start()
{
    seams.programPath = (dir / "minvaro").string();
    TestApp();
    dlg = std::make_unique<CDietDlg>();
    AfxGetApp()->m_pMainWnd = dlg.get();
    EXPECT_TRUE(dlg->Create());
    return *dlg;
}

void DietDlgTest::TearDown()
{
    if (dlg) {
        dlg->DestroyWindow();
        dlg.reset();
    }
    if (AfxGetApp())
        AfxGetApp()->m_pMainWnd = nullptr;
    ProcessEvents();
    EXPECT_EQ(VisibleTopLevelWindows(), 0) << "a window was left behind";
}

void DietDlgTest::Command(int id, UINT code)
{
    CWnd* item = dlg->GetDlgItem(id);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                     reinterpret_cast<LPARAM>(item ? item->m_hWnd : nullptr));
}

void DietDlgTest::SelectAndNotify(int id, int row)
{
    static_cast<CListBox*>(dlg->GetDlgItem(id))->SetCurSel(row);
    Command(id, LBN_SELCHANGE);
}

CString DietDlgTest::TextOf(int id)
{
    CString text;
    dlg->GetDlgItem(id)->GetWindowText(text);
    return text;
}
