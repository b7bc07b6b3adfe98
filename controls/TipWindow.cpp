#include "TipWindow.h"

#include "toolkit/Desktop.h"
#include "toolkit/Monitor.h"
#include "toolkit/Resources.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Whether ancestor is wnd itself or one of its parents.
bool IsSelfOrAncestor(HWND ancestor, const CWnd* wnd)
{
    // A null wnd gives false without a step, which is how HitTest turns down a point with no child
    // window under it.
    for (const CWnd* w = wnd; w && w->m_hWnd; w = w->GetParent())
        if (w->m_hWnd == ancestor)
            return true;
    return false;
}

// Compares just the fields listed, so fonts that differ in underline alone count as the same. The
// face name is compared up to its terminator, since the bytes after it carry no meaning.
bool SameFont(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfCharSet == b.lfCharSet && std::strncmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

} // namespace

const CMessageTable& CTipWindow::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CWnd::GetMessageMap())
                                           .On(WM_PAINT, &CTipWindow::OnPaint)
                                           .On(WM_TIMER, &CTipWindow::OnTimer)
                                           .On(WM_LBUTTONDOWN, &CTipWindow::OnLButtonDown)
                                           .On(WM_LBUTTONUP, &CTipWindow::OnLButtonUp)
                                           .On(WM_SETFOCUS, &CTipWindow::OnSetFocus)
                                           .On(WM_DESTROY, &CTipWindow::OnDestroy)
                                           .On(WM_SETTINGCHANGE, &CTipWindow::OnSettingChange)
                                           .On(WM_MOUSEACTIVATE, &CTipWindow::OnMouseActivate)
                                           .On(WM_SETFONT, &CTipWindow::OnSetFont)
                                           .On(WM_GETFONT, &CTipWindow::OnGetFont);
    return table;
}

CTipWindow::~CTipWindow()
{
    // The window owns its tools: AddTool allocates them and they are freed here.
    for (int i = 0; i < m_tools.GetSize(); ++i)
        delete m_tools.GetAt(i);
    m_tools.RemoveAll();
    // Cleared before the window goes, so that a handler run during destruction finds no current
    // tool instead of a deleted one.
    m_pCurrentTool = nullptr;
    // Done here and not left to the base destructor, where virtual calls no longer reach this
    // class and its message map would not be used.
    DestroyWindow();
}

// ---- tools ------------------------------------------------------------------------------

BOOL CTipWindow::Create(CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    // Created hidden, with a placeholder size; ShowTip gives it the real place and size.
    if (!CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), pParentWnd, 0))
        return FALSE;
    ApplyFont(GetSystemTipFont(), FALSE);
    return TRUE;
}

BOOL CTipWindow::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT nIDTool)
{
    if (!pWnd)
        return FALSE;
    auto* pTool = new (std::nothrow) CTipTool;
    if (!pTool)
        return FALSE;
    pTool->hwnd = pWnd->m_hWnd;
    pTool->uId = nIDTool;
    // Compares the pointer itself, not characters: the callback marker is no readable string, so
    // it must be sorted out before strText copies from it.
    if (lpszText == LPSTR_TEXTCALLBACK) {
        pTool->nTextSource = -1;
    } else {
        pTool->nTextSource = 0;
        pTool->strText = lpszText;
    }
    pTool->crBack = m_crBack;
    pTool->crText = m_crText;
    pTool->nWidth = m_nDefaultWidth;
    pTool->lParam = 0;

    // The rectangle goes to the screen and from there to the parent's client area, so that tools
    // of different controls share one coordinate system. With the control's client origin at
    // screen (300, 200) and the parent's at (250, 150), a rectangle (0, 0, 40, 20) is stored as
    // (50, 50, 90, 70). It is a snapshot of where the control is now.
    CRect rect;
    if (lpRectTool) {
        rect = *lpRectTool;
        pWnd->ClientToScreen(&rect);
    } else {
        pWnd->GetWindowRect(&rect);
    }
    if (m_pParentWnd)
        m_pParentWnd->ScreenToClient(&rect);
    pTool->rect = rect;
    m_tools.Add(pTool);
    // What the tip explains is also what a screen reader reads after the control's name.
    if (pTool->nTextSource == 0)
        pWnd->SetAccessibleDescription(SpokenText(pTool->strText));
    return TRUE;
}

