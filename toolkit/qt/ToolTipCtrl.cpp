// The standard tooltip, drawn by the layer in the desktop's tooltip colours.
#include "Glue.h"

#include "../Monitor.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace {

constexpr UINT kCheckMs = 100;    // how often a shown tip looks whether the mouse is still on its tool
constexpr int kBelowPointer = 20; // below the pointer's hot spot, clear of the pointer itself
constexpr int kMarginX = 4;
constexpr int kMarginY = 2;

// In milliseconds, as the desktop's style sets it. It is both the rest before a tip comes and the
// base of its lifetime in Show: with 700, a tip stays 7 seconds.
UINT WakeUpDelay()
{
    return static_cast<UINT>(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

CFont* TipFont()
{
    return CFont::FromHandle(AfxGetStockFont(DEFAULT_GUI_FONT));
}

bool IsButtonMessage(UINT m)
{
    // The range runs over the down, up and double-click messages of the left, right and middle
    // buttons. WM_MOUSEMOVE is the number just below it and stays out.
    return (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK) || m == WM_MOUSEWHEEL;
}

} // namespace

const CMessageTable& CToolTipCtrl::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CWnd::GetMessageMap())
                                           .On(TTM_RELAYEVENT, &CToolTipCtrl::OnRelayEvent)
                                           .On(WM_TIMER, &CToolTipCtrl::OnTimer)
                                           .On(WM_PAINT, &CToolTipCtrl::OnPaint);
    return table;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // Starts with an empty rectangle, since Show measures the text and sizes the window each time.
    // WS_POPUP makes CreateEx build a window that takes no focus.
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "tooltips_class32", nullptr, WS_POPUP | style, CRect(0, 0, 0, 0),
                    parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rectTool, UINT_PTR idTool)
{
    if (!m_hWnd || !wnd || !wnd->m_hWnd)
        return FALSE;
    // The position in m_tools is the tool's identity: m_shown, m_pending and m_quiet hold such
    // indexes, with -1 for none. Erasing or reordering entries would make them mean other tools.
    m_tools.push_back({wnd->m_hWnd, idTool, rectTool ? CRect(*rectTool) : CRect(), rectTool == nullptr, CString(text)});
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR idTool)
{
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        Tool& tool = m_tools[i];
        if (!wnd || tool.hwnd != wnd->m_hWnd || tool.id != idTool)
            continue;
        tool.text = CString(text);
        // A tip on screen is measured and placed anew at the pointer, and its lifetime starts
        // again. An empty new text takes it away.
        if (m_shown == static_cast<int>(i))
            Show(m_shown);
    }
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR idTool, LPCRECT rect)
{
    for (Tool& tool : m_tools) {
        // A whole-window tool keeps no rectangle of its own, as ToolAt asks for the client area at
        // each test and so follows a resize.
        if (wnd && rect && tool.hwnd == wnd->m_hWnd && tool.id == idTool && !tool.wholeWindow)
            tool.rect = *rect;
    }
}

void CToolTipCtrl::GetText(CString& text, const CWnd* wnd, UINT_PTR idTool) const
{
    // Emptied first, so an unknown tool gives an empty text. Where two entries match, the last one
    // wins.
    text.Empty();
    for (const Tool& tool : m_tools)
        if (wnd && tool.hwnd == wnd->m_hWnd && tool.id == idTool)
            text = tool.text;
}

// Gives the index of the first tool of this window under a screen point, or -1. With overlapping
// rectangles the one added earlier wins, and a hidden window has no tools.
int CToolTipCtrl::ToolAt(HWND hwnd, POINT screen) const
{
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& tool = m_tools[i];
        if (!hwnd || tool.hwnd != hwnd)
            continue;
        const CWnd* wnd = CWnd::FromHandle(hwnd);
        if (!wnd->IsWindowVisible())
            continue;
        POINT p = screen;
        wnd->ScreenToClient(&p);
        CRect area = tool.rect;
        if (tool.wholeWindow)
            wnd->GetClientRect(&area);
        if (area.PtInRect(p))
            return static_cast<int>(i);
    }
    return -1;
}

LRESULT CToolTipCtrl::OnRelayEvent(WPARAM, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (!msg)
        return 0;
    if (msg->message == WM_MOUSEMOVE) {
        const int tool = ToolAt(msg->hwnd, msg->pt);
        // The quiet spell ends as soon as the mouse is over another tool or none.
        if (tool != m_quiet)
            m_quiet = -1;
        if (tool < 0) {
            m_pending = -1;
            KillTimer(kShowTimer);
            Pop();
        } else if (tool != m_shown && tool != m_quiet) {
            // Going straight from one tool to another hides the old tip and waits the full delay
            // again. Moves within the shown tool change nothing, so its tip stays where it came
            // up.
            Pop();
            m_pending = tool;
            SetTimer(kShowTimer, WakeUpDelay()); // again at every move: the tip comes once the mouse rests
        }
    } else if (IsButtonMessage(msg->message)) {
        // A click takes the tip away until the mouse has left the tool.
        m_quiet = ToolAt(msg->hwnd, msg->pt);
        m_pending = -1;
        KillTimer(kShowTimer);
        Pop();
        // m_quiet was set before Pop, which leaves this timer alone while a tool is quiet. The
        // timer notices the mouse leaving even when no further move is relayed.
        if (m_quiet >= 0)
            SetTimer(kCheckTimer, kCheckMs);
    }
    return 0;
}

