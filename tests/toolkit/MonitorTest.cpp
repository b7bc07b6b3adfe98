// The monitors of a desktop of two side by side (UseTwoMonitors): which one a point is on, and
// their rectangles and work areas.
#include "toolkit/Monitor.h"
#include "support/Support.h"

namespace {

bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT MonitorRectAt(POINT pt, DWORD flags)
{
    MONITORINFO info;
    // A null monitor, which MonitorFromPoint gives for a point on none with MONITOR_DEFAULTTONULL,
    // makes this call fail. The rectangle of -1s then stands for "none".
    if (!GetMonitorInfo(MonitorFromPoint(pt, flags), &info))
        return RECT{-1, -1, -1, -1};
    return info.rcMonitor;
}

// Must stay equal to what MonitorRectAt returns on failure.
constexpr RECT kNone{-1, -1, -1, -1};

TEST(Monitor, APointIsOnTheMonitorThatHoldsItElseOnTheOneItsFlagsName)
{
    // Right and bottom edges don't belong to a monitor: x 1279 is still on the left one, 1280
    // already on the right, and (2303, 967) is the right one's last pixel. "Nearest" goes by
    // distance to the edges: (1300, 1100) is 20 across and 76 down from the left monitor, but 132
    // down from the right one.
    const struct {
        const char* where;
        POINT pt;
        DWORD flags;
        RECT monitor;
    } rows[] = {
        {"left, top left corner", {0, 0}, MONITOR_DEFAULTTONULL, kLeftMonitor},
        {"left, last column", {1279, 500}, MONITOR_DEFAULTTONULL, kLeftMonitor},
        {"right, first column", {1280, 500}, MONITOR_DEFAULTTONULL, kRightMonitor},
        {"right, bottom right corner", {2303, 967}, MONITOR_DEFAULTTONULL, kRightMonitor},
        {"above the right one", {1500, 100}, MONITOR_DEFAULTTONULL, kNone},
        {"above the right one, primary", {1500, 100}, MONITOR_DEFAULTTOPRIMARY, kLeftMonitor},
        {"above the right one, nearest", {1500, 100}, MONITOR_DEFAULTTONEAREST, kRightMonitor},
        {"beyond the right one's right edge", {3000, 500}, MONITOR_DEFAULTTONEAREST, kRightMonitor},
        {"left of everything", {-50, 300}, MONITOR_DEFAULTTONEAREST, kLeftMonitor},
        {"below both, nearer the left one", {1300, 1100}, MONITOR_DEFAULTTONEAREST, kLeftMonitor},
        {"below both, under the right one", {1500, 1000}, MONITOR_DEFAULTTONEAREST, kRightMonitor},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        const RECT got = MonitorRectAt(row.pt, row.flags);
        EXPECT_TRUE(Same(got, row.monitor)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

TEST(Monitor, InfoTellsTheRectangleTheWorkAreaAndWhichIsPrimary)
{
    MONITORINFO left;
    MONITORINFO right;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONULL), &left));
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint({1300, 300}, MONITOR_DEFAULTTONULL), &right));
    EXPECT_EQ(left.dwFlags, DWORD{MONITORINFOF_PRIMARY});
    EXPECT_EQ(right.dwFlags, 0u);
    // No panels on this desktop: the work areas are the whole monitors.
    EXPECT_TRUE(Same(left.rcWork, kLeftMonitor));
    EXPECT_TRUE(Same(right.rcWork, kRightMonitor));
    // No flags are passed here: the point is on neither monitor and gets the nearest one, which
    // starts 100 pixels further down.
    EXPECT_TRUE(Same(AfxWorkAreaAt({1500, 100}), kRightMonitor));

    MONITORINFO wrongSize;
    // A size that doesn't fit the structure has to be refused, even for a valid monitor.
    wrongSize.cbSize = 16;
    EXPECT_FALSE(GetMonitorInfo(MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONULL), &wrongSize));
    EXPECT_FALSE(GetMonitorInfo(nullptr, &left));
    // The address of some other object is passed as a handle, and the call must return false for
    // it.
    EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(&left), &left)) << "no monitor of Qt's";
}

} // namespace
