#include "DayChart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Room for the value labels on the left and the dates below.
constexpr int kLeftMargin = 30;
constexpr int kBottomMargin = 16;
constexpr int kTopMargin = 6;
constexpr int kRightMargin = 6;
// Room for the kg values of the weight scale on the right.
constexpr int kWeightMargin = 40;
// How far beside a narrow bar the mouse may be and still point at it.
constexpr int kHitSlack = 2;

// The margins are made for the 11-pixel font the windows were first drawn in, and grow with the
// chart's own font (the desktop's), so that its labels keep their room.
int Scaled(const CWnd& chart, int pixels)
{
    LOGFONT lf;
    const CFont* font = chart.GetFont();
    const int height = font && font->GetLogFont(&lf) ? std::abs(static_cast<int>(lf.lfHeight)) : 0;
    return height > 11 ? (pixels * height + 5) / 11 : pixels;
}

CString DateText(int dayNumber)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    CString text;
    text.Format("%02d-%02d-%04d", day, month, year);
    return text;
}

// Kilograms as a Dutch reader writes them: "82" or "82,5".
CString KgText(double kg)
{
    CString text;
    text.Format("%.1f", kg);
    if (text.Right(2) == ".0")
        text = text.Left(text.GetLength() - 2);
    text.Replace(".", ",");
    return text;
}

CString AverageText(double average)
{
    CString text;
    text.Format("gem. %.2f", average);
    return text;
}

} // namespace

CDayChart::CColors CDayChart::Colors()
{
    CColors c;
    c.back = GetSysColor(COLOR_WINDOW);
    const auto readable = [&c](COLORREF wanted) { return AfxReadableColor(wanted, c.back); };
    c.text = readable(GetSysColor(COLOR_WINDOWTEXT));
    c.axis = readable(kAxisColor);
    c.bar = readable(kBarColor);
    c.over = readable(kOverColor);
    c.average = readable(kAverageColor);
    c.week = readable(kWeekColor);
    c.trend = readable(kTrendColor);
    c.hotFrame = readable(kHotFrameColor);
    c.focus = readable(kFocusColor);
    return c;
}

const CMessageTable& CDayChart::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CStatic::GetMessageMap())
                                           .On(WM_PAINT, &CDayChart::OnPaint)
                                           .On(WM_ERASEBKGND, &CDayChart::OnEraseBkgnd)
                                           .On(WM_MOUSEMOVE, &CDayChart::OnMouseMove)
                                           .On(WM_MOUSELEAVE, &CDayChart::OnMouseLeave)
                                           .On(WM_LBUTTONDOWN, &CDayChart::OnLButtonDown)
                                           .On(WM_KEYDOWN, &CDayChart::OnKeyDown)
                                           .On(WM_SETFOCUS, &CDayChart::OnFocusChange)
                                           .On(WM_KILLFOCUS, &CDayChart::OnFocusChange);
    return table;
}

void CDayChart::PreSubclassWindow()
{
    // A keyboard user reaches the chart with Tab and walks its bars with the arrow keys.
    ModifyStyle(0, WS_TABSTOP);
    CStatic::PreSubclassWindow();
}

void CDayChart::SetData(const COverview& overview)
{
    m_data = overview;
    m_sel = -1;
    m_hot = -1;
    if (m_hWnd)
        Invalidate();
}

void CDayChart::SetTrend(std::vector<CWeightTrendPoint> points)
{
    m_trend = std::move(points);
    if (m_hWnd)
        Invalidate();
}

void CDayChart::SetCurSel(int index)
{
    Select(index, false);
}

void CDayChart::Select(int index, bool notify)
{
    if (index < -1 || index >= GetCount())
        index = -1;
    if (index == m_sel)
        return;
    m_sel = index;
    Invalidate();
    if (notify)
        Notify(kSelChange);
}

void CDayChart::Notify(UINT code)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), code),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- geometry -----------------------------------------------------------------------------

CRect CDayChart::PlotArea() const
{
    CRect client;
    GetClientRect(&client);
    const int left = Scaled(*this, kLeftMargin);
    const int top = Scaled(*this, kTopMargin);
    const int right = Scaled(*this, HasWeightAxis() ? kWeightMargin : kRightMargin);
    return CRect(client.left + left, client.top + top,
                 std::max(client.left + left + 1, static_cast<int>(client.right) - right),
                 std::max(client.top + top + 1, static_cast<int>(client.bottom) - Scaled(*this, kBottomMargin)));
}

