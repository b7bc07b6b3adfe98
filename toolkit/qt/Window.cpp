// Windows on Qt widgets, and the message path.
#include "Glue.h"

#include "../Dialog.h"
#include "../core/Seams.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>
#include <QVariant>
#include <QWindow>

#include <vector>

namespace {

constexpr const char* kHandleProperty = "afxHandle";

std::vector<CurrentMessage*>& Stack()
{
    static std::vector<CurrentMessage*> stack;
    return stack;
}

// The modifier keys of the input event being handled, for the key-state queries.
Qt::KeyboardModifiers g_modifiers;

struct PostedMessage : QEvent {
    static QEvent::Type Kind()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    PostedMessage(UINT m, WPARAM w, LPARAM l) : QEvent(Kind()), message(m), wParam(w), lParam(l) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

void ReleaseHandle(HWND h)
{
    for (auto* cm : Stack())
        if (cm->hwnd == h)
            cm->hwnd = nullptr;
    if (h->filter)
        h->filter->Detach();
    if (h->permanent)
        h->permanent->m_hWnd = nullptr;
    if (h->temporary)
        h->temporary->m_hWnd = nullptr; // the widget is going already
    delete h;
}

UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

UINT VirtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    default:
        return 0;
    }
}

bool IsQueuedInput(UINT m)
{
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSELEAVE ||
           m == WM_MOUSEHOVER;
}

// Qt hands an unaccepted input event on to the parent widget; the walk has then already seen it.
bool SeenByWalk(QEvent* e)
{
    static QEvent::Type lastType = QEvent::None;
    static quint64 lastStamp = 0;
    static QPointF lastPos;
    auto* ie = dynamic_cast<QInputEvent*>(e);
    if (!ie)
        return false;
    QPointF pos;
    if (auto* me = dynamic_cast<QSinglePointEvent*>(e))
        pos = me->globalPosition();
    else if (auto* ke = dynamic_cast<QKeyEvent*>(e))
        pos = QPointF(ke->key(), ke->nativeScanCode());
    const bool seen = ie->timestamp() != 0 && e->type() == lastType && ie->timestamp() == lastStamp && pos == lastPos;
    lastType = e->type(), lastStamp = ie->timestamp(), lastPos = pos;
    return seen;
}

} // namespace

CurrentMessage* AfxCurrentMessage()
{
    return Stack().empty() ? nullptr : Stack().back();
}

POINT AfxMessagePos(CurrentMessage& message)
{
    CurrentMessage* cm = &message;
    while (cm->sentWithin)
        cm = cm->sentWithin;
    if (!cm->ptRead) {
        GetCursorPos(&cm->pt);
        cm->ptRead = true;
    }
    return cm->pt;
}

Qt::KeyboardModifiers AfxInputModifiers()
{
    return g_modifiers;
}

HWND AfxHandleOf(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kHandleProperty);
        if (v.isValid())
            return static_cast<HWND>(v.value<void*>());
    }
    return nullptr;
}

HWND AfxAttachHandle(QWidget* widget, QWidget* client, WndKind kind, int id, DWORD style, DWORD exStyle)
{
    auto* h = new HWND__;
    h->widget = widget;
    h->client = client ? client : widget;
    h->kind = kind;
    h->id = id;
    h->style = style;
    h->exStyle = exStyle;
    widget->setProperty(kHandleProperty, QVariant::fromValue<void*>(h));
    widget->setObjectName(QString::number(id));
    h->filter = new MessageFilter(h, widget);
    widget->installEventFilter(h->filter);
    widget->setMouseTracking(true);
    if (h->client != widget) {
        h->client->installEventFilter(h->filter);
        h->client->setMouseTracking(true);
    }
    QObject::connect(widget, &QObject::destroyed, [h] { ReleaseHandle(h); });
    return h;
}

HWND AfxParentOf(HWND h)
{
    if (!h || !h->widget || h->widget->isWindow())
        return nullptr;
    return AfxHandleOf(h->widget->parentWidget());
}

LRESULT AfxSendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!h || !h->widget)
        return 0;
    CurrentMessage cm(h, message, wParam, lParam, POINT{});
    cm.ptRead = false;
    cm.sentWithin = AfxCurrentMessage();
    Stack().push_back(&cm);
    const LRESULT r = CWnd::FromHandle(h)->WindowProc(message, wParam, lParam);
    Stack().pop_back();
    return r;
}

