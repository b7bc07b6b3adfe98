// Windows: the handle of a widget, a CWnd's life (attaching, subclassing, destroying), its
// geometry and state, its text, focus, icons and fonts, and windows the program makes itself.
#include "Glue.h"

#include "../Dialog.h"

#include <QApplication>
#include <QScreen>
#include <QVariant>

namespace {

constexpr const char* kHandleProperty = "afxHandle";

// Runs when Qt reports the widget destroyed, whoever deleted it. Messages, filter and CWnd objects
// let go of the handle first, since they would otherwise keep a pointer to freed memory.
void ReleaseHandle(HWND h)
{
    AfxForgetHandleInMessages(h);
    if (h->filter)
        h->filter->Detach();
    if (h->permanent)
        h->permanent->m_hWnd = nullptr;
    // Deleting the handle also deletes the temporary CWnd, whose destructor would delete the
    // widget again if it still had its m_hWnd.
    if (h->temporary)
        h->temporary->m_hWnd = nullptr; // the widget is going already
    delete h;
}

} // namespace

HWND AfxOwnHandleOf(const QWidget* w)
{
    // A widget that was never given a handle lacks the property, which reads as an invalid
    // QVariant.
    const QVariant v = w->property(kHandleProperty);
    return v.isValid() ? static_cast<HWND>(v.value<void*>()) : nullptr;
}

// Climbs to the nearest widget that has a handle, so an inner part of a composite Qt control
// counts as the control itself. A null widget gives null.
HWND AfxHandleOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (HWND h = AfxOwnHandleOf(w))
            return h;
    return nullptr;
}

HWND AfxAttachHandle(QWidget* widget, QWidget* client, WndKind kind, int id, DWORD style, DWORD exStyle)
{
    auto* h = new HWND__;
    h->widget = widget;
    // For a plain window both are the same widget. A separate client is the part that client
    // coordinates and repainting refer to.
    h->client = client ? client : widget;
    h->kind = kind;
    h->id = id;
    h->style = style;
    h->exStyle = exStyle;
    widget->setProperty(kHandleProperty, QVariant::fromValue<void*>(h));
    widget->setObjectName(QString::number(id));
    h->filter = new MessageFilter(h, widget);
    widget->installEventFilter(h->filter);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    widget->setMouseTracking(true);
    if (h->client != widget) {
        h->client->installEventFilter(h->filter);
        h->client->setMouseTracking(true);
    }
    // Ties the handle's life to the widget's: from here on nobody else may delete h, and a stored
    // HWND is dead once its widget is gone.
    QObject::connect(widget, &QObject::destroyed, [h] { ReleaseHandle(h); });
    return h;
}

HWND AfxParentOf(HWND h)
{
    // A window of its own has no parent here, even if Qt gave it one. A popup's owner is therefore
    // kept in the handle's owner field.
    if (!h || !h->widget || h->widget->isWindow())
        return nullptr;
    return AfxHandleOf(h->widget->parentWidget());
}

// A CWnd takes its widget with it. The links in both directions are cut before the delete, so that
// ReleaseHandle does not write into an object already being destroyed. Whoever wants the widget to
// stay must call UnsubclassWindow first.
CWnd::~CWnd()
{
    if (m_hWnd) {
        HWND h = m_hWnd;
        if (h->permanent == this)
            h->permanent = nullptr;
        m_hWnd = nullptr;
        if (h->widget)
            delete h->widget.data();
    }
}

// Finds only objects attached by SubclassWindow and never makes a temporary one.
CWnd* CWnd::FromHandlePermanent(HWND h)
{
    return h ? h->permanent : nullptr;
}

// A handle without an attached object gets a temporary CWnd, made at the first request and reused.
// The handle owns it, and it disappears when the window is subclassed or destroyed, so callers
// should not store the pointer.
CWnd* CWnd::FromHandle(HWND h)
{
    if (!h)
        return nullptr;
    if (h->permanent)
        return h->permanent;
    if (!h->temporary) {
        h->temporary = std::make_unique<CWnd>();
        h->temporary->m_hWnd = h;
    }
    return h->temporary.get();
}

