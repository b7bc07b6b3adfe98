#include "WeightChart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Room for the kilograms on the left and the dates below.
constexpr int kLeftMargin = 34;
constexpr int kBottomMargin = 16;
constexpr int kTopMargin = 6;
constexpr int kRightMargin = 6;

// The margins are made for the 11-pixel font the windows were first drawn in, and grow with the
// chart's own font (the desktop's), so that its labels keep their room.
int Scaled(const CWnd& chart, int pixels)
{
    LOGFONT lf;
    const CFont* font = chart.GetFont();
    const int height = font && font->GetLogFont(&lf) ? std::abs(static_cast<int>(lf.lfHeight)) : 0;
    return height > 11 ? (pixels * height + 5) / 11 : pixels;
}
// How far beside a dot the mouse may be and still point at it.
constexpr int kHitSlack = 6;
constexpr int kDotRadius = 2;
// One dot of the grid every so many pixels.
constexpr int kGridStep = 3;

CString DateText(int dayNumber)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    CString text;
    text.Format("%02d-%02d-%04d", day, month, year);
    return text;
}

// A value of the axis: whole kilograms where the steps are whole, else with the Dutch comma.
CString AxisText(int tenths, bool wholeSteps)
{
    CString text;
    if (wholeSteps)
        text.Format("%d", tenths / 10);
    else
        text.Format("%d,%d", tenths / 10, tenths % 10);
    return text;
}

} // namespace

const CMessageTable& CWeightChart::GetMessageMap() const
{
    static const CMessageTable table = CMessageTable::Of(CStatic::GetMessageMap())
                                           .On(WM_PAINT, &CWeightChart::OnPaint)
                                           .On(WM_ERASEBKGND, &CWeightChart::OnEraseBkgnd)
                                           .On(WM_LBUTTONDOWN, &CWeightChart::OnLButtonDown)
                                           .On(WM_KEYDOWN, &CWeightChart::OnKeyDown)
                                           .On(WM_SETFOCUS, &CWeightChart::OnFocusChange)
                                           .On(WM_KILLFOCUS, &CWeightChart::OnFocusChange);
    return table;
}

void CWeightChart::PreSubclassWindow()
{
    // A keyboard user reaches the chart with Tab and walks its weighings with the arrow keys.
    ModifyStyle(0, WS_TABSTOP);
    CStatic::PreSubclassWindow();
}

void CWeightChart::SetData(std::vector<CWeightTrendPoint> points, int first, int last)
{
    m_points = std::move(points);
    m_first = first;
    m_last = std::max(first, last);
    m_sel = -1;
    WorkOutAxis();
    if (m_hWnd)
        Invalidate();
}

void CWeightChart::SetGoal(int goalTenths)
{
    m_goal = goalTenths > 0 ? goalTenths : 0;
    WorkOutAxis();
    if (m_hWnd)
        Invalidate();
}

void CWeightChart::SetCurSel(int index)
{
    Select(index, false);
}

void CWeightChart::Select(int index, bool notify)
{
    if (index < -1 || index >= GetCount())
        index = -1;
    if (index == m_sel)
        return;
    m_sel = index;
    Invalidate();
    if (notify) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), kSelChange),
                                reinterpret_cast<LPARAM>(m_hWnd));
    }
}

// ---- geometry -----------------------------------------------------------------------------

// Round steps, so that some four labels cover what is shown, the goal included.
void CWeightChart::WorkOutAxis()
{
    m_axis.clear();
    if (m_points.empty() && m_goal == 0)
        return;
    double low = m_goal > 0 ? m_goal : 1e9;
    double high = m_goal > 0 ? m_goal : -1e9;
    for (const CWeightTrendPoint& point : m_points) {
        low = std::min({low, static_cast<double>(point.tenths), point.trend * 10});
        high = std::max({high, static_cast<double>(point.tenths), point.trend * 10});
    }
    int bottom = 0, top = 0, step = 0;
    for (const int candidate : {5, 10, 20, 50, 100, 200, 500, 1000}) {
        step = candidate;
        bottom = static_cast<int>(std::floor(low / step)) * step;
        top = static_cast<int>(std::ceil(high / step)) * step;
        if (top == bottom)
            bottom -= step, top += step;
        if ((top - bottom) / step <= 5)
            break;
    }
    for (int value = bottom; value <= top; value += step)
        m_axis.push_back(value);
}