HWND AfxWalkParentOf(HWND h)
{
    if (HWND parent = AfxParentOf(h))
        return parent;
    return h && h->widget ? h->owner : nullptr;
}

BOOL AfxPreTranslate(MSG* msg)
{
    for (HWND h = msg->hwnd; h; h = AfxWalkParentOf(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->PreTranslateMessage(msg))
            return TRUE;
        if (!h->widget)
            break; // the walk destroyed the window
    }
    return FALSE;
}

void AfxNotifyParent(HWND h, UINT code)
{
    if (HWND parent = AfxParentOf(h))
        AfxSendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(h->id), code), reinterpret_cast<LPARAM>(h));
}

// ---- MessageFilter ------------------------------------------------------------------------

bool MessageFilter::Translate(QObject* watched, QEvent* e, MSG& msg)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !m_h || !m_h->widget)
        return false;
    msg.hwnd = m_h;
    msg.time = static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch());
    // Most events are not translated, and of those that are only input goes through the
    // pre-translation walk with its point; the others read it when asked (AfxMessagePos).
    msg.pt = {0, 0};
    const auto cursorNow = [&msg] {
        const QPoint cursor = QCursor::pos();
        msg.pt = {cursor.x(), cursor.y()};
        return cursor;
    };
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint g = me->globalPosition().toPoint();
        msg.pt = {g.x(), g.y()};
        const QPoint c = m_h->client->mapFromGlobal(g);
        msg.lParam = MAKELPARAM(c.x(), c.y());
        msg.wParam = KeyFlags(me->buttons(), me->modifiers());
        g_modifiers = me->modifiers();
        const int offset = me->button() == Qt::RightButton ? 3 : me->button() == Qt::MiddleButton ? 6 : 0;
        switch (e->type()) {
        case QEvent::MouseMove:
            msg.message = WM_MOUSEMOVE;
            break;
        case QEvent::MouseButtonPress:
            msg.message = WM_LBUTTONDOWN + static_cast<UINT>(offset);
            break;
        case QEvent::MouseButtonRelease:
            msg.message = WM_LBUTTONUP + static_cast<UINT>(offset);
            break;
        default:
            msg.message = WM_LBUTTONDBLCLK + static_cast<UINT>(offset);
            break;
        }
        return true;
    }
    case QEvent::Leave:
        if (!m_h->trackLeave || (w != m_h->widget && w != m_h->client))
            return false;
        // Qt also reports leaving for the control's own inner widgets (viewport, scroll bars);
        // a window above it (a popup) is elsewhere.
        if (QWidget* under = QApplication::widgetAt(cursorNow());
            under && (under == m_h->widget || m_h->widget->isAncestorOf(under)))
            return false;
        m_h->trackLeave = false;
        m_h->trackHover = false;
        if (m_h->hoverTimer)
            killTimer(m_h->hoverTimer), m_h->hoverTimer = 0;
        msg.message = WM_MOUSELEAVE;
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(e);
        cursorNow();
        g_modifiers = ke->modifiers();
        const bool sys = (ke->modifiers() & Qt::AltModifier) || ke->key() == Qt::Key_F10;
        const bool down = e->type() == QEvent::KeyPress;
        msg.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = VirtualKey(ke->key());
        msg.lParam = ke->isAutoRepeat() ? LPARAM(0x40000000) : 0;
        return true;
    }
    case QEvent::Paint:
        if (w != m_h->client)
            return false;
        msg.message = WM_PAINT;
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (w != m_h->widget)
            return false;
        msg.message = e->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS;
        return true;
    case QEvent::Close:
        if (w != m_h->widget || !w->isWindow())
            return false;
        e->ignore(); // the window goes only the platform's way: the close command
        cursorNow();
        msg.message = WM_SYSCOMMAND;
        msg.wParam = SC_CLOSE;
        return true;
    case QEvent::ContextMenu: {
        // Children hand an unused context menu request on to their parent by themselves, so
        // only the top-level window turns it into a message.
        auto* ce = static_cast<QContextMenuEvent*>(e);
        if (w != m_h->widget || !w->isWindow() || ce->reason() != QContextMenuEvent::Mouse)
            return false;
        msg.message = WM_CONTEXTMENU;
        msg.wParam = reinterpret_cast<WPARAM>(m_h);
        msg.lParam = MAKELPARAM(ce->globalPos().x(), ce->globalPos().y());
        msg.pt = {ce->globalPos().x(), ce->globalPos().y()};
        return true;
    }
    default:
        return false;
    }
}

