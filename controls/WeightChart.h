// A chart of weighings: a dot for every weighing of a period, placed by its date as the day
// chart places its bars, the trend as a line through the weighings' trends, and the goal, when
// there is one, as a horizontal line. The y axis is in kilograms, labelled at a few round values
// around what is shown. The mouse or the arrow keys pick a weighing; the parent hears of it by
// WM_COMMAND with kSelChange. It takes over a static of a dialog template when the dialog binds it.
#pragma once

#include "controls/Chart.h"
#include "daylog/WeightTrend.h"

#include <vector>

class CWeightChart : public CChart {
public:
    CWeightChart();

    // The colours wanted on a light background; the chart draws each as it stands out enough
    // from the palette's background (Colors).
    static constexpr COLORREF kDotColor = RGB(70, 120, 180);
    static constexpr COLORREF kTrendColor = RGB(210, 90, 0);
    static constexpr COLORREF kGoalColor = RGB(0, 140, 0);

    // What the chart draws with in the palette in use: its background, the text (the values, the
    // dates and the selected weighing's ring in it too), the base's axes and focus frame, and every
    // colour above, each of them with a contrast of at least kAfxReadableContrast against the
    // background. The grid is the
    // faintest grey that has it, and dotted, so that it stays behind the lines.
    struct CColors : CFrameColors {
        COLORREF grid, dot, trend, goal;
    };
    // On paper (paper true), for a white sheet.
    static CColors Colors(bool paper = false);

    // Shows the weighings of the days first to last (their trends already worked out); none is
    // selected afterwards.
    void SetData(std::vector<CWeightTrendPoint> points, int first, int last);
    const std::vector<CWeightTrendPoint>& GetData() const { return m_points; }
    int GetCount() const override { return static_cast<int>(m_points.size()); }
    // The goal in tenths of a kilogram; 0 for none.
    void SetGoal(int goalTenths);
    int GetGoal() const { return m_goal; }

    // Where a weighing's dot stands, in client coordinates; the weighing whose dot is nearest to
    // a client point's column (-1 when none is near).
    CPoint DotCentre(int index) const;
    int DotFromPoint(CPoint point) const;
    // The labelled values of the y axis, in tenths of a kilogram, lowest first; the first and
    // the last are the plot's bottom and top.
    std::vector<int> AxisTenths() const;

protected:
    CMargins Margins() const override;
    CFrameColors FrameColors() const override;
    int ItemFromPoint(CPoint point) const override { return DotFromPoint(point); }
    void Draw(CDC& dc, const CRect& plot, const CRect& client) override;
    void DrawItemFrames(CDC& dc, const CRect& plot, int selected, int hot) override;

private:
    int YOf(double tenths, const CRect& plot) const;
    void WorkOutAxis();

    std::vector<CWeightTrendPoint> m_points;
    int m_goal = 0;
    std::vector<int> m_axis; // AxisTenths, worked out when the data or the goal change
};
