// The standard controls. Each operation is a message sent to the control, so a control that a
// program class has taken over sees it in its message table first.
#pragma once

#include "Wnd.h"
#include "core/Time.h"

#include <vector>

// List box messages.
enum : UINT {
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETCURSEL = 0x0186,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_GETTOPINDEX = 0x018E,
    LB_GETITEMRECT = 0x0198,
    LB_GETITEMHEIGHT = 0x01A1,
    LB_ITEMFROMPOINT = 0x01A9,
};
constexpr int LB_ERR = -1;

// Button messages.
enum : UINT {
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_CLICK = 0x00F5,
    BM_GETIMAGE = 0x00F6,
    BM_SETIMAGE = 0x00F7
};
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };

// Edit messages.
enum : UINT {
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1,
    EM_REPLACESEL = 0x00C2,
    EM_LIMITTEXT = 0x00C5,
    EM_SHOWBALLOONTIP = 0x1503,
    EM_HIDEBALLOONTIP = 0x1504,
};

// A balloon tip at an edit (EM_SHOWBALLOONTIP): a title, a text and an icon. It goes at the
// next key typed, when the edit loses the focus, or after a few seconds.
enum : int { TTI_NONE = 0, TTI_INFO = 1, TTI_WARNING = 2, TTI_ERROR = 3 };
struct EDITBALLOONTIP {
    DWORD cbStruct = sizeof(EDITBALLOONTIP);
    LPCTSTR pszTitle = nullptr;
    LPCTSTR pszText = nullptr;
    int ttiIcon = TTI_NONE;
};
using PEDITBALLOONTIP = EDITBALLOONTIP*;

// List view messages, items and columns.
enum : UINT {
    LVM_FIRST = 0x1000,
    LVM_GETITEMCOUNT = LVM_FIRST + 4,
    LVM_INSERTITEM = LVM_FIRST + 7,
    LVM_DELETEITEM = LVM_FIRST + 8,
    LVM_DELETEALLITEMS = LVM_FIRST + 9,
    LVM_GETNEXTITEM = LVM_FIRST + 12,
    LVM_GETITEMRECT = LVM_FIRST + 14,
    LVM_ENSUREVISIBLE = LVM_FIRST + 19,
    LVM_INSERTCOLUMN = LVM_FIRST + 27,
    LVM_GETCOLUMNWIDTH = LVM_FIRST + 29,
    LVM_SETCOLUMNWIDTH = LVM_FIRST + 30,
    LVM_SETITEMSTATE = LVM_FIRST + 43,
    LVM_GETITEMSTATE = LVM_FIRST + 44,
    LVM_GETITEMTEXT = LVM_FIRST + 45,
    LVM_SETITEMTEXT = LVM_FIRST + 46,
    LVM_GETSELECTEDCOUNT = LVM_FIRST + 50,
};
enum : UINT { LVIF_TEXT = 0x1, LVIF_STATE = 0x8 };
enum : UINT { LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2 };
enum : UINT { LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2 };
enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
enum : UINT { LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4 };

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
};
struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    const char* pszText = nullptr;
};
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    POINT ptAction;
};
// The user changed which rows are selected (a key, a click): iItem is the first row selected
// now, or -1. Selecting by program sends no such notice.
constexpr UINT LVN_ITEMCHANGED = 0u - 101;
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};

// Date-time picker messages.
struct SYSTEMTIME {
    WORD wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};
enum : UINT {
    DTM_FIRST = 0x1000,
    DTM_GETSYSTEMTIME = DTM_FIRST + 1,
    DTM_SETSYSTEMTIME = DTM_FIRST + 2,
    DTM_SETRANGE = DTM_FIRST + 4,
    DTM_SETFORMAT = DTM_FIRST + 5
};
enum : DWORD { GDT_ERROR = 0xFFFFFFFF, GDT_VALID = 0, GDT_NONE = 1 };
enum : DWORD { GDTR_MIN = 1, GDTR_MAX = 2 };
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st;
};

class CStatic : public CWnd {};

class CButton : public CWnd {
public:
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
    // A check box's state (BST_CHECKED or BST_UNCHECKED); setting it by program sends no
    // notification.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

class CEdit : public CWnd {
public:
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void ReplaceSel(LPCTSTR text) { SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text)); }
    BOOL ShowBalloonTip(PEDITBALLOONTIP tip)
    {
        return static_cast<BOOL>(SendMessage(EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(tip)));
    }
    BOOL ShowBalloonTip(LPCTSTR title, LPCTSTR text, int icon = TTI_NONE)
    {
        EDITBALLOONTIP tip;
        tip.pszTitle = title;
        tip.pszText = text;
        tip.ttiIcon = icon;
        return ShowBalloonTip(&tip);
    }
    BOOL HideBalloonTip() { return static_cast<BOOL>(SendMessage(EM_HIDEBALLOONTIP)); }
};

