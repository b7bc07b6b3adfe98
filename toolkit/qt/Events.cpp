// Event translation: what a Qt event on a window of the layer becomes as a message (its
// number, parameters and point), and the one pre-translation walk per input event.
#include "Glue.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <vector>

namespace {

// The modifier keys of the input event being handled, for the key-state queries.
Qt::KeyboardModifiers g_modifiers;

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

UINT VirtualKey(int key, Qt::KeyboardModifiers mods)
{
    // Qt tells the keypad's "+" and "-" from the main keyboard's by a modifier; the platform by
    // key code. A "+" typed with Shift (or AltGr) on the main keyboard is its "+" all the same.
    const bool keypad = mods & Qt::KeypadModifier;
    if (key == Qt::Key_Plus)
        return keypad ? VK_ADD : VK_OEM_PLUS;
    if (key == Qt::Key_Minus)
        return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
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

// ---- one walk per input event ----------------------------------------------------------------
//
// Qt hands an input event that a widget leaves unaccepted on to the widget's parent (a key event
// as the same object, a mouse event as a copy), and so the layer's filter on the parent sees it
// again. The pre-translation walk has already run for it then, from the child up. Each delivery
// of an input event by the application is a record on this stack, which the filter marks once it
// has walked; Qt's passing on happens within the delivery, so it finds the mark.
struct InputDelivery {
    bool walked = false;
};

std::vector<InputDelivery>& Deliveries()
{
    static std::vector<InputDelivery> deliveries;
    return deliveries;
}

// The event the layer is sending again for a widget's own behaviour (RunDefault): the same
// delivery going on, not a new one.
QEvent* g_resent = nullptr;

// The events that Translate makes input messages of, each delivery its own: a leave that Qt sends
// while a key or a click is handled is not part of that key or click.
bool IsInput(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::Leave:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

class LayerApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* e) override
    {
        if (!IsInput(e) || e == g_resent)
            return QApplication::notify(receiver, e);
        Deliveries().emplace_back();
        const bool result = QApplication::notify(receiver, e);
        Deliveries().pop_back();
        return result;
    }
};

} // namespace

QApplication* AfxMakeApplication(int& argc, char** argv)
{
    return new LayerApplication(argc, argv);
}

bool AfxFirstWalkOfInput()
{
    // Without a record the event came by another way than the application (a test calling a
    // filter itself): it is walked.
    if (Deliveries().empty())
        return true;
    const bool first = !Deliveries().back().walked;
    Deliveries().back().walked = true;
    return first;
}

void AfxResendEvent(QObject* receiver, QEvent* e)
{
    QEvent* previous = g_resent;
    g_resent = e;
    QCoreApplication::sendEvent(receiver, e);
    g_resent = previous;
}

Qt::KeyboardModifiers AfxInputModifiers()
{
    return g_modifiers;
}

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
        msg.wParam = VirtualKey(ke->key(), ke->modifiers());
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
    case QEvent::Resize: {
        // A dialog's new size, for its layout; the controls' sizes are the program's own doing.
        if (w != m_h->widget || !w->isWindow() || m_h->kind != WndKind::Dialog)
            return false;
        const QSize size = static_cast<QResizeEvent*>(e)->size();
        msg.message = WM_SIZE;
        msg.wParam = w->isMinimized() ? SIZE_MINIMIZED : w->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
        msg.lParam = MAKELPARAM(size.width(), size.height());
        return true;
    }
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
