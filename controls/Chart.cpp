/*
 * The common part of the charts: it paints the background, axes, dates and frames, and turns mouse
 * and keys into a selected and a hot item. The items themselves come from GetCount, Draw,
 * ItemFromPoint and DrawItemFrames. Day numbers are mapped to pixels inside PlotArea, whose
 * margins grow with the font. Changes by the user go to the parent as WM_COMMAND notifications.
 * While Paint draws somewhere other than the window, m_paintArea and m_paintDC redirect the
 * geometry to that target.
 */
#include "Chart.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// In the order of OverviewPeriod.
const char* const kPeriodNames[] = {"4 weken", "8 weken", "Jaar", "Alles"};

// The font height the charts' margins were made for.
constexpr int kMarginFontHeight = 11;

} // namespace

const char* ChartPeriodName(OverviewPeriod period)
{
    // There is no range check: a new period needs its name at the same place in the table.
    return kPeriodNames[static_cast<int>(period)];
}

std::optional<OverviewPeriod> ChartPeriodOfName(const CString& name)
{
    // Only the exact text matches; any other name gives no period.
    for (int i = 0; i < static_cast<int>(std::size(kPeriodNames)); ++i)
        if (name == kPeriodNames[i])
            return static_cast<OverviewPeriod>(i);
    return std::nullopt;
}

const CMessageTable& CChart::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CStatic::GetMessageMap())
                                           .On(WM_PAINT, &CChart::OnPaint)
                                           .On(WM_ERASEBKGND, &CChart::OnEraseBkgnd)
                                           .On(WM_MOUSEMOVE, &CChart::OnMouseMove)
                                           .On(WM_MOUSELEAVE, &CChart::OnMouseLeave)
                                           .On(WM_LBUTTONDOWN, &CChart::OnLButtonDown)
                                           .On(WM_KEYDOWN, &CChart::OnKeyDown)
                                           .On(WM_SETFOCUS, &CChart::OnFocusChange)
                                           .On(WM_KILLFOCUS, &CChart::OnFocusChange);
    return table;
}

void CChart::PreSubclassWindow()
{
    // A keyboard user reaches the chart with Tab and walks its items with the arrow keys.
    ModifyStyle(0, WS_TABSTOP);
    CStatic::PreSubclassWindow();
}

void CChart::SetPeriod(int first, int last)
{
    m_first = first;
    // A last day before the first gives a period of one day: 100 to 90 becomes 100 to 100.
    m_last = std::max(first, last);
    // The indexes belonged to the old period's items. The parent is not notified of this reset.
    m_sel = -1;
    m_hot = -1;
    if (m_hWnd)
        Invalidate();
}

void CChart::Select(int index, bool notify)
{
    if (index < -1 || index >= GetCount())
        index = -1;
    // Choosing the same item again neither repaints nor notifies.
    if (index == m_sel)
        return;
    // Stored before the notification, because SendMessage runs the parent's handler at once and it
    // may ask for the selection.
    m_sel = index;
    if (m_hWnd)
        Invalidate();
    if (notify)
        Notify(kSelChange);
}

void CChart::Notify(UINT code)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), code),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- geometry -----------------------------------------------------------------------------

CRect CChart::ClientArea() const
{
    // Set while painting elsewhere, so that PlotArea follows the target's size and not the
    // window's.
    if (m_paintArea)
        return *m_paintArea;
    CRect client;
    GetClientRect(&client);
    return client;
}

int CChart::Scaled(int pixels) const
{
    int height = 0;
    if (m_paintDC) {
        TEXTMETRIC tm{};
        // Without the internal leading this is the character height, the same measure as a
        // negative lfHeight in the branch below.
        if (m_paintDC->GetTextMetrics(&tm))
            height = tm.tmHeight - tm.tmInternalLeading;
    } else {
        LOGFONT lf;
        const CFont* font = GetFont();
        height = font && font->GetLogFont(&lf) ? std::abs(static_cast<int>(lf.lfHeight)) : 0;
    }
    // Adding 5 before dividing by 11 rounds to the nearest pixel: 40 pixels at font height 13 give
    // 525 / 11 = 47. Fonts of height 11 or less, or of unknown height, keep the margins as they
    // are.
    return height > kMarginFontHeight ? (pixels * height + 5) / kMarginFontHeight : pixels;
}

