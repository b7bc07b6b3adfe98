// The item tip: its lines, its size from them, and how it is drawn.
#include "controls/ToolTip2.h"
#include "LinksTest.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ToolTip2, GetLine)
{
    struct Case {
        const char* text;
        int k;
        BOOL found;
        const char* line;
    };
    const Case cases[] = {
        {"", 0, TRUE, ""},
        {"", 1, FALSE, ""},
        {"een", 0, TRUE, "een"},
        {"een", 1, FALSE, "een"},
        {"een\ntwee", 0, TRUE, "een"},
        {"een\ntwee", 1, TRUE, "twee"},
        {"een\ntwee", 2, FALSE, "een\ntwee"},
        {"een\n\ndrie", 1, TRUE, ""},
        {"een\n\ndrie", 2, TRUE, "drie"},
        {"een\n", 1, TRUE, ""},
        {"\n", 0, TRUE, ""},
        {"een\r\ntwee", 0, TRUE, "een\r"}, // CR is an ordinary character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" line " << c.k);
        // Starting from a value that no case expects shows that GetLine writes the line even when
        // it returns FALSE.
        CString line = "stale";
        EXPECT_EQ(CToolTip2::GetLine(c.text, line, c.k), c.found);
        EXPECT_EQ(line, c.line);
    }
}

// Gives each test a fresh, hidden tip and a font to measure with. The expected sizes are computed
// from this font, so they hold only while its metrics match those of the font the tip draws with.
class ToolTip2Test : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tip.Create(nullptr)); // without owner the anchor is a screen point
        font.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    }
    void TearDown() override
    {
        // The tip is a member and outlives TearDown, so it has to be hidden before the visible
        // windows are counted.
        tip.Hide();
        EXPECT_EQ(VisibleTopLevelWindows(), 0) << "a window was left behind";
    }
    CSize Extent(const char* line)
    {
        CWindowDC dc(nullptr);
        dc.SelectObject(&font);
        return dc.GetTextExtent(line);
    }
    // Shown as the list box shows it: the pointer 20 pixels left of the anchor.
    CRect ShownAt(const char* text, POINT anchor)
    {
        // The pointer is put in place before Show, because the tip's monitor and side depend on
        // where it is.
        SetCursorPos(anchor.x - 20, anchor.y);
        tip.SetText(text);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(tip.Show(anchor));
        CRect r;
        tip.GetWindowRect(&r);
        return r;
    }

    CToolTip2 tip;
    CFont font;
};

TEST_F(ToolTip2Test, SizeIsWidestLinePlus7ByLinesTimesLineHeightPlus2)
{
    struct Case {
        const char* text;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"1.50 punten", {"1.50 punten"}},
        {"1.50 punten\n37.50 kCal", {"1.50 punten", "37.50 kCal"}},
        {"kort\n\neen langere regel", {"kort", "", "een langere regel"}}, // the empty line counts
        {"achteraf wit \n\n \t", {"achteraf wit"}},                       // trailing white space goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int widest = 0;
        for (const char* line : c.lines)
            widest = std::max(widest, static_cast<int>(Extent(line).cx));
        // One height serves for each line, the empty one included: three lines give 3 * lineHeight
        // + 2.
        const int lineHeight = Extent("x").cy;
        const CRect r = ShownAt(c.text, {100, 50});
        // The top left corner lies one pixel right of and below the anchor: {100, 50} gives (101,
        // 51).
        EXPECT_EQ(r, CRect(101, 51, 101 + widest + 7, 51 + static_cast<int>(c.lines.size()) * lineHeight + 2));
        // Show refuses while the tip is up, so without this the next case would fail in ShownAt.
        tip.Hide();
    }
}

TEST_F(ToolTip2Test, ShowsOnlyATextAndOnlyOnce)
{
    tip.SetText(" \n ");
    EXPECT_FALSE(tip.Show({10, 10}));
    EXPECT_FALSE(tip.IsWindowVisible());

    const CRect first = ShownAt("een", {10, 10});
    // A new text set while the tip is up must not resize or move the window; the rectangle is
    // compared below.
    tip.SetText("een veel langere tekst");
    EXPECT_FALSE(tip.Show({200, 200})) << "already showing";
    CRect now;
    tip.GetWindowRect(&now);
    EXPECT_EQ(now, first);
}

