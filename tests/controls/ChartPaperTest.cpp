// The charts painted without a window, as a report's page paints them: into a picture in memory,
// at any place of it, with their bars, lines and dots; on paper in the colours for a white sheet
// whatever the desktop's palette, and otherwise in the palette's.
#include "controls/DayChart.h"
#include "controls/WeightChart.h"
#include "daylog/Overview.h"
#include "support/Palettes.h"
#include "support/Support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int kMonday = OverviewDayNumber(2027, 1, 4);

CLogDatedDay Logged(int offset, double total)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(kMonday + offset, year, month, day);
    CLogDatedDay logged;
    logged.year = year, logged.month = month, logged.day = day;
    logged.content.rows = {{"Brood", total}};
    logged.total = total;
    return logged;
}

// The week of 4 January 2027: a day under the budget, one over it, one under again.
COverview Week()
{
    return OverviewOfSpan({Logged(0, 20), Logged(2, 45.5), Logged(4, 38)}, {kMonday, kMonday + 6});
}

// How many pixels of the area have exactly that colour.
int Pixels(const CImageDC& image, const CRect& area, COLORREF color)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += image.GetPixel(x, y) == color ? 1 : 0;
    return n;
}

class ChartPaperTest : public testing::Test {
protected:
    SeamRecorder seams;
};

TEST_F(ChartPaperTest, ADayChartWithoutAWindowPaintsItsBarsAndLinesWhereItIsTold)
{
    for (const CTestPalette& p : TestPalettes()) {
        SCOPED_TRACE(p.name);
        const ScopedPalette palette(p.palette);
        for (const bool paper : {true, false}) {
            SCOPED_TRACE(paper ? "on paper" : "on the screen");
            CImageDC image(500, 260);
            image.m_bPrinting = paper ? TRUE : FALSE;
            CDayChart chart;
            chart.SetData(Week());
            // Off the picture's corner, as on a page below its text.
            const CRect area(50, 40, 450, 240);
            chart.Paint(image, area);
            const CDayChart::CColors colors = CDayChart::Colors(paper);
            EXPECT_EQ(colors.back, paper ? RGB(255, 255, 255) : GetSysColor(COLOR_WINDOW));
            EXPECT_EQ(image.GetPixel(area.left + 2, area.top + 2), colors.back);
            // Nothing outside the area it was given.
            EXPECT_EQ(image.GetPixel(20, 20), RGB(255, 255, 255));
            EXPECT_EQ(image.GetPixel(470, 250), RGB(255, 255, 255));
            // Two bars under the budget, one over it, each a column of a seventh of the plot.
            EXPECT_GT(Pixels(image, area, colors.bar), 2 * 20 * 40);
            EXPECT_GT(Pixels(image, area, colors.over), 20 * 100);
            // The budget's line across the plot, in the text's colour, and the average's.
            EXPECT_GT(Pixels(image, area, colors.text), 300);
            EXPECT_GT(Pixels(image, area, colors.average), 300);
            // No frame of a selection nor of the focus: a page has neither.
            EXPECT_EQ(Pixels(image, area, colors.focus), 0);
        }
    }
}

TEST_F(ChartPaperTest, AWeightChartWithoutAWindowPaintsItsDotsAndGoal)
{
    const ScopedPalette palette(TestPalettes().back().palette); // a dark one
    CImageDC image(400, 200);
    image.m_bPrinting = TRUE;
    CWeightChart chart;
    chart.SetData({{kMonday, 850, 85.0}, {kMonday + 3, 840, 84.9}, {kMonday + 6, 830, 84.71}}, kMonday, kMonday + 6);
    chart.SetGoal(800);
    chart.Paint(image, CRect(0, 0, 400, 200));
    const CWeightChart::CColors colors = CWeightChart::Colors(true);
    const CRect all(0, 0, 400, 200);
    EXPECT_EQ(image.GetPixel(2, 2), RGB(255, 255, 255));
    EXPECT_GT(Pixels(image, all, colors.dot), 3 * 9);
    EXPECT_GT(Pixels(image, all, colors.goal), 2 * 300);
    EXPECT_GT(Pixels(image, all, colors.text), 50); // the kilograms and the dates
}

} // namespace
