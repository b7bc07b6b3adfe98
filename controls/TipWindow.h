// The tip window that explains the controls of one parent window.
#pragma once

#include "toolkit/Collections.h"
#include "toolkit/Wnd.h"

class CTipTool : public CObject {
public:
    HWND hwnd = nullptr;
    UINT uId = 0;
    CString strText;
};

class CTipWindow : public CWnd {
public:
    CTipWindow() = default;
    ~CTipWindow() override;

    BOOL Create(CWnd* parentWnd);
    BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rectTool = nullptr, UINT idTool = 0);
    BOOL AddTool(CWnd* wnd, UINT idText, LPCRECT rectTool = nullptr, UINT idTool = 0);
    // Watches every message the parent is about to handle; never consumes one.
    void RelayEvent(MSG* msg);

    int GetToolCount() const { return m_tools.GetSize(); }
    const CTipTool* GetTool(int i) const { return static_cast<const CTipTool*>(m_tools.GetAt(i)); }

    BOOL m_bActive = TRUE;

private:
    CWnd* m_pParentWnd = nullptr;
    CObArray m_tools;
};