// Two monitors side by side (UseTwoMonitors): the tip stays beside the pointer on the monitor the
// pointer is on; where it would cross that monitor's right edge it goes left of the pointer, as
// far from it as it was on the right, and it moves up from the bottom edge.
TEST_F(ToolTip2Test, StaysBesideThePointerOnItsMonitor)
{
    // The size is measured once, well away from the edges, and the rows then state their
    // rectangles in terms of it.
    const CSize size = ShownAt("1.50 punten\n37.50 kCal", {100, 100}).Size();
    tip.Hide();
    const int w = size.cx, h = size.cy;
    const int r = kRightMonitor.right, b = kRightMonitor.bottom, lr = kLeftMonitor.right;
    const struct {
        const char* where;
        POINT pointer;
        CRect expected;
    } rows[] = {
        {"middle of the right monitor", {1600, 500}, {1621, 501, 1621 + w, 501 + h}},
        {"near the right monitor's right edge", {r - 30, 500}, {r - 30 - 21 - w, 501, r - 51, 501 + h}},
        {"just fits the right monitor", {r - 21 - w, 500}, {r - w, 501, r, 501 + h}},
        {"near the right monitor's bottom", {1600, b - 5}, {1621, b - h, 1621 + w, b}},
        {"in the right monitor's bottom right corner", {r - 2, b - 2}, {r - 23 - w, b - h, r - 23, b}},
        {"near the left monitor's right edge", {lr - 10, 300}, {lr - 31 - w, 301, lr - 31, 301 + h}},
        {"near the left monitor's bottom, below the right one's", {100, 1020}, {121, 1024 - h, 121 + w, 1024}},
    };
    for (const auto& row : rows) {
        const CRect shown = ShownAt("1.50 punten\n37.50 kCal", {row.pointer.x + 20, row.pointer.y});
        EXPECT_EQ(shown, row.expected) << row.where << ": " << shown.left << "," << shown.top;
        EXPECT_FALSE(shown.PtInRect(row.pointer)) << row.where << ": never under the pointer";
        tip.Hide();
    }
}

TEST_F(ToolTip2Test, PaintsAFramedBoxInTheTooltipColoursWithTheTextInset)
{
    const CRect r = ShownAt("1.50 punten\n37.50 kCal", {20, 20});
    const QImage image = WidgetOf(&tip)->grab().toImage();
    // Fatal, because the checks below index the image with window coordinates.
    ASSERT_EQ(image.size(), QSize(r.Width(), r.Height()));
    const auto rgb = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return RGB(c.red(), c.green(), c.blue());
    };
    const int w = r.Width(), h = r.Height();
    // The four corners and the middles of the left and top sides stand for the whole frame.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {0, h / 2}, {w / 2, 0}})
        EXPECT_EQ(rgb(x, y), RGB(0, 0, 0)) << "frame at " << x << "," << y;
    // Inside the frame: the tooltip background, and the text only from x = 3 on.
    int textPixels = 0;
    for (int y = 1; y < h - 1; ++y) {
        EXPECT_EQ(rgb(1, y), GetSysColor(COLOR_INFOBK));
        EXPECT_EQ(rgb(2, y), GetSysColor(COLOR_INFOBK));
        for (int x = 3; x < w - 1; ++x) {
            const COLORREF c = rgb(x, y);
            textPixels += c != GetSysColor(COLOR_INFOBK) ? 1 : 0;
            // Smoothed glyph edges blend text and background, so a pixel may have any shade up to
            // the background's brightness, compared as the sum of its channels.
            EXPECT_LE(GetRValue(c) + GetGValue(c) + GetBValue(c), GetRValue(GetSysColor(COLOR_INFOBK)) +
                                                                      GetGValue(GetSysColor(COLOR_INFOBK)) +
                                                                      GetBValue(GetSysColor(COLOR_INFOBK)))
                << "only text, darker than the background, at " << x << "," << y;
        }
    }
    EXPECT_GT(textPixels, 50);
    const COLORREF ink = GetSysColor(COLOR_INFOTEXT);
    bool inked = false;
    // One pixel of the exact text colour is enough, and both loops stop at the first one found.
    for (int y = 1; y < h - 1 && !inked; ++y)
        for (int x = 3; x < w - 1 && !inked; ++x)
            inked = rgb(x, y) == ink;
    EXPECT_TRUE(inked) << "the text is in the tooltip text colour";
}

} // namespace
