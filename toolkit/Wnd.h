// Windows and the one message path every message takes:
//   input → message (MSG) → pre-translation walk (PreTranslateMessage from the target window up
//   to its top-level window) → WindowProc → message table (derived class first, then base) →
//   handler, or else the default processing (DefWindowProc: the control's own behaviour).
// SendMessage runs the same path synchronously, without the pre-translation walk, as on the
// platform. A handler asks for the default processing explicitly with Default().
#pragma once

#include "core/CString.h"
#include "core/MessageTable.h"
#include "core/Seams.h"
#include "core/Types.h"

class CMenu;
class CFont;
class CDC;

// Window positioning flags.
enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
    SWP_NOCOPYBITS = 0x0100,
    SWP_NOOWNERZORDER = 0x0200,
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys the window this object still owns.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to a window; for a window without one, a stand-in owned by the window.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    // Attaches this object to an existing window, which from then on takes its messages
    // through this object's message table.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow() {}
    virtual BOOL DestroyWindow();

    // Creates a window of the program's own: a popup (WS_POPUP) is a top-level window owned by
    // the parent, never taking the focus or activation; anything else is a child of it.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Queued: delivered from the event loop, through the pre-translation walk.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled now.
    LRESULT Default();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A notification offered back to the control that sent it, before its parent sees it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Commands a window does not handle go on to the application object.
    virtual BOOL OnCmdMsg(UINT id, UINT code);

    // Geometry, in pixels.
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(POINT* pt) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(POINT* pt) const;
    void ScreenToClient(LPRECT rect) const;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);

    // Hierarchy.
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* GetTopLevelParent() const;

    // State.
    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, LPCTSTR text);
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    // showCmd is SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED or SW_SHOWNORMAL; rcNormalPosition is the
    // window's client area as it is when neither maximised nor minimised, in screen pixels (a
    // Linux window's frame is the window manager's). Setting a placement gives the window that
    // size (never beyond the screen's work area nor below its smallest size) and that show
    // state; its place is left to the window manager, which chooses it on Wayland anyway.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    HICON SetIcon(HICON icon, BOOL bigIcon);
    HICON GetIcon(BOOL bigIcon) const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // The system menu of a top-level window, or null if it has none.
    CMenu* GetSystemMenu(BOOL revert) const;

    // What a screen reader is told of the window besides its text. A name set here stays, whatever
    // text the window shows later; without one the window's text names it. The description is
    // read after the name; a label names the static that labels this window on the screen.
    void SetAccessibleName(LPCTSTR name);
    void SetAccessibleDescription(LPCTSTR text);
    void SetAccessibleLabel(CWnd* label);
    // A static that acts on a click is offered as a link, whose press action is a click.
    void SetAccessibleLink();
    // A static whose text follows the content of another control (a total, of a list's rows):
    // a screen reader is told that this control controls it, and then does not read it out with
    // the window's name as a plain label (the program announces its changes; see AfxAnnounce).
    void SetAccessibleController(CWnd* controller);

    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // A message box captioned with the application title unless a caption is given.
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK) const;

    const CMessageTable& GetMessageMap() const override;

private:
    friend struct AfxWindowAccess;
};

// The window at a screen point as the platform finds it: static, disabled and hidden controls
// are passed through to their parent.
CWnd* WindowFromPoint(POINT pt);
enum : UINT { CWP_ALL = 0x0, CWP_SKIPINVISIBLE = 0x1, CWP_SKIPDISABLED = 0x2, CWP_SKIPTRANSPARENT = 0x4 };
// The child of parent at a point in parent's client coordinates, or parent itself when no child
// is there, or null outside parent.
CWnd* ChildWindowFromPointEx(const CWnd* parent, POINT pt, UINT flags);

// Hover and leave notices: WM_MOUSEHOVER once the mouse has rested (one notice per request),
// WM_MOUSELEAVE when it leaves the window.
enum : DWORD { TME_HOVER = 0x1, TME_LEAVE = 0x2, TME_CANCEL = 0x80000000 };
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = HOVER_DEFAULT; // 0 or HOVER_DEFAULT: the desktop's tooltip delay
};
BOOL _TrackMouseEvent(TRACKMOUSEEVENT* tme);

// The mouse pointer's shape over the window that asked for it (from WM_SETCURSOR).
HCURSOR SetCursor(HCURSOR cursor);
enum : UINT { HTCLIENT = 1 };

// The cursor's screen position, and the one that belongs to the message being handled.
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
DWORD GetMessagePos();
int GetSystemMetrics(int index);
void MessageBeep(UINT type);