CRect CChart::PlotArea() const
{
    const CRect client = ClientArea();
    const CMargins margins = Margins();
    const int left = Scaled(margins.left);
    const int top = Scaled(margins.top);
    // The plot stays at least one pixel wide and high, even when the margins are larger than the
    // window.
    return CRect(client.left + left, client.top + top,
                 std::max(client.left + left + 1, static_cast<int>(client.right) - Scaled(margins.right)),
                 std::max(client.top + top + 1, static_cast<int>(client.bottom) - Scaled(margins.bottom)));
}

int CChart::DayLeft(int dayNumber, const CRect& plot) const
{
    // Computed in 64 bits, so that neither the span nor the product below overflows. For days 100
    // to 127 and a plot from 50 to 330, day 103 starts at 50 + 3 * 280 / 28 = 80, and day 128, one
    // past the last, gives the right edge, 330.
    const long long span = static_cast<long long>(m_last) - m_first + 1;
    const long long offset = static_cast<long long>(dayNumber) - m_first;
    return plot.left + static_cast<int>(offset * (plot.right - plot.left) / std::max(1LL, span));
}

int CChart::DayMiddle(int dayNumber, const CRect& plot) const
{
    const long long span = static_cast<long long>(m_last) - m_first + 1;
    const long long offset = static_cast<long long>(dayNumber) - m_first;
    const long long width = plot.right - plot.left;
    // Counts in half days to stay in whole numbers: in the same example day 103 has its middle at
    // 50 + 7 * 280 / 56 = 85.
    return plot.left + static_cast<int>((2 * offset + 1) * width / (2 * std::max(1LL, span)));
}

CString CChart::DateText(int dayNumber)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    CString text;
    text.Format("%02d-%02d-%04d", day, month, year);
    return text;
}

// ---- painting -----------------------------------------------------------------------------

BOOL CChart::OnEraseBkgnd(CDC*)
{
    return TRUE; // the paint covers the whole window
}

void CChart::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Paint(dc, client);
}

