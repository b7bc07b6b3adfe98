#include "ToolTip2.h"

#include "toolkit/Desktop.h"
#include "toolkit/Monitor.h"

#include <algorithm>
#include <utility>

const CMessageTable& CToolTip2::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CWnd::GetMessageMap())
                                           .On(WM_PAINT, &CToolTip2::OnPaint)
                                           .On(WM_SETTINGCHANGE, &CToolTip2::OnSettingChange);
    return table;
}

void CToolTip2::CreateTipFont()
{
    // The desktop's tip font, as the tip window has it; without a desktop to ask, the font the
    // tip was drawn in before there was one.
    NONCLIENTMETRICS ncm;
    ncm.cbSize = sizeof ncm;
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        m_tipFont.CreateFontIndirect(&ncm.lfStatusFont);
        return;
    }
    m_tipFont.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

void CToolTip2::OnSettingChange(UINT, const char*)
{
    Default();
    CreateTipFont();
    if (m_isShown)
        DrawAt(m_anchor); // measured again in the new font
}

BOOL CToolTip2::Create(CWnd* owner)
{
    m_owner = owner;
    CreateTipFont();
    // The list box makes its tip before it has a window of its own, so the tip has no owner
    // window: a free-standing popup.
    return CreateEx(WS_EX_TOOLWINDOW, nullptr, nullptr, WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), owner,
                    0);
}

void CToolTip2::SetText(CString text)
{
    m_text = std::move(text);
    m_text.TrimRight();
    if (m_hWnd)
        SetWindowText(m_text); // what a screen reader reads for the tip
}

BOOL CToolTip2::Show(POINT anchor)
{
    if (m_text.IsEmpty() || m_isShown)
        return FALSE;
    m_anchor = anchor;
    GetCursorPos(&m_pointer);
    m_isShown = TRUE;
    DrawAt(anchor);
    return TRUE;
}

void CToolTip2::Hide()
{
    ShowWindow(SW_HIDE);
    m_isShown = FALSE;
}

BOOL CToolTip2::GetLine(const CString& text, CString& line, int k)
{
    int start = 0;
    for (int i = 0; i < k; ++i) {
        const int lf = text.Find('\n', start);
        if (lf < 0) {
            line = text;
            return FALSE;
        }
        start = lf + 1;
    }
    const int lf = text.Find('\n', start);
    line = lf < 0 ? text.Mid(start) : text.Mid(start, lf - start);
    return TRUE;
}

void CToolTip2::DrawAt(POINT anchor)
{
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_tipFont);

    int width = 0;  // of the widest line
    int height = 0; // of a line
    int lines = 0;
    CString line;
    while (GetLine(m_text, line, lines)) {
        const CSize size = dc.GetTextExtent(line);
        width = std::max(width, static_cast<int>(size.cx));
        height = size.cy;
        ++lines;
    }
    CRect tip(anchor.x, anchor.y, anchor.x + width + 7, anchor.y + lines * height + 2);

    // A one-pixel black frame around the tooltip colour, the text 3 pixels in and 1 down.
    dc.SetBkMode(TRANSPARENT);
    CBrush face(GetSysColor(COLOR_INFOBK));
    CPen frame(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&face);
    CPen* oldPen = dc.SelectObject(&frame);
    dc.Rectangle(0, 0, tip.Width(), tip.Height());
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (int k = 0; k < lines; ++k) {
        GetLine(m_text, line, k);
        dc.TextOut(3, 1 + k * height, line);
    }

    if (m_owner)
        m_owner->ClientToScreen(&tip);
    tip.OffsetRect(1, 1);
    KeepBesidePointer(tip);
    SetWindowPos(nullptr /* on top */, tip.left, tip.top, tip.Width(), tip.Height(),
                 SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void CToolTip2::KeepBesidePointer(CRect& tip) const
{
    const CRect work = AfxWorkAreaAt(m_pointer);
    if (work.IsRectEmpty())
        return;
    // Past the right edge the tip goes as far left of the pointer as it was right of it: over the
    // pointer it would take the mouse from the list box, which hides it.
    if (tip.right > work.right) {
        const int gap = std::max(1, static_cast<int>(tip.left - m_pointer.x));
        tip.MoveToXY(m_pointer.x - gap - tip.Width(), tip.top);
    }
    if (tip.left < work.left)
        tip.MoveToXY(work.left, tip.top);
    // Beside the pointer it may move up and down freely.
    if (tip.bottom > work.bottom)
        tip.MoveToXY(tip.left, work.bottom - tip.Height());
    if (tip.top < work.top)
        tip.MoveToXY(tip.left, work.top);
}

void CToolTip2::OnPaint()
{
    // The whole face is drawn again, through a context of its own, and the tip stays where it is.
    CPaintDC dc(this);
    DrawAt(m_anchor);
}