CString CTipWindow::SpokenText(const CString& strText)
{
    // The space before a line break goes first, or the second step would leave two: "Save \nnow"
    // becomes "Save\nnow", then "Save now". A '\r' between two parts stays.
    CString spoken = strText;
    spoken.Replace(" \n", "\n");
    spoken.Replace("\n", " ");
    return spoken;
}

BOOL CTipWindow::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT nIDTool)
{
    CString text;
    AfxLoadString(nIDText, text);
    // The pointer of a loaded string is not the callback marker, so a tool added by id holds fixed
    // text.
    return AddTool(pWnd, text.GetString(), lpRectTool, nIDTool);
}

CTipTool* CTipWindow::FindTool(HWND hWnd, UINT uId) const
{
    // A tool is known by window and id together, as one window may carry several ids. With
    // duplicates, the first one added is returned.
    for (int i = 0; i < m_tools.GetSize(); ++i) {
        auto* pTool = static_cast<CTipTool*>(m_tools.GetAt(i));
        if (pTool->hwnd == hWnd && pTool->uId == uId)
            return pTool;
    }
    return nullptr;
}

// ---- finding the tool under a point -------------------------------------------------------

CWnd* CTipWindow::ChildWindowFromPoint(CPoint pt) const
{
    if (!m_pParentWnd || !m_pParentWnd->m_hWnd)
        return nullptr;
    // pt is in the parent's client coordinates, while WindowFromPoint wants the screen's.
    CPoint ptScreen = pt;
    m_pParentWnd->ClientToScreen(&ptScreen);
    CWnd* pWnd = WindowFromPoint(ptScreen);
    // Static and disabled controls let the search through to the parent; ask the parent which
    // of its children is there, so that they have tips too.
    if (pWnd && pWnd->m_hWnd == m_pParentWnd->m_hWnd)
        pWnd = ChildWindowFromPointEx(m_pParentWnd, pt, CWP_ALL);
    // The parent's bare surface does not count, nor does a foreign window lying over the parent;
    // IsChild also accepts children nested deeper.
    if (!pWnd || pWnd->m_hWnd == m_pParentWnd->m_hWnd || !m_pParentWnd->IsChild(pWnd))
        return nullptr;
    return pWnd;
}

BOOL CTipWindow::HitTest(CWnd* pWnd, CPoint pt, TIPTOOLINFO* pInfo) const
{
    if (!pWnd)
        return FALSE;
    const CTipTool* pTool = nullptr;
    for (int i = 0; i < m_tools.GetSize() && !pTool; ++i) {
        auto* pCandidate = static_cast<const CTipTool*>(m_tools.GetAt(i));
        // A tool may be a container, so a pointer over one of its inner controls matches too.
        if (IsSelfOrAncestor(pCandidate->hwnd, pWnd))
            pTool = pCandidate;
    }
    if (!pTool)
        return FALSE;
    // Filled before the position is checked, so the contents mean something only when the result
    // is TRUE. lpszText points into the tool's own string and lasts no longer than that does.
    if (pInfo) {
        pInfo->hwnd = pTool->hwnd;
        pInfo->uId = pTool->uId;
        pInfo->rect = pTool->rect;
        pInfo->hinst = AfxGetResourceHandle();
        pInfo->lpszText = pTool->nTextSource == -1 ? LPSTR_TEXTCALLBACK : pTool->strText.GetString();
        pInfo->lParam = pTool->lParam;
        pInfo->nWidth = pTool->nWidth;
        pInfo->crText = pTool->crText;
        pInfo->crBack = pTool->crBack;
    }
    // IsCursorInTool passes the tool's own window wherever the pointer is, so what really lies
    // under pt has to be looked up here.
    const CWnd* pUnder = ChildWindowFromPoint(pt);
    if (!IsSelfOrAncestor(pTool->hwnd, pUnder))
        return FALSE;
    // The right and bottom edges are outside: a rectangle from x 50 to 90 takes 50 through 89.
    return CRect(pTool->rect).PtInRect(pt);
}

CTipTool* CTipWindow::ToolFromPoint(CPoint pt) const
{
    CWnd* pWnd = ChildWindowFromPoint(pt);
    if (!pWnd)
        return nullptr;
    TIPTOOLINFO info;
    info.cbSize = sizeof info;
    if (!HitTest(pWnd, pt, &info))
        return nullptr;
    // HitTest hands out a description, not the tool, so the tool is looked up again by its window
    // and id.
    return FindTool(info.hwnd, info.uId);
}