void CToolTipCtrl::OnTimer(UINT_PTR id)
{
    const DWORD pos = GetMessagePos();
    // The macros take the packed halves as signed numbers, which keeps points on a monitor left of
    // or above the primary one right.
    const POINT at{GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos))};
    switch (id) {
    case kShowTimer: {
        // Timers repeat until killed, and this one is meant to fire once.
        KillTimer(kShowTimer);
        const int tool = m_pending;
        m_pending = -1;
        // The mouse may have gone elsewhere during the delay without a relayed move, so the tool
        // is looked up again before its tip shows.
        if (tool >= 0 && ToolAt(m_tools[static_cast<std::size_t>(tool)].hwnd, at) == tool)
            Show(tool);
        break;
    }
    case kCheckTimer: {
        const int tool = m_shown >= 0 ? m_shown : m_quiet;
        if (tool >= 0 && ToolAt(m_tools[static_cast<std::size_t>(tool)].hwnd, at) == tool)
            break;
        // Cleared before Pop, which stops the check timer only when no tool is quiet.
        m_quiet = -1;
        Pop();
        break;
    }
    case kPopTimer:
        // A tip that has had its time marks its tool quiet. Otherwise the next small move over the
        // same tool would bring it back.
        m_quiet = m_shown;
        Pop();
        break;
    default:
        break;
    }
}

void CToolTipCtrl::Show(int tool)
{
    m_text = m_tools[static_cast<std::size_t>(tool)].text;
    if (m_text.IsEmpty()) {
        Pop();
        return;
    }
    m_shown = tool;
    SetWindowText(m_text); // read out by screen readers

    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(TipFont());
    CRect text(0, 0, 0, 0);
    dc.DrawText(m_text, &text, DT_CALCRECT | DT_NOPREFIX);
    dc.SelectObject(oldFont);
    // The margins and a frame of one pixel on both sides: a text of 100 by 13 gives a window of
    // 110 by 19. OnPaint takes the same amounts off again.
    const int width = text.Width() + 2 * kMarginX + 2;
    const int height = text.Height() + 2 * kMarginY + 2;

    // Below the pointer, kept in the work area of the monitor it is on.
    const DWORD pos = GetMessagePos();
    const int px = GET_X_LPARAM(static_cast<LPARAM>(pos));
    const int py = GET_Y_LPARAM(static_cast<LPARAM>(pos));
    const RECT work = AfxWorkAreaAt(POINT{px, py});
    // The left edge is applied last and wins when the tip is wider than the work area. With a
    // right edge of 1920, a pointer at 1900 and a width of 110, x becomes 1810.
    const int x = std::max(static_cast<int>(work.left), std::min(px, static_cast<int>(work.right) - width));
    int y = py + kBelowPointer;
    // Without room below, the tip goes above the pointer. With the bottom at 1080, a pointer at
    // 1070 and a height of 19, 1109 is too low and y becomes 1049.
    if (y + height > work.bottom)
        y = std::max(static_cast<int>(work.top), py - height - 2);
    SetWindowPos(nullptr, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
    SetTimer(kCheckTimer, kCheckMs);
    SetTimer(kPopTimer, 10 * WakeUpDelay());
}

// Also called when no tip is up, to bring the state back to none shown. The check timer goes on
// for a quiet tool, because it is what ends the quiet spell.
void CToolTipCtrl::Pop()
{
    m_shown = -1;
    KillTimer(kPopTimer);
    if (m_quiet < 0)
        KillTimer(kCheckTimer);
    if (m_hWnd && IsWindowVisible())
        ShowWindow(SW_HIDE);
}

void CToolTipCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush face(GetSysColor(COLOR_INFOBK));
    CPen frame(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&face);
    CPen* oldPen = dc.SelectObject(&frame);
    dc.Rectangle(&client);
    // The old brush and pen go back before face and frame are destroyed at the end of the
    // function, as a GDI object must not be deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    CFont* oldFont = dc.SelectObject(TipFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    CRect text = client;
    text.DeflateRect(1 + kMarginX, 1 + kMarginY, 1 + kMarginX, 1 + kMarginY);
    dc.DrawText(m_text, &text, DT_LEFT | DT_TOP | DT_NOPREFIX);
    dc.SelectObject(oldFont);
}