void CChart::Paint(CDC& dc, const CRect& client)
{
    CRect windowClient;
    if (m_hWnd)
        GetClientRect(&windowClient);
    // Painting somewhere other than the window itself: the geometry follows what was given.
    const bool elsewhere = !m_hWnd || !(client == windowClient) || dc.IsPrinting();
    // Only a paint of the window itself shows the frames and the focus; an area that was already
    // set also rules them out.
    const bool own = !elsewhere && !m_paintArea;
    if (elsewhere) {
        // Must be set before PlotArea is called, which reads both through ClientArea and Scaled.
        m_paintArea = client;
        m_paintDC = &dc;
    }
    const CFrameColors colors = FrameColors();
    dc.FillSolidRect(&client, colors.back);
    const CRect plot = PlotArea();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colors.text);

    // The axes.
    CRect line(plot.left - 1, plot.top, plot.left, plot.bottom + 1);
    // The axes lie one pixel outside the plot, at its left and below it, so they take no room from
    // the items.
    dc.FillSolidRect(&line, colors.axis);
    line = CRect(plot.left - 1, plot.bottom, plot.right, plot.bottom + 1);
    dc.FillSolidRect(&line, colors.axis);

    Draw(dc, plot, client);

    // The period's first and last date below it.
    dc.SetTextColor(colors.text);
    CRect dates(plot.left, plot.bottom + 2, plot.right, client.bottom);
    dc.DrawText(DateText(m_first), &dates, DT_LEFT | DT_SINGLELINE | DT_TOP);
    dc.DrawText(DateText(m_last), &dates, DT_RIGHT | DT_SINGLELINE | DT_TOP);
    if (GetCount() == 0) {
        CRect middle = plot;
        dc.DrawText(m_behaviour.emptyText, &middle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // The selected item (and the one under the mouse) framed, and the chart while it has the
    // focus; on a page of a report neither.
    CBrush* oldBrush = dc.SelectObject(CBrush::Stock(NULL_BRUSH));
    // With the null brush selected, Rectangle draws only an outline and leaves the chart visible.
    if (own) {
        DrawItemFrames(dc, plot, m_sel, m_behaviour.followsMouse ? m_hot : -1);
        if (GetFocus() == this) {
            CPen ring(PS_SOLID, 1, colors.focus);
            CPen* oldPen = dc.SelectObject(&ring);
            dc.Rectangle(&client);
            // The pen must be out of the device context before it is destroyed at the end of this
            // block.
            dc.SelectObject(oldPen);
        }
    }
    dc.SelectObject(oldBrush);
    // Mouse handling between paints needs the window's own geometry again, so no path may leave
    // this method before this point.
    m_paintArea.reset();
    m_paintDC = nullptr;
}

// ---- mouse and keys -----------------------------------------------------------------------

void CChart::OnMouseMove(UINT, CPoint point)
{
    if (!m_behaviour.followsMouse)
        return;
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        // Windows ends the tracking once it has sent WM_MOUSELEAVE, so OnMouseLeave clears the
        // flag and the next move asks again.
        m_trackingLeave = _TrackMouseEvent(&tme);
    }
    const int hot = ItemFromPoint(point);
    // Repaints and notifies only when the mouse reaches another item, not on every move.
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
        Notify(kHotChange);
    }
}

LRESULT CChart::OnMouseLeave(WPARAM, LPARAM)
{
    m_trackingLeave = false;
    if (m_hot != -1) {
        m_hot = -1;
        Invalidate();
        Notify(kHotChange);
    }
    return 0;
}

void CChart::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    const int index = ItemFromPoint(point);
    // A click beside the items takes the focus but keeps the selection.
    if (index < 0)
        return;
    // The parent hears of the new selection before the activation. A click on the item already
    // selected sends only the activation.
    Select(index, true);
    if (m_behaviour.clickActivates)
        Notify(kActivate);
}

LRESULT CChart::OnKeyDown(WPARAM key, LPARAM)
{
    if (GetCount() == 0)
        return Default();
    switch (key) {
    case VK_LEFT:
    case VK_DOWN:
        // Without a selection, either direction starts at the last item. With 5 items that is
        // index 4, and Left then goes to 3; at index 0 it stays there and sends nothing.
        Select(m_sel < 0 ? GetCount() - 1 : std::max(0, m_sel - 1), true);
        return 0;
    case VK_RIGHT:
    case VK_UP:
        Select(m_sel < 0 ? GetCount() - 1 : std::min(GetCount() - 1, m_sel + 1), true);
        return 0;
    default:
        return Default();
    }
}

void CChart::OnFocusChange(CWnd*)
{
    // The ring drawn by Paint depends on the focus, so both gaining and losing it need a repaint.
    Invalidate();
    Default();
}

CChart::CFrameColors CChart::PaletteFrameColors(bool paper)
{
    CFrameColors frame{};
    // The background comes first, because Readable adjusts the other colours against it. On paper
    // the background and text do not follow the system colours.
    frame.back = paper ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOW);
    frame.text = Readable(paper ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT), frame);
    frame.axis = Readable(kAxisColor, frame);
    frame.focus = Readable(kFocusColor, frame);
    return frame;
}

COLORREF CChart::Readable(COLORREF wanted, const CFrameColors& frame)
{
    return AfxReadableColor(wanted, frame.back);
}