bool MessageFilter::eventFilter(QObject* watched, QEvent* e)
{
    if (e == m_passThrough || !m_h)
        return false;
    MSG msg;
    if (!Translate(watched, e, msg))
        return false;
    if (msg.message == WM_MOUSEMOVE) {
        if (m_h->trackHover) {
            // The hover notice comes once the mouse has rested for the delay.
            if (m_h->hoverTimer)
                killTimer(m_h->hoverTimer);
            m_h->hoverTimer = startTimer(m_h->hoverDelay);
        }
        // The window under the mouse chooses the pointer first.
        AfxSendMessage(m_h, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        if (!m_h)
            return true;
    }
    if (e->type() == QEvent::Paint) {
        m_h->inPaint = true;
        HWND h = m_h;
        MSG paint = msg;
        CurrentMessage cm(paint.hwnd, WM_PAINT, 0, 0, paint.pt, watched, e);
        cm.ptRead = false;
        Stack().push_back(&cm);
        CWnd::FromHandle(h)->WindowProc(WM_PAINT, 0, 0);
        Stack().pop_back();
        if (m_h) {
            m_h->inPaint = false;
            delete m_h->painter; // ends the painting of this event
            m_h->painter = nullptr;
        }
        return !cm.deferDefault;
    }
    if (IsQueuedInput(msg.message) && !SeenByWalk(e)) {
        QPointer<QObject> alive(watched);
        if (AfxPreTranslate(&msg))
            return true;
        if (!alive || !m_h)
            return true;
    }
    CurrentMessage cm(msg.hwnd, msg.message, msg.wParam, msg.lParam, msg.pt, watched, e);
    cm.ptRead = msg.message != WM_SETFOCUS && msg.message != WM_KILLFOCUS;
    Stack().push_back(&cm);
    CWnd::FromHandle(m_h)->WindowProc(msg.message, msg.wParam, msg.lParam);
    Stack().pop_back();
    return !cm.deferDefault;
}

void MessageFilter::RunDefault(QObject* receiver, QEvent* e)
{
    QEvent* previous = m_passThrough;
    m_passThrough = e;
    QCoreApplication::sendEvent(receiver, e);
    m_passThrough = previous;
}

void MessageFilter::DeliverQueued(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = m_h, msg.message = message, msg.wParam = wParam, msg.lParam = lParam;
    const QPoint cursor = QCursor::pos();
    msg.pt = {cursor.x(), cursor.y()};
    msg.time = static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch());
    HWND h = m_h;
    if (AfxPreTranslate(&msg) || !m_h)
        return;
    AfxSendMessage(h, message, wParam, lParam);
}

void MessageFilter::timerEvent(QTimerEvent* e)
{
    if (!m_h)
        return;
    if (e->timerId() == m_h->hoverTimer) {
        killTimer(m_h->hoverTimer);
        m_h->hoverTimer = 0;
        if (!m_h->trackHover)
            return;
        m_h->trackHover = false; // one notice per request
        const QPoint c = m_h->client->mapFromGlobal(QCursor::pos());
        DeliverQueued(WM_MOUSEHOVER, 0, MAKELPARAM(c.x(), c.y()));
        return;
    }
    for (auto& [id, qtId] : m_h->timers) {
        if (qtId != e->timerId())
            continue;
        DeliverQueued(WM_TIMER, id, 0);
        return;
    }
}

void MessageFilter::customEvent(QEvent* e)
{
    if (e->type() != PostedMessage::Kind() || !m_h)
        return;
    const auto* pm = static_cast<PostedMessage*>(e);
    DeliverQueued(pm->message, pm->wParam, pm->lParam);
}

// ---- CWnd ---------------------------------------------------------------------------------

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