std::vector<int> CWeightChart::AxisTenths() const
{
    return m_axis;
}

CRect CWeightChart::PlotArea() const
{
    CRect client;
    GetClientRect(&client);
    const int left = Scaled(*this, kLeftMargin);
    const int top = Scaled(*this, kTopMargin);
    return CRect(client.left + left, client.top + top,
                 std::max(client.left + left + 1, static_cast<int>(client.right) - Scaled(*this, kRightMargin)),
                 std::max(client.top + top + 1, static_cast<int>(client.bottom) - Scaled(*this, kBottomMargin)));
}

int CWeightChart::YOf(double tenths, const CRect& plot) const
{
    if (m_axis.size() < 2)
        return plot.bottom;
    const double bottom = m_axis.front(), top = m_axis.back();
    const double share = (std::clamp(tenths, bottom, top) - bottom) / (top - bottom);
    return plot.bottom - static_cast<int>(std::lround(share * (plot.bottom - plot.top)));
}

// The middle of the day's column, the day chart's column for the same day.
int CWeightChart::XOf(int dayNumber, const CRect& plot) const
{
    const long long span = static_cast<long long>(m_last) - m_first + 1;
    const long long offset = static_cast<long long>(dayNumber) - m_first;
    const long long width = plot.right - plot.left;
    return plot.left + static_cast<int>((2 * offset + 1) * width / (2 * span));
}

CPoint CWeightChart::DotCentre(int index) const
{
    if (index < 0 || index >= GetCount() || !m_hWnd)
        return CPoint(-1, -1);
    const CRect plot = PlotArea();
    const CWeightTrendPoint& point = m_points[static_cast<std::size_t>(index)];
    return CPoint(XOf(point.day, plot), YOf(point.tenths, plot));
}

int CWeightChart::DotFromPoint(CPoint point) const
{
    const CRect plot = PlotArea();
    if (GetCount() == 0 || point.y < plot.top - kHitSlack || point.y > plot.bottom + kHitSlack)
        return -1;
    // The dots are in date order, left to right: look beside the first one at or right of the point.
    const auto at = std::lower_bound(m_points.begin(), m_points.end(), point.x,
                                     [&](const CWeightTrendPoint& p, int x) { return XOf(p.day, plot) < x; });
    const int near = static_cast<int>(at - m_points.begin());
    int best = -1;
    int bestDistance = kHitSlack + 1;
    for (int i = std::max(0, near - 1); i < std::min(GetCount(), near + 1); ++i) {
        const int distance = std::abs(XOf(m_points[static_cast<std::size_t>(i)].day, plot) - point.x);
        if (distance < bestDistance)
            best = i, bestDistance = distance;
    }
    return best;
}

CWeightChart::CColors CWeightChart::Colors()
{
    CColors c;
    c.back = GetSysColor(COLOR_WINDOW);
    const auto readable = [&c](COLORREF wanted) { return AfxReadableColor(wanted, c.back); };
    c.text = readable(GetSysColor(COLOR_WINDOWTEXT));
    c.axis = readable(kAxisColor);
    c.grid = readable(c.back);
    c.dot = readable(kDotColor);
    c.trend = readable(kTrendColor);
    c.goal = readable(kGoalColor);
    c.focus = readable(kFocusColor);
    return c;
}

// ---- painting -----------------------------------------------------------------------------

BOOL CWeightChart::OnEraseBkgnd(CDC*)
{
    return TRUE; // the paint covers the whole window
}

