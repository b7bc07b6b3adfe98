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

CDayChart::CColors CDayChart::Colors(bool paper)
{
    const CFrameColors frame = PaletteFrameColors(paper);
    return {frame,
            Readable(kBarColor, frame),
            Readable(kOverColor, frame),
            Readable(kAverageColor, frame),
            Readable(kWeekColor, frame),
            Readable(kTrendColor, frame),
            Readable(kHotFrameColor, frame)};
}

CDayChart::CDayChart() : CChart({true, true, "Geen dagen in deze periode"}) {}

CChart::CFrameColors CDayChart::FrameColors() const
{
    return Colors(OnPaper());
}

CChart::CMargins CDayChart::Margins() const
{
    return {kLeftMargin, kTopMargin, HasWeightAxis() ? kWeightMargin : kRightMargin, kBottomMargin};
}

void CDayChart::SetData(const COverview& overview)
{
    m_data = overview;
    SetPeriod(overview.first, overview.last);
}

void CDayChart::SetTrend(std::vector<CWeightTrendPoint> points)
{
    m_trend = std::move(points);
    if (m_hWnd)
        Invalidate();
}

// ---- geometry -----------------------------------------------------------------------------

double CDayChart::TopValue() const
{
    // The budget and a little above it always show, so that a quiet period is not drawn as if
    // every day were at the top.
    double highest = kDietDailyPoints * 1.25;
    for (const CBudgetChange& step : m_data.budgets)
        highest = std::max(highest, step.Points() * 1.25);
    for (const COverviewDay& day : m_data.days)
        if (std::isfinite(day.total))
            highest = std::max(highest, day.total * 1.05);
    return std::ceil(highest / 10.0) * 10.0;
}

int CDayChart::BudgetY(int day) const
{
    if (!HasArea())
        return 0;
    double budget = kDietDailyPoints;
    for (const CBudgetChange& step : m_data.budgets)
        if (step.day <= day)
            budget = step.Points();
    return YOf(budget, PlotArea());
}

int CDayChart::YOf(double value, const CRect& plot) const
{
    const double clamped = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, TopValue());
    return plot.bottom - static_cast<int>(std::lround(clamped / TopValue() * (plot.bottom - plot.top)));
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
    if (index < 0 || index >= static_cast<int>(m_trend.size()) || !HasArea())
        return CPoint(0, 0);
    const CRect plot = PlotArea();
    const CWeightTrendPoint& point = m_trend[static_cast<std::size_t>(index)];
    return CPoint((DayLeft(point.day, plot) + DayLeft(point.day + 1, plot)) / 2, YOfKg(point.trend, plot));
}

CRect CDayChart::BarRect(int index) const
{
    if (index < 0 || index >= GetCount() || !HasArea())
        return CRect();
    const CRect plot = PlotArea();
    const int number = m_data.days[static_cast<std::size_t>(index)].number;
    int left = DayLeft(number, plot);
    int right = DayLeft(number + 1, plot);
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
    if (m_data.days.empty() || !HasArea())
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
    if (point.y < plot.top || point.y >= plot.bottom + Scaled(kBottomMargin) || GetCount() == 0)
        return -1;
    // The bar nearest to the point's column: bars are in date order, left to right.
    int best = -1;
    int bestDistance = kHitSlack + 1;
    const auto first =
        std::lower_bound(m_data.days.begin(), m_data.days.end(), point.x,
                         [&](const COverviewDay& day, int x) { return DayLeft(day.number + 1, plot) <= x; });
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

void CDayChart::Draw(CDC& dc, const CRect& plot, const CRect& client)
{
    const CColors colors = Colors(OnPaper());
    // The values along the left edge: the budget as it stands at the period's end.
    const CSize digit = dc.GetTextExtent("0");
    const double budget = m_data.budgets.empty() ? kDietDailyPoints : m_data.budgets.back().Points();
    for (const double value : {0.0, budget, TopValue()}) {
        CString text;
        text.Format(value == std::floor(value) ? "%.0f" : "%.1f", value);
        CRect label(client.left, YOf(value, plot) - digit.cy / 2, plot.left - 4, YOf(value, plot) + digit.cy / 2 + 1);
        dc.DrawText(text, &label, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    }

    // The bars.
    for (int i = 0; i < GetCount(); ++i) {
        const CRect bar = BarRect(i);
        const COverviewDay& day = m_data.days[static_cast<std::size_t>(i)];
        dc.FillSolidRect(&bar, BudgetIsOver(day.total, day.budget) ? colors.over : colors.bar);
    }

    // Each week's average across its days, the budget and the period's average across the
    // whole period.
    for (const COverviewWeek& week : m_data.weeks) {
        const int y = YOf(week.average, plot);
        CRect stroke(std::max(DayLeft(week.monday, plot), static_cast<int>(plot.left)), y - 1,
                     std::min(DayLeft(week.monday + 7, plot), static_cast<int>(plot.right)), y + 1);
        dc.FillSolidRect(&stroke, colors.week);
    }
    // The budget's line, a step up or down on the day it changes.
    CRect line;
    for (std::size_t i = 0; i < m_data.budgets.size(); ++i) {
        const CBudgetChange& step = m_data.budgets[i];
        const int left = i == 0 ? static_cast<int>(plot.left) : DayLeft(step.day, plot);
        const int right =
            i + 1 < m_data.budgets.size() ? DayLeft(m_data.budgets[i + 1].day, plot) : static_cast<int>(plot.right);
        const int y = YOf(step.Points(), plot);
        line = CRect(left, y, std::max(right, left + 1), y + 1);
        dc.FillSolidRect(&line, colors.text);
        if (i > 0) {
            const int before = YOf(m_data.budgets[i - 1].Points(), plot);
            line = CRect(left, std::min(before, y), left + 1, std::max(before, y) + 1);
            dc.FillSolidRect(&line, colors.text);
        }
    }
    if (m_data.budgets.empty()) {
        line = CRect(plot.left, YOf(kDietDailyPoints, plot), plot.right, YOf(kDietDailyPoints, plot) + 1);
        dc.FillSolidRect(&line, colors.text);
    }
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
}

// The selected bar and the bar under the mouse are framed, wide enough to see on a narrow bar.
void CDayChart::DrawItemFrames(CDC& dc, const CRect& plot, int selected, int hot)
{
    const CColors colors = Colors(OnPaper());
    CPen selectedPen(PS_SOLID, 1, colors.text);
    CPen hotPen(PS_SOLID, 1, colors.hotFrame);
    for (const auto& [index, pen] : {std::pair{hot, &hotPen}, std::pair{selected, &selectedPen}}) {
        if (index < 0)
            continue;
        CRect frame = BarRect(index);
        frame.left -= 2, frame.right += 2, frame.top -= 2;
        frame.top = std::max(frame.top, plot.top);
        CPen* oldPen = dc.SelectObject(pen);
        dc.Rectangle(&frame);
        dc.SelectObject(oldPen);
    }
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
