// The pointer: where it is, which window lies under a point, hover and leave tracking, and the
// pointer shape a window chooses while it handles a message.
#include "Glue.h"

#include <QApplication>
#include <QCursor>
#include <QStyle>

BOOL GetCursorPos(POINT* pt)
{
    const QPoint p = QCursor::pos();
    *pt = {p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return TRUE;
}

// The climb stops at a top-level window, even a disabled one. A point on a disabled button inside
// an enabled panel gives the panel.
CWnd* WindowFromPoint(POINT pt)
{
    QWidget* at = QApplication::widgetAt(QPoint(pt.x, pt.y));
    HWND h = AfxHandleOf(at);
    // Statics, group boxes and disabled controls let the point through to their parent.
    while (h && !h->widget->isWindow() &&
           (h->kind == WndKind::Static || h->kind == WndKind::GroupBox || !h->widget->isEnabled()))
        h = AfxParentOf(h);
    return CWnd::FromHandle(h);
}

// Takes pt in the parent's client coordinates and looks at direct children only. A point outside
// the client area gives null; one that hits no child gives the parent itself.
CWnd* ChildWindowFromPointEx(const CWnd* parent, POINT pt, UINT flags)
{
    if (!parent || !parent->m_hWnd || !parent->m_hWnd->client)
        return nullptr;
    QWidget* p = parent->m_hWnd->widget;
    if (!QRect(QPoint(0, 0), parent->m_hWnd->client->size()).contains(QPoint(pt.x, pt.y)))
        return nullptr;
    // Children's geometry is relative to the outer widget, not the client area. With the client at
    // (2, 20), point (5, 5) is compared as (7, 25).
    const QPoint inWidget = parent->m_hWnd->client->mapTo(p, QPoint(pt.x, pt.y));
    const QObjectList& children = p->children();
    // Later children lie above earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (!w || w->isWindow())
            continue;
        // Widgets without a handle of their own are not windows to the program and are skipped.
        HWND h = AfxOwnHandleOf(w);
        if (!h)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && w->isHidden())
            continue;
        if ((flags & CWP_SKIPDISABLED) && !w->isEnabled())
            continue;
        if (w->geometry().contains(inWidget))
            return CWnd::FromHandle(h);
    }
    return const_cast<CWnd*>(parent);
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* tme)
{
    if (!tme || !tme->hwndTrack || !tme->hwndTrack->widget)
        return FALSE;
    HWND h = tme->hwndTrack;
    if (tme->dwFlags & TME_CANCEL) {
        // Cancels only the kinds named in the flags. A hover timer already running is left to
        // fire: timerEvent() then finds trackHover off and sends nothing.
        h->trackHover = h->trackHover && !(tme->dwFlags & TME_HOVER);
        h->trackLeave = h->trackLeave && !(tme->dwFlags & TME_LEAVE);
        return TRUE;
    }
    if (tme->dwFlags & TME_HOVER) {
        h->trackHover = true;
        // With no delay given, the desktop's tooltip delay is used.
        h->hoverDelay = tme->dwHoverTime == 0 || tme->dwHoverTime == HOVER_DEFAULT
                            ? QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay)
                            : static_cast<int>(tme->dwHoverTime);
        // One hover timer per window, so a new request restarts the wait. It belongs to the
        // filter, whose timerEvent() receives it.
        if (h->hoverTimer)
            h->filter->killTimer(h->hoverTimer);
        h->hoverTimer = h->filter->startTimer(h->hoverDelay);
    }
    if (tme->dwFlags & TME_LEAVE)
        h->trackLeave = true;
    return TRUE;
}

// Acts on the window whose message is being handled, so outside a message, or once that window is
// gone, it does nothing. A null cursor leaves the shape as it is, and the result is null in every
// case, not the previous cursor.
HCURSOR SetCursor(HCURSOR cursor)
{
    CurrentMessage* cm = AfxCurrentMessage();
    HWND h = cm ? cm->hwnd : nullptr;
    if (!h || !h->widget)
        return nullptr;
    if (cursor) {
        h->client->setCursor(cursor->cursor);
        h->cursorSet = true;
    }
    return nullptr;
}
