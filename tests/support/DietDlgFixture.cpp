#include "DietDlgFixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>

#include <cstdlib>

const Ending kEndings[4] = {
    {"Escape",
     [](SeamRecorder&, CDietDlg& d) {
         Focus(d.m_categoryList);
         QTest::keyClick(WidgetOf(&d.m_categoryList), Qt::Key_Escape);
     }},
    {"the Exit button",
     [](SeamRecorder&, CDietDlg& d) { QTest::mouseClick(WidgetOf(d.GetDlgItem(IDCANCEL)), Qt::LeftButton); }},
    {"the close box",
     [](SeamRecorder&, CDietDlg& d) {
         QCloseEvent close;
         QCoreApplication::sendEvent(WidgetOf(&d), &close);
     }},
    {"the system menu's Close",
     [](SeamRecorder& seams, CDietDlg& d) {
         seams.menuChoices = {SC_CLOSE};
         d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.m_hWnd), -1);
     }},
};

CDietApp& TestApp()
{
    static CDietApp app;
    return app;
}

CDietDlg& DietDlgTest::Start()
{
    seams.programPath = programPath.empty() ? (dir / "minvaro").string() : programPath;
    ::setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
    dlg = std::make_unique<CDietDlg>();
    TestApp().PrepareMainWindow(*dlg);
    AfxGetApp()->m_pMainWnd = dlg.get();
    EXPECT_TRUE(dlg->Create());
    return *dlg;
}

CDietDlg& DietDlgTest::StartWith(const std::string& catalogue, const std::string& log)
{
    WriteFile("minvaroDB.txt", catalogue);
    WriteFile("minvaro.log", log);
    CDietDlg& d = Start();
    WidgetOf(&d)->show();
    return d;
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

QPoint EmptySpotOfTheFace(const CDialog& dlg)
{
    RECT spot{160, 287, 0, 0};
    dlg.MapDialogRect(&spot);
    return {spot.left, spot.top};
}