CWnd* CWnd::FromHandlePermanent(HWND h)
{
    return h ? h->permanent : nullptr;
}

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
    if (!h || m_hWnd || h->permanent)
        return FALSE;
    h->permanent = this;
    m_hWnd = h;
    if (h->temporary)
        h->temporary->m_hWnd = nullptr, h->temporary.reset();
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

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
    AfxSendMessage(h, WM_DESTROY, 0, 0);
    if (h->widget)
        delete h->widget.data(); // releases the handle and clears m_hWnd
    return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return AfxSendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (!m_hWnd || !m_hWnd->filter)
        return FALSE;
    QCoreApplication::postEvent(m_hWnd->filter, new PostedMessage(message, wParam, lParam));
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND)
        return OnCommand(wParam, lParam);
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC) {
        if (CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
            child && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
    }
    return DispatchFromTable(message, 0, 0, wParam, lParam, result);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return AfxClassProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    CurrentMessage* cm = AfxCurrentMessage();
    if (!cm)
        return 0;
    const bool was = cm->explicitDefault;
    cm->explicitDefault = true;
    const LRESULT r = DefWindowProc(cm->message, cm->wParam, cm->lParam);
    cm->explicitDefault = was;
    return r;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
        return TRUE;
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr)
        return FALSE;
    if (CWnd* child = FromHandlePermanent(hdr->hwndFrom);
        child && child != this && child->OnChildNotify(WM_NOTIFY, 0, lParam, result))
        return TRUE;
    return DispatchFromTable(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom), 0, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    BOOL handled = FALSE;
    if (message == WM_COMMAND)
        handled = DispatchFromTable(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, wParam, lParam, &r);
    else if (message == WM_NOTIFY)
        handled = DispatchFromTable(WM_REFLECT_BASE + WM_NOTIFY, reinterpret_cast<NMHDR*>(lParam)->code, 0, wParam,
                                    lParam, &r);
    else if (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC)
        handled = DispatchFromTable(WM_REFLECT_BASE + WM_CTLCOLOREDIT, 0, 0, wParam, message - WM_CTLCOLOREDIT + 1, &r);
    if (handled && result)
        *result = r;
    return handled;
}

BOOL CWnd::OnCmdMsg(UINT id, UINT code)
{
    LRESULT r = 0;
    return DispatchFromTable(WM_COMMAND, code, id, 0, 0, &r);
}

const CMessageTable& CWnd::GetMessageMap() const
{
    return CCmdTarget::GetMessageMap();
}

// ---- geometry and state --------------------------------------------------------------------

void CWnd::GetWindowRect(LPRECT rect) const
{
    *rect = {};
    if (!m_hWnd || !m_hWnd->widget)
        return;
    QWidget* w = m_hWnd->widget;
    const QRect g = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::GetClientRect(LPRECT rect) const
{
    *rect = {};
    if (m_hWnd && m_hWnd->client)
        *rect = {0, 0, m_hWnd->client->width(), m_hWnd->client->height()};
}

void CWnd::ClientToScreen(POINT* pt) const
{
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
    if (flags & SWP_HIDEWINDOW)
        w->hide();
    if (!(flags & SWP_NOMOVE))
        w->move(x, y);
    if (!(flags & SWP_NOSIZE))
        w->resize(cx, cy);
    if (flags & SWP_SHOWWINDOW) {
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
    for (QObject* o : m_hWnd->widget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        const QVariant v = w->property(kHandleProperty);
        if (v.isValid() && static_cast<HWND>(v.value<void*>())->id == id)
            return FromHandle(static_cast<HWND>(v.value<void*>()));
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
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CWnd::GetWindowText(CString& text) const
{
    const int n = GetWindowTextLength();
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
    default:
        w->show();
        break;
    }
    return was;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd && m_hWnd->widget && m_hWnd->widget->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_hWnd || !m_hWnd->widget)
        return FALSE;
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

DWORD CWnd::GetStyle() const
{
    if (!m_hWnd || !m_hWnd->widget)
        return 0;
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
    if ((before ^ m_hWnd->style) & WS_TABSTOP)
        AfxApplyTabStop(m_hWnd);
    return before != m_hWnd->style;
}

void CWnd::Invalidate(BOOL)
{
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
    CWnd* before = GetFocus();
    if (m_hWnd && m_hWnd->widget)
        m_hWnd->widget->setFocus(Qt::OtherFocusReason);
    return before;
}

CWnd* CWnd::GetFocus()
{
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

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    if (!m_hWnd || !m_hWnd->widget || !m_hWnd->widget->isWindow() || !(m_hWnd->style & WS_SYSMENU))
        return nullptr;
    if (revert || !m_hWnd->systemMenu) {
        // The desktop's own entries; programs append theirs.
        m_hWnd->systemMenu = std::make_unique<HMENU__>();
        auto& items = m_hWnd->systemMenu->items;
        items.push_back({MF_STRING, SC_RESTORE, "&Vorige grootte"});
        items.push_back({MF_STRING, SC_MOVE, "&Verplaatsen"});
        if (m_hWnd->style & WS_MINIMIZEBOX)
            items.push_back({MF_STRING, SC_MINIMIZE, "Mi&nimaliseren"});
        items.push_back({MF_SEPARATOR, 0, ""});
        items.push_back({MF_STRING, SC_CLOSE, "&Sluiten\tAlt+F4"});
    }
    if (revert)
        return nullptr;
    static thread_local CMenu menu;
    menu.m_hMenu = m_hWnd->systemMenu.get();
    return &menu;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    if (!m_hWnd || !m_hWnd->filter)
        return 0;
    KillTimer(id);
    const int qtId = m_hWnd->filter->startTimer(static_cast<int>(elapseMs));
    if (!qtId)
        return 0;
    m_hWnd->timers[id] = qtId;
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    if (!m_hWnd || !m_hWnd->filter)
        return FALSE;
    auto it = m_hWnd->timers.find(id);
    if (it == m_hWnd->timers.end())
        return FALSE;
    m_hWnd->filter->killTimer(it->second);
    m_hWnd->timers.erase(it);
    return TRUE;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) const
{
    return AfxShowMessageBox(CString(text), caption ? CString(caption) : AfxGetAppTitle(), type);
}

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

DWORD GetMessagePos()
{
    POINT pt;
    if (CurrentMessage* cm = AfxCurrentMessage())
        pt = AfxMessagePos(*cm);
    else
        GetCursorPos(&pt);
    return static_cast<DWORD>(MAKELPARAM(pt.x, pt.y));
}

int GetSystemMetrics(int index)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
    case SM_CXSCREEN:
        return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen ? screen->geometry().height() : 0;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

void MessageBeep(UINT type)
{
    if (auto& seam = AfxGetSeams().messageBeep)
        return seam(type);
    QApplication::beep();
}

CWnd* CMessageTable::WndFrom(WPARAM w)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(w));
}

// ---- windows of the program's own, and finding windows -------------------------------------

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    QWidget* parentWidget = parent && parent->m_hWnd ? parent->m_hWnd->widget.data() : nullptr;
    QWidget* w = nullptr;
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
    SubclassWindow(h);
    if (windowName)
        SetWindowText(windowName);
    if (style & WS_VISIBLE)
        w->show();
    return TRUE;
}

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