void CWeightChart::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const CColors colors = Colors();
    dc.FillSolidRect(&client, colors.back);
    const CRect plot = PlotArea();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colors.text);

    // Axes, and the kilograms along the left edge with dotted lines across.
    CRect line(plot.left - 1, plot.top, plot.left, plot.bottom + 1);
    dc.FillSolidRect(&line, colors.axis);
    line = CRect(plot.left - 1, plot.bottom, plot.right, plot.bottom + 1);
    dc.FillSolidRect(&line, colors.axis);
    const CSize digit = dc.GetTextExtent("0");
    const bool wholeSteps = m_axis.size() < 2 || (m_axis[1] - m_axis[0]) % 10 == 0;
    for (const int value : m_axis) {
        const int y = YOf(value, plot);
        for (int x = plot.left + 1; y < plot.bottom && x < plot.right; x += kGridStep) {
            const CRect dot(x, y, x + 1, y + 1);
            dc.FillSolidRect(&dot, colors.grid);
        }
        CRect label(client.left, y - digit.cy / 2, plot.left - 4, y + digit.cy / 2 + 1);
        dc.DrawText(AxisText(value, wholeSteps), &label, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }

    // The goal across the whole period.
    if (m_goal > 0) {
        const int y = YOf(m_goal, plot);
        line = CRect(plot.left, y - 1, plot.right, y + 1);
        dc.FillSolidRect(&line, colors.goal);
    }

    // The dots, then the trend over them. Where the dots crowd (years of daily weighings),
    // small squares, which a dot of a few pixels is all the same.
    const bool crowded = GetCount() * 4 > plot.right - plot.left;
    CBrush dotBrush(colors.dot);
    CPen dotPen(PS_SOLID, 1, colors.dot);
    CBrush* oldBrush = dc.SelectObject(&dotBrush);
    CPen* oldPen = dc.SelectObject(&dotPen);
    std::vector<POINT> trend;
    trend.reserve(m_points.size());
    for (const CWeightTrendPoint& point : m_points) {
        const int x = XOf(point.day, plot);
        const int y = YOf(point.tenths, plot);
        if (crowded) {
            CRect dot(x - 1, y - 1, x + 1, y + 1);
            dc.FillSolidRect(&dot, colors.dot);
        } else {
            dc.Ellipse(x - kDotRadius, y - kDotRadius, x + kDotRadius + 1, y + kDotRadius + 1);
        }
        const POINT at{x, YOf(point.trend * 10, plot)};
        if (trend.empty() || trend.back().x != at.x || trend.back().y != at.y)
            trend.push_back(at);
    }
    CPen trendPen(PS_SOLID, 2, colors.trend);
    dc.SelectObject(&trendPen);
    if (trend.size() == 1)
        trend.push_back({trend[0].x + 1, trend[0].y});
    dc.Polyline(trend.data(), static_cast<int>(trend.size()));

    // The period's first and last date below it.
    CRect dates(plot.left, plot.bottom + 2, plot.right, client.bottom);
    dc.DrawText(DateText(m_first), &dates, DT_LEFT | DT_SINGLELINE | DT_TOP);
    dc.DrawText(DateText(m_last), &dates, DT_RIGHT | DT_SINGLELINE | DT_TOP);
    if (m_points.empty()) {
        CRect middle = plot;
        dc.DrawText("Geen wegingen in deze periode", &middle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // The selected weighing is ringed, and the chart while it has the focus.
    dc.SelectObject(CBrush::Stock(NULL_BRUSH));
    CPen ringPen(PS_SOLID, 2, colors.text);
    if (m_sel >= 0) {
        const CPoint centre = DotCentre(m_sel);
        dc.SelectObject(&ringPen);
        dc.Ellipse(centre.x - 5, centre.y - 5, centre.x + 6, centre.y + 6);
    }
    if (GetFocus() == this) {
        CPen ring(PS_SOLID, 1, colors.focus);
        dc.SelectObject(&ring);
        dc.Rectangle(&client);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// ---- mouse and keys -----------------------------------------------------------------------

void CWeightChart::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    const int index = DotFromPoint(point);
    if (index >= 0)
        Select(index, true);
}

LRESULT CWeightChart::OnKeyDown(WPARAM key, LPARAM)
{
    if (GetCount() == 0)
        return Default();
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

void CWeightChart::OnFocusChange(CWnd*)
{
    Invalidate();
    Default();
}
