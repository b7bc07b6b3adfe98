// Moving and sizing a top-level window from its menu ("Verplaatsen", "Formaat wijzigen"). The
// window manager moves and sizes windows only while a mouse button is down: Wayland's move and
// resize requests need the serial of a press, and X11 window managers follow the pointer's
// button. A menu item is chosen by a release or a key, so the window waits in a mode of its own,
// as on the platform after the menu's Move: the next press on it hands the window to the window
// manager (or, where there is none to take it, drags it itself), the arrow keys move or size it
// 8 pixels a press (1 with Ctrl; a move by keys needs a window system that lets a program place
// its window, which Wayland does not), Return ends the mode where the window is, and Escape puts
// it back as it was. A click elsewhere, or the window losing the activation, ends the mode too.
#include "Glue.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

class MoveSizeMode final : public QObject {
public:
    MoveSizeMode(QWidget* window, bool size) : m_window(window), m_size(size), m_start(window->geometry())
    {
        QGuiApplication::setOverrideCursor(m_size ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
        qApp->installEventFilter(this);
        s_current = this;
    }
    ~MoveSizeMode() override
    {
        if (s_current == this)
            s_current = nullptr;
        QGuiApplication::restoreOverrideCursor();
    }
    MoveSizeMode(const MoveSizeMode&) = delete;
    MoveSizeMode& operator=(const MoveSizeMode&) = delete;

    static MoveSizeMode* Current() { return s_current; }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!m_window) {
            End();
            return false;
        }
        switch (e->type()) {
        case QEvent::KeyPress:
            return OnKey(*static_cast<QKeyEvent*>(e));
        case QEvent::ShortcutOverride:
            e->accept(); // the keys are the mode's while it lasts, no shortcut's
            return true;
        case QEvent::KeyRelease:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return OnPress(watched, *static_cast<QMouseEvent*>(e));
        case QEvent::MouseMove:
            if (!m_dragging)
                return false;
            if (IsOurs(watched))
                Follow(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_dragging)
                return false;
            End();
            return true;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            if (watched == m_window.data())
                End();
            return false;
        default:
            return false;
        }
    }

private:
    bool OnKey(const QKeyEvent& key)
    {
        const int step = (key.modifiers() & Qt::ControlModifier) ? 1 : 8;
        QPoint by;
        switch (key.key()) {
        case Qt::Key_Left:
            by = {-step, 0};
            break;
        case Qt::Key_Right:
            by = {step, 0};
            break;
        case Qt::Key_Up:
            by = {0, -step};
            break;
        case Qt::Key_Down:
            by = {0, step};
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            End();
            return true;
        case Qt::Key_Escape:
            m_window->setGeometry(m_start);
            End();
            return true;
        default:
            return true;
        }
        if (m_size)
            m_window->resize(m_window->size() + QSize(by.x(), by.y()));
        else
            m_window->move(m_window->pos() + by);
        return true;
    }

    // Whether an event's receiver is the window or one of its widgets: Qt gives input to the
    // window system's window first, then to the widget under it.
    bool IsOurs(QObject* watched) const
    {
        if (auto* window = qobject_cast<QWindow*>(watched))
            return window == m_window->windowHandle();
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() == m_window.data();
    }

    bool OnPress(QObject* watched, const QMouseEvent& press)
    {
        if (!IsOurs(watched) || press.button() != Qt::LeftButton) {
            End(); // a click elsewhere: the mode is over, and the click does what it does
            return false;
        }
        QWindow* handle = m_window->windowHandle();
        const bool taken =
            handle && (m_size ? handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge) : handle->startSystemMove());
        if (taken) {
            End();
            return true;
        }
        // No window manager to take it: the window follows the pointer until the release.
        m_dragging = true;
        m_pressedAt = press.globalPosition().toPoint();
        m_pressedPos = m_window->pos();
        m_pressedSize = m_window->size();
        return true;
    }

    void Follow(QPoint pointer)
    {
        const QPoint by = pointer - m_pressedAt;
        if (m_size)
            m_window->resize(m_pressedSize + QSize(by.x(), by.y()));
        else
            m_window->move(m_pressedPos + by); // the frame's place, as move takes it
    }

    void End()
    {
        if (m_ended)
            return;
        m_ended = true;
        qApp->removeEventFilter(this);
        deleteLater();
        if (s_current == this)
            s_current = nullptr;
    }

    static inline MoveSizeMode* s_current = nullptr;
    QPointer<QWidget> m_window;
    bool m_size;
    QRect m_start;
    bool m_dragging = false;
    bool m_ended = false;
    QPoint m_pressedAt;
    QPoint m_pressedPos;
    QSize m_pressedSize;
};

} // namespace

void AfxStartMoveSize(HWND top, bool size)
{
    if (!top || !top->widget || !top->widget->isWindow() || MoveSizeMode::Current())
        return;
    QWidget* w = top->widget;
    // A button still down (the menu chosen by a press): the window manager takes it at once.
    if (QGuiApplication::mouseButtons() != Qt::NoButton && w->windowHandle()) {
        QWindow* handle = w->windowHandle();
        if (size ? handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge) : handle->startSystemMove())
            return;
    }
    new MoveSizeMode(w, size);
}

bool AfxInMoveSizeMode()
{
    return MoveSizeMode::Current() != nullptr;
}