class CListBox : public CWnd {
public:
    int AddString(LPCTSTR text)
    {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, LPCTSTR text)
    {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(int index) { return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // Selecting by program raises no selection-change notification.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
    void GetText(int index, CString& text) const;
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int GetItemRect(int index, LPRECT rect) const
    {
        return static_cast<int>(
            SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    int GetItemHeight(int index) const
    {
        return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
    }
    // The item nearest to a client point in the low word, 1 in the high word if the point is outside the client area.
    UINT ItemFromPoint(CPoint pt, BOOL& outside) const;
    // What a screen reader reads after an item's text (the item's tip, say).
    void SetItemAccessibleDescription(int index, LPCTSTR text);
    // A short text the list draws at its right edge beside an item (its points, say); the
    // item's own text, which is cut before it when too long, stays what the item holds.
    void SetItemRightText(int index, LPCTSTR text);
    CString GetItemRightText(int index) const;
};

class CListCtrl : public CWnd {
public:
    int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnWidth(int col) const
    {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col)));
    }
    BOOL SetColumnWidth(int col, int width)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), MAKELPARAM(width, 0)));
    }
    int InsertItem(int index, LPCTSTR text);
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The next item after start (-1: from the first) with the flags, or -1.
    int GetNextItem(int start, UINT flags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags)));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // Scrolls the item into view.
    BOOL EnsureVisible(int item, BOOL partialOk = FALSE)
    {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
    }
    // What a screen reader reads for a cell instead of its text (the text with what the screen
    // shows by other means, such as a colour).
    void SetItemAccessibleText(int item, int subItem, LPCTSTR text);
    // Item -1 means every item.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
    }
};

class CDateTimeCtrl : public CWnd {
public:
    DWORD GetTime(CTime& time) const;
    // Setting by program raises no change notification.
    BOOL SetTime(const CTime& time);
    // Limits the dates that can be picked (local dates of the two times).
    BOOL SetRange(const CTime& min, const CTime& max);
    // How the date is shown: "dd'-'MM'-'yyyy" (d, dd, M, MM, yy, yyyy, the names ddd, dddd, MMM,
    // MMMM; text between single quotes as it stands).
    BOOL SetFormat(LPCTSTR format);
};

SYSTEMTIME AfxToSystemTime(const CTime& t);
CTime AfxFromSystemTime(const SYSTEMTIME& st);

// The standard tooltip: a small popup with the text of the tool under the mouse. The owner
// relays its mouse messages (RelayEvent, from its PreTranslateMessage); once the mouse has
// rested on a tool for the desktop's tooltip delay, the text shows below the pointer until the
// mouse leaves the tool, a button is pressed, or some seconds pass.
enum : UINT { TTM_RELAYEVENT = WM_USER + 7 };

class CToolTipCtrl : public CWnd {
public:
    // Timers of the tip window, by id.
    enum : UINT_PTR { kShowTimer = 1, kCheckTimer = 2, kPopTimer = 3 };

    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool is an area of a window, in its client coordinates; without one, the whole window.
    BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rectTool = nullptr, UINT_PTR idTool = 0);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR idTool = 0);
    // A tool's new area, in its window's client coordinates.
    void SetToolRect(CWnd* wnd, UINT_PTR idTool, LPCRECT rect);
    void GetText(CString& text, const CWnd* wnd, UINT_PTR idTool = 0) const;
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    // Hides the tip now.
    void Pop();

    const CMessageTable& GetMessageMap() const override;

protected:
    LRESULT OnRelayEvent(WPARAM, LPARAM msg);
    void OnTimer(UINT_PTR id);
    void OnPaint();

private:
    struct Tool {
        HWND hwnd;
        UINT_PTR id;
        CRect rect;
        bool wholeWindow;
        CString text;
    };
    int ToolAt(HWND hwnd, POINT screen) const;
    void Show(int tool);

    std::vector<Tool> m_tools;
    int m_pending = -1; // the tool the mouse rests on, waiting for the delay
    int m_shown = -1;
    int m_quiet = -1; // shown and taken away; not again until the mouse has left it
    CString m_text;
};

// Menus: the system menu and popups.
class CMenu {
public:
    CMenu() = default;
    explicit CMenu(HMENU h) : m_hMenu(h) {}
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    HMENU m_hMenu = nullptr;
    // A menu of the program's own, to be shown with TrackPopupMenu; it lasts until DestroyMenu
    // or the object's end.
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int pos) const;
    CString GetMenuString(int pos) const;
    // Shows the menu at a screen point; returns the command chosen, or 0.
    UINT TrackPopupMenu(POINT at) const;

private:
    bool m_owned = false; // made by CreatePopupMenu; a window's system menu is the window's
};
