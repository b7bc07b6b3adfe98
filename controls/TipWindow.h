// The tip window that explains the controls of one parent window.
//
// The parent registers each control once as a tool, with its text or the number of a string,
// and from then on hands every message it is about to dispatch to RelayEvent. When the mouse
// has rested on a tool for half a second, a topmost popup opens 20 pixels below the pointer with
// the tool's text. It goes when the pointer moves to another tool or leaves the tool, five
// seconds after it opened, or at a key press or any click but a left click on the popup itself;
// while the pointer is on the popup it stays.
//
// A carriage return splits a text into two parts: the popup shows the first with a black
// triangle pointing right, and a click on it swaps to the second (triangle pointing left) and
// back. Lines are separated by line feeds.
#pragma once

#include "toolkit/CommCtrl.h"
#include "toolkit/Gdi.h"
#include "toolkit/Wnd.h"
#include "toolkit/core/Collections.h"

// Not a colour: the system's tooltip colour (background or text), looked up at every paint so
// that the tip follows the colour scheme of the moment.
constexpr COLORREF CLR_SYSTEM_TIP = 0xFF000000;

// One registered tool.
class CTipTool : public CObject {
public:
    ~CTipTool() override = default;

    HWND hwnd = nullptr; // the control
    UINT uId = 0;        // tells several tools of one control apart
    RECT rect;           // in the parent's client coordinates, fixed at registration
    int nTextSource = 0; // -1: asked from the parent each time it is needed; 0: strText
    CString strText;
    int nWidth = 0; // wrap width; 0: as wide as the widest line
    COLORREF crText = CLR_SYSTEM_TIP;
    COLORREF crBack = CLR_SYSTEM_TIP;
    LPARAM lParam = 0;
};

// A tool as HitTest describes it to its caller.
struct TIPTOOLINFO {
    UINT cbSize = 0; // set by the caller
    HWND hwnd = nullptr;
    UINT uId = 0;
    RECT rect;
    HINSTANCE hinst = nullptr;
    LPCTSTR lpszText = nullptr; // LPSTR_TEXTCALLBACK, or the tool's own text
    LPARAM lParam = 0;
    int nWidth = 0;
    COLORREF crText = 0;
    COLORREF crBack = 0;
};

class CTipWindow : public CWnd {
public:
    CTipWindow() = default;
    ~CTipWindow() override;

    // Makes the hidden popup, owned by the parent, in the system's status-bar font.
    BOOL Create(CWnd* pParentWnd);
    // Registers a control as a tool. lpszText may be LPSTR_TEXTCALLBACK; lpRectTool, in the
    // control's client coordinates, limits the tool to part of the control. FALSE for a null
    // control.
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool = nullptr, UINT nIDTool = 0);
    // The same with string nIDText of the string table (an empty text when there is none).
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT nIDTool = 0);
    // Watches a message the parent is about to dispatch; never consumes it.
    void RelayEvent(MSG* pMsg);

    int GetToolCount() const { return m_tools.GetSize(); }
    const CTipTool* GetTool(int i) const { return static_cast<const CTipTool*>(m_tools.GetAt(i)); }

    // Field nField (from 0) of strText cut at every chSep; empty when there are not that many.
    static CString GetField(const CString& strText, int nField, char chSep);
    // A tip as a screen reader reads it after the control's name: one sentence, as the tip's
    // lines are broken only to keep the tip narrow.
    static CString SpokenText(const CString& strText);

    // While FALSE no tip shows; the timers still run.
    BOOL m_bActive = TRUE;

protected:
    enum : UINT_PTR { kDelayTimer = 1, kPollTimer = 2 };

    // Where the popup goes for a tip of size *pSize (left and top 0) asked for at the screen
    // point pt (the pointer moved by m_ptOffset): returns its screen rectangle, kept in the work
    // area of the monitor the pointer is on.
    virtual CRect CalcTipPosition(CPoint pt, const CTipTool* pTool, LPCRECT pSize);
    // The popup's size for a text, as a rectangle with left and top 0.
    virtual CRect CalcTipRect(const CString& strText, int nWidth);

    // Points are in the parent's client coordinates unless said otherwise.
    BOOL HitTest(CWnd* pWnd, CPoint pt, TIPTOOLINFO* pInfo) const;
    CTipTool* ToolFromPoint(CPoint pt) const;
    CTipTool* FindTool(HWND hWnd, UINT uId) const;
    CWnd* ChildWindowFromPoint(CPoint pt) const;
    BOOL IsCursorInTool(const CTipTool* pTool) const;
    BOOL IsCursorOverTip() const;
    void ArmTool(CTipTool* pTool);
    void HideTip();
    // pt in screen coordinates.
    void ShowTip(CPoint pt, BOOL bSecondPart);

    // The text to show for a tool, with the part to show cut out of a two-part text.
    CString GetToolText(const CTipTool* pTool);
    static const LOGFONT* GetSystemTipFont();
    BOOL ApplyFont(const LOGFONT* plf, BOOL bRedraw);
    void DrawPartMarker(CDC& dc, const CRect& rectText) const;

    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    void OnSettingChange(UINT uFlags, const char* lpszSection);
    BOOL OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    const CMessageTable& GetMessageMap() const override;

    CWnd* m_pParentWnd = nullptr;
    CRect m_rectMargins{2, 2, 3, 3};
    int m_nDefaultWidth = 0;
    CPoint m_ptOffset{0, 20};
    CFont m_font;
    LOGFONT m_logFont;
    UINT m_nDrawFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX;
    BOOL m_bSystemFont = TRUE;
    CTipTool* m_pCurrentTool = nullptr; // waited for or shown, or the one last dismissed
    UINT m_nPollInterval = 500;
    UINT m_nMaxShowTime = 5000;
    UINT m_nElapsed = 0; // how long the tip has shown, counted in polls
    UINT m_nInitialDelay = 500;
    BOOL m_bDismissed = FALSE; // not shown again until a tool is armed anew
    BOOL m_bHasMore = FALSE;   // the text last prepared has two parts
    BOOL m_bSecondPart = FALSE;
    COLORREF m_crBack = CLR_SYSTEM_TIP;
    COLORREF m_crText = CLR_SYSTEM_TIP;
    HWND m_hWndPrevFocus = nullptr;
    CObArray m_tools; // owned, in order of registration
};