BOOL CTipWindow::IsCursorInTool(const CTipTool* pTool) const
{
    if (!pTool)
        return FALSE;
    // Timer ticks ask this, with no mouse message at hand, so the pointer's present position is
    // used.
    CPoint pt;
    GetCursorPos(&pt);
    if (m_pParentWnd)
        m_pParentWnd->ScreenToClient(&pt);
    return HitTest(CWnd::FromHandle(pTool->hwnd), pt, nullptr);
}

BOOL CTipWindow::IsCursorOverTip() const
{
    // A hidden window keeps its rectangle, so without the visibility test the pointer could be
    // "over" a tip nobody sees.
    if (m_bDismissed || !m_hWnd || !(GetStyle() & WS_VISIBLE))
        return FALSE;
    CRect rect;
    GetWindowRect(&rect);
    CPoint pt;
    GetCursorPos(&pt);
    return rect.PtInRect(pt);
}

// ---- relaying and timing ------------------------------------------------------------------

void CTipWindow::RelayEvent(MSG* pMsg)
{
    if (!pMsg)
        return;
    switch (pMsg->message) {
    case WM_MOUSEMOVE: {
        // Where the pointer was when the move was queued, not where the message's window says.
        CPoint pt = pMsg->pt;
        if (m_pParentWnd)
            m_pParentWnd->ScreenToClient(&pt);
        // Moves inside the current tool change nothing: the delay does not restart, and a
        // dismissed tip stays away. Another tool takes over unless the pointer is on the tip.
        CTipTool* pTool = ToolFromPoint(pt);
        if (!pTool) {
            // Crossing a spot without a tool lets a dismissed tip come back.
            if (m_bDismissed)
                m_pCurrentTool = nullptr;
        } else if (!m_pCurrentTool || (pTool != m_pCurrentTool && !IsCursorOverTip())) {
            ArmTool(pTool);
        }
        break;
    }
    case WM_LBUTTONDOWN:
        // A click on the tip itself is for the tip (it swaps the parts).
        if (!IsCursorOverTip())
            HideTip();
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_KEYLAST:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        // Unlike a left click, these dismiss the tip even when the pointer is on it.
        HideTip();
        break;
    default:
        break;
    }
}

void CTipWindow::ArmTool(CTipTool* pTool)
{
    // Both timers stop first, so that a poll started for the previous tool cannot judge the new
    // one. m_bDismissed must be cleared before the delay ends, or OnTimer would drop the tick.
    KillTimer(kDelayTimer);
    KillTimer(kPollTimer);
    ShowWindow(SW_HIDE);
    m_bDismissed = FALSE;
    m_pCurrentTool = pTool;
    SetTimer(kDelayTimer, m_nInitialDelay);
}

void CTipWindow::HideTip()
{
    // The timers go on; a tick after a dismissal ends its timer.
    ShowWindow(SW_HIDE);
    // The tool stays current, which keeps RelayEvent from arming it again at the next move over
    // it.
    m_bDismissed = TRUE;
}

void CTipWindow::OnTimer(UINT_PTR nIDEvent)
{
    if (!m_pCurrentTool || m_bDismissed) {
        KillTimer(nIDEvent);
        HideTip();
        return;
    }
    switch (nIDEvent) {
    case kDelayTimer: {
        // Window timers repeat, and the delay is wanted once.
        KillTimer(kDelayTimer);
        if (!IsCursorInTool(m_pCurrentTool))
            return;
        CPoint pt;
        GetCursorPos(&pt);
        ShowTip(pt + m_ptOffset, FALSE);
        // Polling also runs for a tip that did not show (inactive, empty text), so that the
        // tool stays current until the pointer leaves it.
        m_nElapsed = 0;
        SetTimer(kPollTimer, m_nPollInterval);
        break;
    }
    case kPollTimer: {
        // Time is counted in ticks. With an interval of 250 and a limit of 1000, the ticks reach
        // 250, 500 and 750, and the fourth makes 1000, which is no longer below the limit, so the
        // tip hides.
        m_nElapsed += m_nPollInterval;
        CPoint pt;
        GetCursorPos(&pt);
        if (m_pParentWnd)
            m_pParentWnd->ScreenToClient(&pt);
        const CTipTool* pTool = ToolFromPoint(pt);
        // Only hides; the next mouse move arms the new tool through RelayEvent. A tool covered by
        // the tip is not found, as the window under the pointer is then the tip.
        if (pTool && pTool != m_pCurrentTool) {
            KillTimer(kPollTimer);
            HideTip();
            break;
        }
        // On the tip itself there is no time limit, so that it can be read and clicked.
        if ((IsCursorInTool(m_pCurrentTool) && m_nElapsed < m_nMaxShowTime) || IsCursorOverTip())
            break;
        KillTimer(kPollTimer);
        HideTip();
        break;
    }
    default:
        break;
    }
}

