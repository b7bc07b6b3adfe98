// The monitors are Qt's screens: under X11 each RandR monitor, with the work area the window
// manager announces. Under Wayland a window does not learn where it is on the desktop; there the
// compositor keeps popups on the output, and a point is measured against the screens as before.
#include "../Monitor.h"

#include <QGuiApplication>
#include <QScreen>

#include <climits>

namespace {

HMONITOR HandleOf(QScreen* screen)
{
    return reinterpret_cast<HMONITOR>(screen);
}

// The handle's screen while Qt still has it; a monitor unplugged since is no screen any more.
QScreen* ScreenOf(HMONITOR monitor)
{
    if (!monitor || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (HandleOf(screen) == monitor)
            return screen;
    return nullptr;
}

RECT RectOf(const QRect& r)
{
    RECT rect;
    rect.left = r.x(), rect.top = r.y(), rect.right = r.x() + r.width(), rect.bottom = r.y() + r.height();
    return rect;
}

// How far the point is outside the rectangle, squared; 0 inside it.
long long DistanceSquared(const QRect& r, const QPoint& p)
{
    const long long dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const long long dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

} // namespace

HMONITOR MonitorFromPoint(POINT pt, DWORD flags)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QPoint point(pt.x, pt.y);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        if (screen->geometry().contains(point))
            return HandleOf(screen);
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return HandleOf(QGuiApplication::primaryScreen());
    if (flags != MONITOR_DEFAULTTONEAREST)
        return nullptr;
    QScreen* nearest = nullptr;
    long long best = LLONG_MAX;
    for (QScreen* screen : screens) {
        const long long distance = DistanceSquared(screen->geometry(), point);
        if (distance < best)
            nearest = screen, best = distance;
    }
    return HandleOf(nearest);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info)
{
    QScreen* screen = ScreenOf(monitor);
    if (!screen || !info || info->cbSize != sizeof(MONITORINFO))
        return FALSE;
    info->rcMonitor = RectOf(screen->geometry());
    info->rcWork = RectOf(screen->availableGeometry());
    info->dwFlags = screen == QGuiApplication::primaryScreen() ? DWORD{MONITORINFOF_PRIMARY} : DWORD{0};
    return TRUE;
}

RECT AfxWorkAreaAt(POINT pt)
{
    MONITORINFO info;
    if (!GetMonitorInfo(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &info))
        return RECT{};
    return info.rcWork;
}
