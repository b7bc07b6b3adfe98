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

// How far beside a dot the mouse may be and still point at it.
constexpr int kHitSlack = 6;
constexpr int kDotRadius = 2;
// One dot of the grid every so many pixels.
constexpr int kGridStep = 3;

// A value of the axis: whole kilograms where the steps are whole, else with the Dutch comma.
CString AxisText(int tenths, bool wholeSteps)
{
    // With steps of 5 tenths a value of 725 reads 72,5. With steps of 10 or more every label is a
    // multiple of 10, so the whole division drops nothing.
    CString text;
    if (wholeSteps)
        text.Format("%d", tenths / 10);
    else
        text.Format("%d,%d", tenths / 10, tenths % 10);
    return text;
}

} // namespace

CWeightChart::CWeightChart() : CChart({false, false, "Geen wegingen in deze periode"}) {}

CChart::CMargins CWeightChart::Margins() const
{
    return {kLeftMargin, kTopMargin, kRightMargin, kBottomMargin};
}

CChart::CFrameColors CWeightChart::FrameColors() const
{
    return Colors(OnPaper());
}

void CWeightChart::SetData(std::vector<CWeightTrendPoint> points, int first, int last)
{
    m_points = std::move(points);
    WorkOutAxis();
    SetPeriod(first, last);
}

void CWeightChart::SetGoal(int goalTenths)
{
    m_goal = goalTenths > 0 ? goalTenths : 0;
    WorkOutAxis();
    if (m_hWnd)
        Invalidate();
}

// ---- geometry -----------------------------------------------------------------------------

// Round steps, so that some four labels cover what is shown, the goal included.
void CWeightChart::WorkOutAxis()
{
    // Stays empty when there is neither a weighing nor a goal; YOf then puts everything at the
    // bottom.
    m_axis.clear();
    if (m_points.empty() && m_goal == 0)
        return;
    // Without a goal the range starts inside out, so that the first weighing replaces both ends.
    double low = m_goal > 0 ? m_goal : 1e9;
    double high = m_goal > 0 ? m_goal : -1e9;
    for (const CWeightTrendPoint& point : m_points) {
        // The trend is in kilograms and the weighing in tenths, hence the factor 10.
        low = std::min({low, static_cast<double>(point.tenths), point.trend * 10});
        high = std::max({high, static_cast<double>(point.tenths), point.trend * 10});
    }
    int bottom = 0, top = 0, step = 0;
    // Takes the first step that needs at most five intervals. For 718 to 743, steps of 5 would run
    // from 715 to 745, six intervals; steps of 10 run from 710 to 750, four intervals and five
    // labels. If no step is large enough, the last one is used with more labels.
    for (const int candidate : {5, 10, 20, 50, 100, 200, 500, 1000}) {
        step = candidate;
        bottom = static_cast<int>(std::floor(low / step)) * step;
        top = static_cast<int>(std::ceil(high / step)) * step;
        // A single value lying exactly on a step would give an axis of no height, and YOf divides
        // by that height. At 700 with steps of 5 the axis becomes 695 to 705.
        if (top == bottom)
            bottom -= step, top += step;
        if ((top - bottom) / step <= 5)
            break;
    }
    // Both ends are multiples of the step, so the last value pushed is exactly top; YOf relies on
    // the front and back being the ends of the plot.
    for (int value = bottom; value <= top; value += step)
        m_axis.push_back(value);
}

std::vector<int> CWeightChart::AxisTenths() const
{
    return m_axis;
}

int CWeightChart::YOf(double tenths, const CRect& plot) const
{
    if (m_axis.size() < 2)
        return plot.bottom;
    const double bottom = m_axis.front(), top = m_axis.back();
    // The share is 0 at the lowest label and 1 at the highest. Screen y grows downwards, so it is
    // taken off the bottom: on an axis of 710 to 750 and a plot from y 6 to 106, 720 has share
    // 0.25 and lands at 81.
    const double share = (std::clamp(tenths, bottom, top) - bottom) / (top - bottom);
    return plot.bottom - static_cast<int>(std::lround(share * (plot.bottom - plot.top)));
}

CPoint CWeightChart::DotCentre(int index) const
{
    if (index < 0 || index >= GetCount() || !HasArea())
        return CPoint(-1, -1);
    const CRect plot = PlotArea();
    const CWeightTrendPoint& point = m_points[static_cast<std::size_t>(index)];
    return CPoint(DayMiddle(point.day, plot), YOf(point.tenths, plot));
}

int CWeightChart::DotFromPoint(CPoint point) const
{
    const CRect plot = PlotArea();
    if (GetCount() == 0 || point.y < plot.top - kHitSlack || point.y > plot.bottom + kHitSlack)
        return -1;
    // The dots are in date order, left to right: look beside the first one at or right of the point.
    const auto at = std::lower_bound(m_points.begin(), m_points.end(), point.x,
                                     [&](const CWeightTrendPoint& p, int x) { return DayMiddle(p.day, plot) < x; });
    const int near = static_cast<int>(at - m_points.begin());
    int best = -1;
    int bestDistance = kHitSlack + 1;
    for (int i = std::max(0, near - 1); i < std::min(GetCount(), near + 1); ++i) {
        const int distance = std::abs(DayMiddle(m_points[static_cast<std::size_t>(i)].day, plot) - point.x);
        if (distance < bestDistance)
            best = i, bestDistance = distance;
    }
    return best;
}

CWeightChart::CColors CWeightChart::Colors(bool paper)
{
    const CFrameColors frame = PaletteFrameColors(paper);
    return {frame, Readable(frame.back, frame), Readable(kDotColor, frame), Readable(kTrendColor, frame),
            Readable(kGoalColor, frame)};
}

// ---- painting -----------------------------------------------------------------------------

void CWeightChart::Draw(CDC& dc, const CRect& plot, const CRect& client)
{
    const CColors colors = Colors(OnPaper());
    // The kilograms along the left edge with dotted lines across.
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
        CRect line(plot.left, y - 1, plot.right, y + 1);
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
        const int x = DayMiddle(point.day, plot);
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
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The selected weighing is ringed.
void CWeightChart::DrawItemFrames(CDC& dc, const CRect&, int selected, int)
{
    if (selected < 0)
        return;
    CPen ringPen(PS_SOLID, 2, Colors().text);
    CPen* oldPen = dc.SelectObject(&ringPen);
    const CPoint centre = DotCentre(selected);
    dc.Ellipse(centre.x - 5, centre.y - 5, centre.x + 6, centre.y + 6);
    dc.SelectObject(oldPen);
}
