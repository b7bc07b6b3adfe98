// The class procedure: what every window of the layer does with a message by itself once its
// handlers have had it (text, icons, fonts, the pointer, the system commands and closing), after
// its control kind's own procedure; and when the Qt widget's own behaviour runs.
#include "ControlKind.h"

#include "../Desktop.h"

#include <QAccessible>

namespace {

// The window text as bytes.
std::string CurrentText(HWND h)
{
    const ControlKind* cls = AfxControlKindOf(h->kind);
    return cls && cls->userText ? cls->userText(h) : h->text;
}

HWND TopLevelOf(HWND h)
{
    while (HWND p = AfxParentOf(h))
        h = p;
    return h;
}

// What the layer does for every kind of window.
LRESULT GenericProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    QWidget* w = h->widget;
    switch (message) {
    case WM_SETTEXT:
        h->text = AfxTextParam(lParam);
        h->shownText = AfxToScreen(h->text);
        AfxShowWindowText(h);
        return TRUE;
    case WM_GETTEXT:
        return AfxCopyOut(CurrentText(h), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(CurrentText(h).size());
    case WM_SETICON: {
        const int which = wParam == ICON_BIG ? 1 : 0;
        HICON before = h->icons[which];
        h->icons[which] = reinterpret_cast<HICON>(lParam);
        QIcon combined;
        for (HICON icon : h->icons)
            if (icon)
                for (const QSize& size : icon->icon.availableSizes())
                    combined.addPixmap(icon->icon.pixmap(size));
        w->setWindowIcon(combined);
        return reinterpret_cast<LRESULT>(before);
    }
    case WM_SETFONT:
        // A handle that is no font (any more) gives the default font.
        h->font = AfxIsFont(reinterpret_cast<HFONT>(wParam)) ? reinterpret_cast<HFONT>(wParam) : nullptr;
        w->setFont(h->font ? AfxFontOf(h->font) : QFont());
        if (lParam)
            w->update();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(h->font);
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SETCURSOR:
        // The class's own pointer, unless the window chose one.
        if (h->cursorSet) {
            h->client->unsetCursor();
            h->cursorSet = false;
        }
        return FALSE;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            AfxSendMessage(h, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            w->showMinimized();
            break;
        case SC_MAXIMIZE:
            if (h->style & WS_MAXIMIZEBOX)
                w->showMaximized();
            break;
        case SC_RESTORE:
            w->showNormal();
            break;
        case SC_MOVE:
        case SC_SIZE:
            if (w->isWindow() && !w->isMaximized() && !w->isMinimized() &&
                ((wParam & 0xFFF0) == SC_MOVE || (h->style & WS_THICKFRAME)))
                AfxStartMoveSize(h, (wParam & 0xFFF0) == SC_SIZE);
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        if (h->kind == WndKind::Dialog) {
            CWnd* cancel = CWnd::FromHandle(h)->GetDlgItem(IDCANCEL);
            AfxSendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        } else {
            CWnd::FromHandle(h)->DestroyWindow();
        }
        return 0;
    case WM_CONTEXTMENU:
        if (w->isWindow() && (h->style & WS_SYSMENU)) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (lParam == -1) {
                const QPoint g = h->client->mapToGlobal(QPoint(0, 0));
                at = {g.x(), g.y()};
            }
            AfxTrackSystemMenu(h, at);
            return 0;
        }
        break;
    case WM_SIZE:
        if (h->kind == WndKind::Dialog && wParam != SIZE_MINIMIZED)
            AfxLayOutDialog(h);
        return 0;
    case WM_SETTINGCHANGE:
        if (h->kind == WndKind::Dialog && wParam == SPI_SETNONCLIENTMETRICS)
            AfxDialogFontChanged(h);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            AfxSendMessage(TopLevelOf(h), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    handled = false;
    return 0;
}

} // namespace

void AfxShowWindowText(HWND h)
{
    const QString& t = h->shownText;
    if (const ControlKind* cls = AfxControlKindOf(h->kind)) {
        if (cls->showText)
            cls->showText(h, t);
    } else {
        h->widget->setWindowTitle(t);
    }
    if (h->fixedAccessibleName)
        return;
    const QString name = AfxWithoutPrefix(t);
    if (name == h->widget->accessibleName())
        return;
    h->widget->setAccessibleName(name);
    // A screen reader hears a new text only when told. Qt tells it of a label's new text only
    // while the label has no name of its own, and this name is one.
    AfxTellAccessibility(h->widget, QAccessible::NameChanged);
}

void AfxApplyTabStop(HWND h)
{
    if (!h || !h->widget || h->kind == WndKind::Dialog || h->kind == WndKind::Popup)
        return;
    const bool label = h->kind == WndKind::Static || h->kind == WndKind::GroupBox;
    h->widget->setFocusPolicy((h->style & WS_TABSTOP) ? Qt::StrongFocus : label ? Qt::NoFocus : Qt::ClickFocus);
}

LRESULT AfxClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!h || !h->widget)
        return 0;
    CurrentMessage* cm = AfxCurrentMessage();
    const bool fromQt = cm && cm->event && cm->hwnd == h && cm->message == message && !cm->defaultDone;
    bool handled = false;
    LRESULT r = AfxControlProc(h, message, wParam, lParam, handled);
    if (!handled && h->widget)
        r = GenericProc(h, message, wParam, lParam, handled);
    if (!fromQt || !h->widget)
        return r;
    cm->defaultDone = true;
    if (!handled) {
        // The Qt widget's own behaviour: now, if a handler asked for it, else once the
        // path is done (cheaper, and the same when nothing follows it).
        if (cm->explicitDefault)
            h->filter->RunDefault(cm->receiver, cm->event);
        else
            cm->deferDefault = true;
    }
    return r;
}