CWnd* ChildWindowFromPointEx(const CWnd* parent, POINT pt, UINT flags)
{
    if (!parent || !parent->m_hWnd || !parent->m_hWnd->client)
        return nullptr;
    QWidget* p = parent->m_hWnd->widget;
    if (!QRect(QPoint(0, 0), parent->m_hWnd->client->size()).contains(QPoint(pt.x, pt.y)))
        return nullptr;
    const QPoint inWidget = parent->m_hWnd->client->mapTo(p, QPoint(pt.x, pt.y));
    const QObjectList& children = p->children();
    // Later children lie above earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* w = qobject_cast<QWidget*>(*it);
        if (!w || w->isWindow())
            continue;
        const QVariant v = w->property(kHandleProperty);
        if (!v.isValid())
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && w->isHidden())
            continue;
        if ((flags & CWP_SKIPDISABLED) && !w->isEnabled())
            continue;
        if (w->geometry().contains(inWidget))
            return CWnd::FromHandle(static_cast<HWND>(v.value<void*>()));
    }
    return const_cast<CWnd*>(parent);
}

BOOL _TrackMouseEvent(TRACKMOUSEEVENT* tme)
{
    if (!tme || !tme->hwndTrack || !tme->hwndTrack->widget)
        return FALSE;
    HWND h = tme->hwndTrack;
    if (tme->dwFlags & TME_CANCEL) {
        h->trackHover = h->trackHover && !(tme->dwFlags & TME_HOVER);
        h->trackLeave = h->trackLeave && !(tme->dwFlags & TME_LEAVE);
        return TRUE;
    }
    if (tme->dwFlags & TME_HOVER) {
        h->trackHover = true;
        h->hoverDelay = tme->dwHoverTime == 0 || tme->dwHoverTime == HOVER_DEFAULT
                            ? QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay)
                            : static_cast<int>(tme->dwHoverTime);
        if (h->hoverTimer)
            h->filter->killTimer(h->hoverTimer);
        h->hoverTimer = h->filter->startTimer(h->hoverDelay);
    }
    if (tme->dwFlags & TME_LEAVE)
        h->trackLeave = true;
    return TRUE;
}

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