double CDayChart::TopValue() const
{
    // The limit and a little above it always show, so that a quiet period is not drawn as if
    // every day were at the top.
    double highest = kLimit * 1.25;
    for (const COverviewDay& day : m_data.days)
        if (std::isfinite(day.total))
            highest = std::max(highest, day.total * 1.05);
    return std::ceil(highest / 10.0) * 10.0;
}

int CDayChart::YOf(double value, const CRect& plot) const
{
    const double clamped = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, TopValue());
    return plot.bottom - static_cast<int>(std::lround(clamped / TopValue() * (plot.bottom - plot.top)));
}

int CDayChart::XOf(int dayNumber, const CRect& plot) const
{
    const long long span = static_cast<long long>(m_data.last) - m_data.first + 1;
    const long long offset = static_cast<long long>(dayNumber) - m_data.first;
    return plot.left + static_cast<int>(offset * (plot.right - plot.left) / std::max(1LL, span));
}

void CDayChart::WeightRange(double& low, double& high) const
{
    low = 0, high = 2;
    if (m_trend.empty())
        return;
    double least = m_trend.front().trend, most = least;
    for (const CWeightTrendPoint& point : m_trend)
        least = std::min(least, point.trend), most = std::max(most, point.trend);
    low = std::floor(least - 0.5);
    high = std::max(std::ceil(most + 0.5), low + 2);
}

int CDayChart::YOfKg(double kg, const CRect& plot) const
{
    double low = 0, high = 0;
    WeightRange(low, high);
    return plot.bottom - static_cast<int>(std::lround((kg - low) / (high - low) * (plot.bottom - plot.top)));
}

CPoint CDayChart::TrendPoint(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_trend.size()) || !m_hWnd)
        return CPoint(0, 0);
    const CRect plot = PlotArea();
    const CWeightTrendPoint& point = m_trend[static_cast<std::size_t>(index)];
    return CPoint((XOf(point.day, plot) + XOf(point.day + 1, plot)) / 2, YOfKg(point.trend, plot));
}

CRect CDayChart::BarRect(int index) const
{
    if (index < 0 || index >= GetCount() || !m_hWnd)
        return CRect();
    const CRect plot = PlotArea();
    const int number = m_data.days[static_cast<std::size_t>(index)].number;
    int left = XOf(number, plot);
    int right = XOf(number + 1, plot);
    // A gap between neighbours where a day is wide enough for one.
    if (right - left >= 4)
        ++left, --right;
    right = std::max(right, left + 1);
    int top = YOf(m_data.days[static_cast<std::size_t>(index)].total, plot);
    top = std::min(top, static_cast<int>(plot.bottom) - 1); // a day of 0 points still shows
    return CRect(left, top, right, plot.bottom);
}

CRect CDayChart::AverageLabelRect() const
{
    if (!m_hWnd)
        return CRect();
    CClientDC dc(const_cast<CDayChart*>(this));
    return AverageLabelRect(dc);
}

CRect CDayChart::AverageLabelRect(CDC& dc) const
{
    if (m_data.days.empty() || !m_hWnd)
        return CRect();
    const CRect plot = PlotArea();
    const CSize extent = dc.GetTextExtent(AverageText(m_data.average));
    const int width = static_cast<int>(extent.cx) + 3; // the text and its patch's margins
    const int height = static_cast<int>(extent.cy);
    const int y = YOf(m_data.average, plot);
    // Just above the line, else just below it; from the right, the first gap between the bars
    // (with room for a selection's frame) that the label fits in.
    for (const int top : {y - height - 1, y + 2}) {
        if (top < plot.top || top + height > plot.bottom)
            continue;
        int right = plot.right - 2;
        for (int i = GetCount() - 1; i >= -1; --i) {
            CRect bar = i >= 0 ? BarRect(i) : CRect(plot.left - 1, plot.top, plot.left + 1, plot.bottom);
            bar.left -= 3, bar.right += 3, bar.top -= 3;
            if (bar.top >= top + height || bar.left >= right)
                continue; // below the label's row, or right of the room left
            if (right - bar.right >= width)
                return CRect(right - width, top, right, top + height);
            right = std::min(right, static_cast<int>(bar.left));
        }
    }
    // No room beside the line: below the chart, between the first and the last date.
    const int left = (plot.left + plot.right - width) / 2;
    return CRect(left, plot.bottom + 2, left + width, plot.bottom + 2 + height);
}

