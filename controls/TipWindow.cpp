#include "TipWindow.h"

#include "toolkit/Resources.h"

CTipWindow::~CTipWindow()
{
    for (int i = 0; i < m_tools.GetSize(); ++i)
        delete m_tools.GetAt(i);
}

BOOL CTipWindow::Create(CWnd* parentWnd)
{
    m_pParentWnd = parentWnd;
    return TRUE;
}

BOOL CTipWindow::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT, UINT idTool)
{
    if (!wnd)
        return FALSE;
    auto* tool = new CTipTool;
    tool->hwnd = wnd->m_hWnd;
    tool->uId = idTool;
    tool->strText = text;
    m_tools.Add(tool);
    return TRUE;
}

BOOL CTipWindow::AddTool(CWnd* wnd, UINT idText, LPCRECT rectTool, UINT idTool)
{
    CString text;
    AfxLoadString(idText, text);
    return AddTool(wnd, text, rectTool, idTool);
}

void CTipWindow::RelayEvent(MSG*) {}