// ---- showing and placing ------------------------------------------------------------------

void CTipWindow::ShowTip(CPoint pt, BOOL bSecondPart)
{
    if (!m_bActive || !m_pCurrentTool)
        return;
    // Set before the text is fetched, because GetToolText picks the part by it.
    m_bSecondPart = bSecondPart;
    const CString text = GetToolText(m_pCurrentTool);
    if (text.IsEmpty())
        return;
    const CRect rectSize = CalcTipRect(text, m_pCurrentTool->nWidth);
    const CRect rect = CalcTipPosition(pt, m_pCurrentTool, &rectSize);
    ShowWindow(SW_HIDE);
    AfxSetAccessibleName(this, text);
    // Shown by the same call that places it, without taking activation and without carrying old
    // pixels along, so OnPaint draws the whole new text.
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOCOPYBITS);
}

CRect CTipWindow::CalcTipPosition(CPoint pt, const CTipTool* pTool, LPCRECT pSize)
{
    CRect rect(*pSize);
    rect.OffsetRect(pt.x, pt.y);
    // Within the work area of the monitor the pointer is on (pt is the pointer moved by the
    // offset, which may already lie beyond that monitor's bottom edge).
    const CRect work = AfxWorkAreaAt(pt - m_ptOffset);
    if (rect.right > work.right)
        rect.OffsetRect(work.right - rect.right, 0);
    if (rect.left < work.left)
        rect.OffsetRect(work.left - rect.left, 0);
    const CWnd* pControl = pTool ? CWnd::FromHandle(pTool->hwnd) : nullptr;
    if (rect.bottom > work.bottom && pControl) {
        // Above the control rather than below the pointer; where even that does not fit, at the
        // work area's top edge.
        CRect rectTool;
        pControl->GetWindowRect(&rectTool);
        rect.bottom = rectTool.top;
        rect.top = rect.bottom - CRect(*pSize).Height();
        if (rect.top < work.top)
            rect.OffsetRect(0, work.top - rect.top);
    }
    return rect;
}

CRect CTipWindow::CalcTipRect(const CString& strText, int nWidth)
{
    // A device context of the screen, so the text can be measured while the tip is hidden. The
    // font must be the one OnPaint uses, or the text would not fit its box.
    CWindowDC dc(nullptr);
    CFont* pOldFont = dc.SelectObject(&m_font);
    // A positive width is the tool's own; 0 means as wide as the longest line; a negative one
    // starts from 0.
    int width = std::max(nWidth, 0);
    if (nWidth == 0) {
        // Every line measured with two spaces more, so that none wraps and a triangle after
        // the first part has room.
        int lines = 1;
        for (int i = 0; i < strText.GetLength(); ++i)
            lines += strText[i] == '\n' ? 1 : 0;
        for (int i = 0; i < lines; ++i)
            width = std::max(width, static_cast<int>(dc.GetTextExtent(GetField(strText, i, '\n') + "  ").cx));
    }
    CRect rect(0, 0, width, 0);
    // DT_CALCRECT draws nothing and only adjusts the rectangle. The margins are added afterwards,
    // and OnPaint takes the same ones off again.
    dc.DrawText(strText, &rect, m_nDrawFormat | DT_CALCRECT);
    rect.right += m_rectMargins.left + m_rectMargins.right;
    rect.bottom += m_rectMargins.top + m_rectMargins.bottom;
    dc.SelectObject(pOldFont);
    return rect;
}

// ---- texts --------------------------------------------------------------------------------

CString CTipWindow::GetField(const CString& strText, int nField, char chSep)
{
    // Fields count from 0. In "a\rb", field 0 is "a"; for field 1 the search finds the separator
    // at 1, start becomes 2 and the rest, "b", is returned; field 2 is empty. A text without a
    // separator is all field 0.
    if (nField < 0)
        return {};
    int start = 0;
    for (int i = 0; i < nField; ++i) {
        const int sep = strText.Find(chSep, start);
        if (sep < 0)
            return {};
        start = sep + 1;
    }
    const int end = strText.Find(chSep, start);
    return end < 0 ? strText.Mid(start) : strText.Mid(start, end - start);
}