int CDayChart::BarFromPoint(CPoint point) const
{
    const CRect plot = PlotArea();
    if (point.y < plot.top || point.y >= plot.bottom + Scaled(*this, kBottomMargin) || GetCount() == 0)
        return -1;
    // The bar nearest to the point's column: bars are in date order, left to right.
    int best = -1;
    int bestDistance = kHitSlack + 1;
    const auto first = std::lower_bound(m_data.days.begin(), m_data.days.end(), point.x,
                                        [&](const COverviewDay& day, int x) { return XOf(day.number + 1, plot) <= x; });
    const int at = static_cast<int>(first - m_data.days.begin());
    for (int i = std::max(0, at - 2); i < std::min(GetCount(), at + 3); ++i) {
        const CRect bar = BarRect(i);
        const int distance = point.x < bar.left     ? bar.left - point.x
                             : point.x >= bar.right ? point.x - bar.right + 1
                                                    : 0;
        if (distance < bestDistance)
            best = i, bestDistance = distance;
    }
    return best;
}

// ---- painting -----------------------------------------------------------------------------

BOOL CDayChart::OnEraseBkgnd(CDC*)
{
    return TRUE; // the paint covers the whole window
}

void CDayChart::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CColors colors = Colors();
    dc.FillSolidRect(&client, colors.back);
    const CRect plot = PlotArea();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colors.text);

    // Axes and the values along the left edge.
    CRect line(plot.left - 1, plot.top, plot.left, plot.bottom + 1);
    dc.FillSolidRect(&line, colors.axis);
    line = CRect(plot.left - 1, plot.bottom, plot.right, plot.bottom + 1);
    dc.FillSolidRect(&line, colors.axis);
    const CSize digit = dc.GetTextExtent("0");
    for (const double value : {0.0, kLimit, TopValue()}) {
        CString text;
        text.Format("%.0f", value);
        CRect label(client.left, YOf(value, plot) - digit.cy / 2, plot.left - 4, YOf(value, plot) + digit.cy / 2 + 1);
        dc.DrawText(text, &label, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }

    // The bars.
    for (int i = 0; i < GetCount(); ++i) {
        const CRect bar = BarRect(i);
        const double total = m_data.days[static_cast<std::size_t>(i)].total;
        dc.FillSolidRect(&bar, total > kLimit ? colors.over : colors.bar);
    }

    // Each week's average across its days, the limit and the period's average across the
    // whole period.
    for (const COverviewWeek& week : m_data.weeks) {
        const int y = YOf(week.average, plot);
        CRect stroke(std::max(XOf(week.monday, plot), static_cast<int>(plot.left)), y - 1,
                     std::min(XOf(week.monday + 7, plot), static_cast<int>(plot.right)), y + 1);
        dc.FillSolidRect(&stroke, colors.week);
    }
    line = CRect(plot.left, YOf(kLimit, plot), plot.right, YOf(kLimit, plot) + 1);
    dc.FillSolidRect(&line, colors.text);
    if (!m_data.days.empty()) {
        const int y = YOf(m_data.average, plot);
        line = CRect(plot.left, y, plot.right, y + 1);
        dc.FillSolidRect(&line, colors.average);
        // On a patch of the background, where no bar is: the newest days are the ones looked at.
        const CRect patch = AverageLabelRect(dc);
        CRect label(patch.left + 2, patch.top, patch.right - 1, patch.bottom);
        dc.FillSolidRect(&patch, colors.back);
        dc.SetTextColor(colors.average);
        dc.DrawText(AverageText(m_data.average), &label, DT_RIGHT | DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP);
        dc.SetTextColor(colors.text);
    }

    DrawTrend(dc, plot, client, colors);

    // The period's first and last date below it.
    CRect dates(plot.left, plot.bottom + 2, plot.right, client.bottom);
    dc.DrawText(DateText(m_data.first), &dates, DT_LEFT | DT_SINGLELINE | DT_TOP);
    dc.DrawText(DateText(m_data.last), &dates, DT_RIGHT | DT_SINGLELINE | DT_TOP);
    if (m_data.days.empty()) {
        CRect middle = plot;
        dc.DrawText("Geen dagen in deze periode", &middle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // The selected bar and the bar under the mouse are framed, wide enough to see on a narrow bar.
    CBrush* oldBrush = dc.SelectObject(CBrush::Stock(NULL_BRUSH));
    CPen selected(PS_SOLID, 1, colors.text);
    CPen hot(PS_SOLID, 1, colors.hotFrame);
    for (const auto& [index, pen] : {std::pair{m_hot, &hot}, std::pair{m_sel, &selected}}) {
        if (index < 0)
            continue;
        CRect frame = BarRect(index);
        frame.left -= 2, frame.right += 2, frame.top -= 2;
        frame.top = std::max(frame.top, plot.top);
        CPen* oldPen = dc.SelectObject(pen);
        dc.Rectangle(&frame);
        dc.SelectObject(oldPen);
    }
    if (GetFocus() == this) {
        CRect focus = client;
        CPen ring(PS_SOLID, 1, colors.focus);
        CPen* oldPen = dc.SelectObject(&ring);
        dc.Rectangle(&focus);
        dc.SelectObject(oldPen);
    }
    dc.SelectObject(oldBrush);
}

// The trend over everything else, and its scale along the right edge: the low end, the middle
// and the high end, which names the unit.
void CDayChart::DrawTrend(CDC& dc, const CRect& plot, const CRect& client, const CColors& colors)
{
    if (m_trend.empty())
        return;
    CRect line(plot.right, plot.top, plot.right + 1, plot.bottom + 1);
    dc.FillSolidRect(&line, colors.axis);
    double low = 0, high = 0;
    WeightRange(low, high);
    const CSize digit = dc.GetTextExtent("0");
    dc.SetTextColor(colors.trend);
    for (const double kg : {low, (low + high) / 2, high}) {
        const int y = YOfKg(kg, plot);
        CRect tick(plot.right + 1, y, plot.right + 4, y + 1);
        dc.FillSolidRect(&tick, colors.axis);
        CRect label(plot.right + 5, y - digit.cy / 2, client.right, y + digit.cy / 2 + 1);
        dc.DrawText(kg == high ? KgText(kg) + " kg" : KgText(kg), &label,
                    DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }
    dc.SetTextColor(colors.text);

    std::vector<POINT> points;
    points.reserve(m_trend.size());
    for (int i = 0; i < static_cast<int>(m_trend.size()); ++i) {
        const CPoint at = TrendPoint(i);
        points.push_back({at.x, at.y});
    }
    CPen pen(PS_SOLID, 2, colors.trend);
    CPen* oldPen = dc.SelectObject(&pen);
    if (points.size() > 1)
        dc.Polyline(points.data(), static_cast<int>(points.size()));
    dc.SelectObject(oldPen);
    // A single weighing is a dot, not a line.
    if (points.size() == 1) {
        CRect dot(points[0].x - 2, points[0].y - 2, points[0].x + 3, points[0].y + 3);
        dc.FillSolidRect(&dot, colors.trend);
    }
}

// ---- mouse and keys -----------------------------------------------------------------------

void CDayChart::OnMouseMove(UINT, CPoint point)
{
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_trackingLeave = _TrackMouseEvent(&tme);
    }
    const int hot = BarFromPoint(point);
    if (hot != m_hot) {
        m_hot = hot;
        Invalidate();
        Notify(kHotChange);
    }
}

LRESULT CDayChart::OnMouseLeave(WPARAM, LPARAM)
{
    m_trackingLeave = false;
    if (m_hot != -1) {
        m_hot = -1;
        Invalidate();
        Notify(kHotChange);
    }
    return 0;
}

void CDayChart::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    const int index = BarFromPoint(point);
    if (index < 0)
        return;
    Select(index, true);
    Notify(kActivate);
}

LRESULT CDayChart::OnKeyDown(WPARAM key, LPARAM)
{
    if (GetCount() == 0)
        return 0;
    switch (key) {
    case VK_LEFT:
    case VK_DOWN:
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

void CDayChart::OnFocusChange(CWnd*)
{
    Invalidate();
    Default();
}