BOOL CWnd::SubclassWindow(HWND h)
{
    // One object per window and one window per object: either side being taken already makes the
    // call fail with nothing changed.
    if (!h || m_hWnd || h->permanent)
        return FALSE;
    h->permanent = this;
    m_hWnd = h;
    // The temporary object must lose its m_hWnd before it is destroyed, or its destructor would
    // delete the widget being attached. Pointers to it from FromHandle end here.
    if (h->temporary)
        h->temporary->m_hWnd = nullptr, h->temporary.reset();
    // Called once both links are set, so an override can already use the window.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    // The item may be a temporary CWnd that SubclassWindow destroys. That works because the handle
    // itself is passed by value.
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

// Parts the object from the window without destroying either. The widget then lives on under its
// Qt parent, and the destructor of this object leaves it alone.
HWND CWnd::UnsubclassWindow()
{
    HWND h = m_hWnd;
    if (h)
        h->permanent = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::DestroyWindow()
{
    HWND h = m_hWnd;
    if (!h || !h->widget)
        return FALSE;
    // Sent while the widget and its children still exist, so a handler can read their state a last
    // time.
    AfxSendMessage(h, WM_DESTROY, 0, 0);
    if (h->widget)
        delete h->widget.data(); // releases the handle and clears m_hWnd
    return TRUE;
}

// ---- geometry and state --------------------------------------------------------------------

void CWnd::GetWindowRect(LPRECT rect) const
{
    *rect = {};
    if (!m_hWnd || !m_hWnd->widget)
        return;
    QWidget* w = m_hWnd->widget;
    // A top-level window counts with its title bar and borders, a child by its own area in screen
    // coordinates. Right and bottom are one past the last pixel: left 10 and width 100 give 110,
    // where QRect::right() would say 109.
    const QRect g = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// Measured in the client's own coordinates, so left and top are 0. Without a window the rectangle
// stays empty.
void CWnd::GetClientRect(LPRECT rect) const
{
    *rect = {};
    if (m_hWnd && m_hWnd->client)
        *rect = {0, 0, m_hWnd->client->width(), m_hWnd->client->height()};
}

void CWnd::ClientToScreen(POINT* pt) const
{
    // Without a window the point keeps its value, so the caller gets back client coordinates.
    if (!m_hWnd || !m_hWnd->client)
        return;
    const QPoint g = m_hWnd->client->mapToGlobal(QPoint(pt->x, pt->y));
    *pt = {g.x(), g.y()};
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ClientToScreen(&a), ClientToScreen(&b);
    *rect = {a.x, a.y, b.x, b.y};
}

void CWnd::ScreenToClient(POINT* pt) const
{
    if (!m_hWnd || !m_hWnd->client)
        return;
    const QPoint c = m_hWnd->client->mapFromGlobal(QPoint(pt->x, pt->y));
    *pt = {c.x(), c.y()};
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    ScreenToClient(&a), ScreenToClient(&b);
    *rect = {a.x, a.y, b.x, b.y};
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
    QWidget* w = m_hWnd->widget;
    // Hiding comes before the move and showing after it, so the window is not seen at its old
    // place or size. The stacking order is not touched: the window to insert after is ignored.
    if (flags & SWP_HIDEWINDOW)
        w->hide();
    if (!(flags & SWP_NOMOVE))
        w->move(x, y);
    if (!(flags & SWP_NOSIZE))
        w->resize(cx, cy);
    if (flags & SWP_SHOWWINDOW) {
        // The attribute is not taken back here, so later shows of this window do not activate it
        // either.
        if (flags & SWP_NOACTIVATE)
            w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
    }
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL)
{
    SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(AfxParentOf(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    if (!m_hWnd || !m_hWnd->widget)
        return nullptr;
    // Looks at direct children only, not at controls nested deeper, and the first with the id
    // wins. The result may be a temporary CWnd.
    for (QObject* o : m_hWnd->widget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (HWND h = w ? AfxOwnHandleOf(w) : nullptr; h && h->id == id)
            return FromHandle(h);
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    return m_hWnd ? m_hWnd->id : 0;
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    if (!wnd || !m_hWnd)
        return FALSE;
    // Starts at the parent, so a window is not its own child. The climb ends at a top-level
    // window, which keeps popups from counting as children of their owner.
    for (HWND h = AfxParentOf(wnd->m_hWnd); h; h = AfxParentOf(h))
        if (h == m_hWnd)
            return TRUE;
    return FALSE;
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    while (HWND p = AfxParentOf(h))
        h = p;
    return FromHandle(h);
}

void CWnd::SetWindowText(LPCTSTR text)
{
    // Goes through a message so that the window's own handling of its text takes part. A null text
    // clears it.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CWnd::GetWindowText(CString& text) const
{
    const int n = GetWindowTextLength();
    // One more than the length, for the terminating zero: "Save" needs 5 bytes. The count that
    // WM_GETTEXT returns, not the buffer's size, decides how much is kept.
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    const auto got = SendMessage(WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
    text = CString(buf.data(), static_cast<int>(got));
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
}

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

BOOL CWnd::ShowWindow(int cmd)
{
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
    QWidget* w = m_hWnd->widget;
    // The result tells whether the window was visible before, not whether the call worked.
    const BOOL was = w->isVisible();
    switch (cmd) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->showMinimized();
        break;
    case SW_RESTORE:
        w->showNormal();
        break;
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    default:
        w->show();
        break;
    }
    return was;
}

BOOL CWnd::IsWindowVisible() const
{
    // Qt calls a widget visible only if its ancestors are shown too, so a control in a hidden
    // dialog counts as hidden.
    return m_hWnd && m_hWnd->widget && m_hWnd->widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
    // The result is the state before the call: TRUE means it was disabled. A disabled parent
    // counts as well, since Qt passes that on to its children.
    const BOOL wasDisabled = !m_hWnd->widget->isEnabled();
    m_hWnd->widget->setEnabled(enable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_hWnd && m_hWnd->widget && m_hWnd->widget->isEnabled();
}

BOOL CWnd::IsIconic() const
{
    return m_hWnd && m_hWnd->widget && m_hWnd->widget->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    return m_hWnd && m_hWnd->widget && m_hWnd->widget->isMaximized();
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    if (!placement || !m_hWnd || !m_hWnd->widget || !m_hWnd->widget->isWindow())
        return FALSE;
    QWidget* w = m_hWnd->widget;
    placement->flags = 0;
    // Minimized is asked first, because a window can be minimized and maximized at once.
    placement->showCmd = w->isMinimized() ? SW_SHOWMINIMIZED : w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // The size to return to while the window is maximized or minimized. Where Qt has no such
    // rectangle, the present geometry stands in.
    const QRect normal = w->normalGeometry().isValid() ? w->normalGeometry() : w->geometry();
    placement->rcNormalPosition = {normal.left(), normal.top(), normal.left() + normal.width(),
                                   normal.top() + normal.height()};
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    if (!placement || !m_hWnd || !m_hWnd->widget || !m_hWnd->widget->isWindow())
        return FALSE;
    QWidget* w = m_hWnd->widget;
    const RECT& r = placement->rcNormalPosition;
    // Only the size is restored; where the window appears is not changed by the saved left and
    // top. An empty or inverted rectangle leaves the size alone too.
    QSize size(r.right - r.left, r.bottom - r.top);
    if (size.width() > 0 && size.height() > 0) {
        if (const QScreen* screen = w->screen())
            size = size.boundedTo(screen->availableGeometry().size());
        // The widget's limits come after the screen's and win over them. A saved 2500 by 1400 on a
        // screen with 1920 by 1040 available becomes 1920 by 1040, unless the minimum is larger.
        w->resize(size.expandedTo(w->minimumSize()).boundedTo(w->maximumSize()));
    }
    switch (placement->showCmd) {
    case SW_SHOWMAXIMIZED:
        // A window not yet shown only gets the state set, and opens maximized when the program
        // shows it. Calling showMaximized here would show it too early.
        if (w->isVisible())
            w->showMaximized();
        else
            w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        // A hidden window is left as it is, so a program closed while minimized does not start out
        // minimized.
        if (w->isVisible())
            w->showMinimized();
        break;
    default:
        if (w->isVisible())
            w->showNormal();
        else
            w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
    return TRUE;
}

DWORD CWnd::GetStyle() const
{
    if (!m_hWnd || !m_hWnd->widget)
        return 0;
    // These three bits are taken from the widget at each call, as showing, disabling or minimizing
    // it does not update the stored style.
    DWORD s = m_hWnd->style & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE);
    if (m_hWnd->widget->isVisible())
        s |= WS_VISIBLE;
    if (!m_hWnd->widget->isEnabled())
        s |= WS_DISABLED;
    if (m_hWnd->widget->isMinimized())
        s |= WS_MINIMIZE;
    return s;
}

DWORD CWnd::GetExStyle() const
{
    return m_hWnd ? m_hWnd->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    if (!m_hWnd)
        return FALSE;
    const DWORD before = m_hWnd->style;
    m_hWnd->style = (before & ~remove) | add;
    // The exclusive or leaves the bits that changed. WS_TABSTOP is the one passed on to the widget
    // here; other bits are only stored for code that reads the style later.
    if ((before ^ m_hWnd->style) & WS_TABSTOP)
        AfxApplyTabStop(m_hWnd);
    return before != m_hWnd->style;
}

void CWnd::Invalidate(BOOL)
{
    // Only schedules a repaint, and Qt merges several into one. UpdateWindow paints before it
    // returns.
    if (m_hWnd && m_hWnd->client)
        m_hWnd->client->update();
}

void CWnd::UpdateWindow()
{
    if (m_hWnd && m_hWnd->client)
        m_hWnd->client->repaint();
}

CWnd* CWnd::SetFocus()
{
    // Read before the focus moves, as it is the result. It is null when no widget with a handle
    // had the focus.
    CWnd* before = GetFocus();
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->setFocus(Qt::OtherFocusReason);
    return before;
}

CWnd* CWnd::GetFocus()
{
    // Qt may name an inner widget of a control as the focus, and AfxHandleOf climbs from there to
    // the control.
    return FromHandle(AfxHandleOf(QApplication::focusWidget()));
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    return m_hWnd ? m_hWnd->icons[bigIcon ? 1 : 0] : nullptr;
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) const
{
    // The box is not given this window as its owner. A null caption becomes the program's title,
    // while an empty one stays empty.
    return AfxShowMessageBox(CString(text), caption ? CString(caption) : AfxGetAppTitle(), type);
}

// ---- windows of the program's own ----------------------------------------------------------

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    QWidget* parentWidget = parent && parent->m_hWnd ? parent->m_hWnd->widget.data() : nullptr;
    QWidget* w = nullptr;
    // A window without a parent is built this way even without WS_POPUP, though its kind stays
    // Generic below.
    if ((style & WS_POPUP) || !parentWidget) {
        // A popup never takes the focus or activation and stays above the other windows. Qt's
        // child window of its owner: it goes with the owner, and a modal owner does not block
        // its input (nor raise itself above it when it is clicked).
        w = new QWidget(parentWidget, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setFocusPolicy(Qt::NoFocus);
    } else {
        w = new QWidget(parentWidget);
    }
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    HWND h = AfxAttachHandle(w, w, (style & WS_POPUP) ? WndKind::Popup : WndKind::Generic, static_cast<int>(id), style,
                             exStyle);
    if (style & WS_POPUP)
        h->owner = parent ? parent->m_hWnd : nullptr;
    // Attached before the text is set and the window shown, so that the messages these cause
    // already reach the derived class.
    SubclassWindow(h);
    if (windowName)
        SetWindowText(windowName);
    if (style & WS_VISIBLE)
        w->show();
    return TRUE;
}
