// A bar chart of day totals: a bar for every logged day of a period, placed by its date (a day
// without a section leaves a gap), red above the day's budget; a line at the budget (a step where
// it changes), a line at the period's average, and each week's average as a stroke across its
// week. The mouse or the arrow keys pick a bar; the parent hears of it by WM_COMMAND with the
// notification codes below. It takes over a static of a dialog template when the dialog binds it.
//
// Over the bars it can draw the weight trend as a line on a scale of its own, in kg along the
// right edge, so that points and weight are seen moving together.
#pragma once
#include "diet/Diet.h"

#include "controls/Chart.h"
#include "daylog/Overview.h"
#include "daylog/WeightTrend.h"

class CDayChart : public CChart {
public:
    CDayChart();

    // The colours wanted on a light background; the chart draws each as it stands out enough
    // from the palette's background (Colors).
    static constexpr COLORREF kBarColor = RGB(70, 120, 180);
    static constexpr COLORREF kOverColor = RGB(210, 0, 0);
    static constexpr COLORREF kAverageColor = RGB(0, 140, 0);
    static constexpr COLORREF kWeekColor = RGB(240, 140, 0);
    static constexpr COLORREF kTrendColor = RGB(130, 0, 170);
    static constexpr COLORREF kHotFrameColor = RGB(110, 110, 110);

    // What the chart draws with in the palette in use: its background, the text (the values, the
    // dates, the budget's line and the selected bar's frame in it too), the base's axes and focus
    // frame, and every colour above, each of them with a contrast of at least kAfxReadableContrast
    // against the background.
    struct CColors : CFrameColors {
        COLORREF bar, over, average, week, trend, hotFrame;
    };
    // On paper (paper true), for a white sheet.
    static CColors Colors(bool paper = false);

    // Shows an overview; no bar is selected afterwards. The selected bar and the bar under the
    // mouse are the chart's (GetCurSel, GetHot).
    void SetData(const COverview& overview);
    const COverview& GetData() const { return m_data; }
    int GetCount() const override { return static_cast<int>(m_data.days.size()); }

    // Where a bar is drawn, in client coordinates (empty for no such bar), and the bar at a
    // client point (-1 for none).
    CRect BarRect(int index) const;
    int BarFromPoint(CPoint point) const;
    // The value the chart's top edge stands for.
    double TopValue() const;
    // Where the budget's line is drawn on a day of the period, in client coordinates (its y).
    int BudgetY(int day) const;
    // Where the period's average is written ("gem. 23.50"), in client coordinates: beside its
    // line where that covers no bar, else below the chart between the dates. Empty without days.
    CRect AverageLabelRect() const;

    // The weight trend's points to draw, in date order, on days of the overview's period (set
    // the overview first). None: no line and no scale at the right.
    void SetTrend(std::vector<CWeightTrendPoint> points);
    const std::vector<CWeightTrendPoint>& GetTrend() const { return m_trend; }
    bool HasWeightAxis() const { return !m_trend.empty(); }
    // The kilograms the right scale runs from (the bottom edge) to (the top edge): whole kg, at
    // least 2 apart, with room around the trend.
    void WeightRange(double& low, double& high) const;
    // Where a trend point is drawn, in client coordinates: in the middle of its day's column.
    CPoint TrendPoint(int index) const;

protected:
    CMargins Margins() const override;
    CFrameColors FrameColors() const override;
    int ItemFromPoint(CPoint point) const override { return BarFromPoint(point); }
    void Draw(CDC& dc, const CRect& plot, const CRect& client) override;
    void DrawItemFrames(CDC& dc, const CRect& plot, int selected, int hot) override;

private:
    int YOf(double value, const CRect& plot) const;
    int YOfKg(double kg, const CRect& plot) const;
    CRect AverageLabelRect(CDC& dc) const;
    void DrawTrend(CDC& dc, const CRect& plot, const CRect& client, const CColors& colors);

    COverview m_data;
    std::vector<CWeightTrendPoint> m_trend;
};