CString CTipWindow::GetToolText(const CTipTool* pTool)
{
    if (!pTool)
        return {};
    CString text;
    if (pTool->nTextSource == -1) {
        TOOLTIPTEXTA ttt;
        ttt.hdr.hwndFrom = m_hWnd;
        const CWnd* pControl = CWnd::FromHandle(pTool->hwnd);
        ttt.hdr.idFrom = static_cast<UINT_PTR>(pControl ? pControl->GetDlgCtrlID() : 0);
        ttt.hdr.code = TTN_NEEDTEXTA;
        // The parent is asked synchronously, and again at each paint, while the window's size
        // comes from the answer ShowTip got. The answers should therefore agree for as long as the
        // tip is up.
        if (m_pParentWnd)
            m_pParentWnd->SendMessage(WM_NOTIFY, pTool->uId, reinterpret_cast<LPARAM>(&ttt));
        // The parent may answer in three ways: a module with a string id in lpszText, a pointer to
        // the text, or characters in szText. A string that fails to load leaves the text empty,
        // and then no tip shows.
        if (ttt.hinst) {
            char buffer[512] = {};
            const auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(ttt.lpszText));
            if (LoadString(ttt.hinst, id, buffer, static_cast<int>(sizeof buffer)) > 0)
                text = buffer;
        } else if (ttt.lpszText) {
            text = ttt.lpszText;
        } else {
            // The parent may have filled the buffer to its last byte, so the end is forced.
            ttt.szText[sizeof ttt.szText - 1] = '\0';
            text = ttt.szText;
        }
    } else {
        text = pTool->strText;
    }
    // Also read by OnPaint for the marker and by OnLButtonDown for the swap. "Copy\rCopies it"
    // shows as "Copy  " first and "  Copies it" after a click.
    m_bHasMore = text.Find('\r') >= 0;
    if (m_bHasMore) {
        // The two spaces make room for the triangle that points to the other part.
        text = m_bSecondPart ? "  " + GetField(text, 1, '\r') : GetField(text, 0, '\r') + "  ";
    }
    return text;
}

// ---- fonts --------------------------------------------------------------------------------

const LOGFONT* CTipWindow::GetSystemTipFont()
{
    // One description for the whole class, overwritten by each call.
    static LOGFONT s_logFont;
    NONCLIENTMETRICS ncm;
    ncm.cbSize = sizeof ncm;
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
        return nullptr;
    s_logFont = ncm.lfStatusFont;
    return &s_logFont;
}

BOOL CTipWindow::ApplyFont(const LOGFONT* plf, BOOL bRedraw)
{
    if (!plf)
        return FALSE;
    // Copied before GetSystemTipFont is called below, since plf may point to the very description
    // that call overwrites.
    m_logFont = *plf;
    const LOGFONT* plfSystem = GetSystemTipFont();
    // Decided by comparison, so a font set from outside that equals the system's also follows
    // later system changes.
    m_bSystemFont = plfSystem && SameFont(m_logFont, *plfSystem);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_logFont);
    if (bRedraw && m_hWnd)
        Invalidate(TRUE);
    return TRUE;
}

LRESULT CTipWindow::OnSetFont(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    // A copy of the font, never the handle itself, which stays its sender's.
    LOGFONT lf;
    // A null or invalid handle describes no font, and the tip then returns to the system's.
    if (GetObject(reinterpret_cast<HFONT>(wParam), sizeof lf, &lf))
        ApplyFont(&lf, TRUE);
    else
        ApplyFont(GetSystemTipFont(), TRUE);
    return result;
}

LRESULT CTipWindow::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_font.GetSafeHandle());
}

void CTipWindow::OnSettingChange(UINT, const char*)
{
    Default();
    // A font set from outside stays; the system's font follows the system.
    if (m_bSystemFont)
        ApplyFont(GetSystemTipFont(), TRUE);
}

// ---- painting -----------------------------------------------------------------------------

