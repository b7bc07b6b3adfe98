// The desktop's monitors: which one a point of the virtual screen lies on, and its rectangle and
// work area (the rectangle less the panels and docks the desktop keeps free).
#pragma once

#include "core/Types.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

enum : DWORD { MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2 };
enum : DWORD { MONITORINFOF_PRIMARY = 1 };

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags = 0;
};

// The monitor that holds the point, in screen coordinates. A point on none of them gives, by
// flags, none (nullptr), the primary monitor, or the monitor nearest to it.
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
// The monitor's rectangle and work area in screen coordinates (right and bottom edges outside)
// and whether it is the primary one; FALSE for a monitor that is gone or a wrong cbSize.
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// The work area of the monitor under the point, or nearest to it: where a popup placed for that
// point is to stay. Empty without any monitor.
RECT AfxWorkAreaAt(POINT pt);