void CTipWindow::OnPaint()
{
    const CTipTool* pTool = m_pCurrentTool;
    // Fetched anew, which also refreshes m_bHasMore for the marker. A null tool gives an empty
    // text, so pTool is not null beyond the return below.
    const CString text = GetToolText(pTool);
    if (text.IsEmpty())
        return;
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);

    // The system colour is looked up at each paint, so a changed colour scheme shows the next time
    // the tip is drawn.
    CBrush brush(pTool->crBack == CLR_SYSTEM_TIP ? GetSysColor(COLOR_INFOBK) : pTool->crBack);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.SetTextColor(pTool->crText == CLR_SYSTEM_TIP ? GetSysColor(COLOR_INFOTEXT) : pTool->crText);
    CFont* pOldFont = dc.SelectObject(&m_font);
    dc.FillRect(&rect, &brush);

    // The frame is black whatever the colours.
    dc.SelectObject(CBrush::Stock(NULL_BRUSH));
    CPen* pOldPen = dc.SelectObject(CPen::Stock(BLACK_PEN));
    dc.Rectangle(&rect);

    dc.SetBkMode(TRANSPARENT);
    CRect rectText = rect;
    rectText.DeflateRect(m_rectMargins.left, m_rectMargins.top, m_rectMargins.right, m_rectMargins.bottom);
    dc.DrawText(text, &rectText, m_nDrawFormat);
    if (m_bHasMore)
        DrawPartMarker(dc, rectText);

    // Puts back what was selected at the start, including after DrawPartMarker, which leaves its
    // own pen and brush selected. The local brush is destroyed before dc and must be out of it by
    // then.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldFont);
}

// The triangle of a two-part text, on the first line, in the room the two filler spaces leave:
// at its right end pointing right while the first part shows, at its left end pointing left
// while the second part shows.
void CTipWindow::DrawPartMarker(CDC& dc, const CRect& rectText) const
{
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    // Measured with the tip's font still selected, so the marker is exactly as wide as the filler
    // spaces.
    const CSize extent = dc.GetTextExtent("  ");
    // Made even so that the tip of the triangle lies midway. Spaces of 8 by 17 give w 8 and h 16;
    // with d 3, a 3, top 5 and a right edge of 100, the corners are (95, 8), (100, 13) and (95,
    // 18).
    const int h = extent.cy % 2 ? extent.cy - 1 : extent.cy;
    const int w = extent.cx;
    const int d = std::max(tm.tmInternalLeading + tm.tmExternalLeading, tm.tmDescent);
    const int a = tm.tmAveCharWidth / 2;

    const int top = rectText.top;
    const int xApex = m_bSecondPart ? rectText.left : rectText.right;
    const int xBase = m_bSecondPart ? rectText.left + w - a : rectText.right - w + a;
    const POINT points[4] = {{xBase, top + d}, {xApex, top + h / 2}, {xBase, top + h - d}, {xBase, top + d}};
    dc.SelectObject(CBrush::Stock(BLACK_BRUSH));
    dc.SelectObject(CPen::Stock(BLACK_PEN));
    dc.Polygon(points, 4);
}

// ---- clicks, focus, life ------------------------------------------------------------------

void CTipWindow::OnLButtonDown(UINT, CPoint)
{
    if (!m_pCurrentTool || m_bDismissed)
        return;
    if (m_bHasMore) {
        // The other part where the popup is now; placed anew, so it may move to stay on screen.
        CRect rect;
        GetWindowRect(&rect);
        // ShowTip measures and places the other part afresh, because the two parts may differ in
        // size.
        ShowTip(rect.TopLeft(), !m_bSecondPart);
    }
    // Runs for a one-part tip too: a click on the tip returns the focus to the window that last
    // lost it to the tip.
    if (m_hWndPrevFocus)
        CWnd::FromHandle(m_hWndPrevFocus)->SetFocus();
}

void CTipWindow::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CTipWindow::OnSetFocus(CWnd* pOldWnd)
{
    Default();
    // Kept as a handle and looked up again at the click, so no window object is held in between.
    m_hWndPrevFocus = pOldWnd ? pOldWnd->m_hWnd : nullptr;
}

void CTipWindow::OnDestroy()
{
    // The timers belong to the window, so they are stopped while it still exists.
    KillTimer(kDelayTimer);
    KillTimer(kPollTimer);
    Default();
}

BOOL CTipWindow::OnMouseActivate(CWnd*, UINT, UINT)
{
    // The click still arrives as a button message, so the parts can be swapped, but the window the
    // user works in stays active.
    return MA_NOACTIVATE;
}
