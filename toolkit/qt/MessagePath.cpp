// The message path: a message sent to a window goes through its handlers' tables and the class
// procedure (SendMessage, WindowProc, commands, notifications and their reflection); input, posted
// messages and timers first take the pre-translation walk from the target up to its top-level
// window. The message being handled is kept on a stack for Default() and GetMessagePos().
#include "Glue.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QTimerEvent>

#include <vector>

namespace {

// Entries point at CurrentMessage objects that live in the C++ frames of the callers. Each push
// therefore needs its pop before that frame returns, and the back of the stack is the innermost
// message.
std::vector<CurrentMessage*>& Stack()
{
    static std::vector<CurrentMessage*> stack;
    return stack;
}

struct PostedMessage : QEvent {
    static QEvent::Type Kind()
    {
        // Registered once and then kept, so that the constructor and customEvent() compare the
        // same type.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    PostedMessage(UINT m, WPARAM w, LPARAM l) : QEvent(Kind()), message(m), wParam(w), lParam(l) {}
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

bool IsQueuedInput(UINT m)
{
    return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSELEAVE ||
           m == WM_MOUSEHOVER;
}

} // namespace

// Clears the handle in outer messages too, as their handlers are still suspended further down. The
// entries themselves stay, because the frames that pushed them pop them.
void AfxForgetHandleInMessages(HWND h)
{
    for (auto* cm : Stack())
        if (cm->hwnd == h)
            cm->hwnd = nullptr;
}

CurrentMessage* AfxCurrentMessage()
{
    return Stack().empty() ? nullptr : Stack().back();
}

// A message sent from inside a handler answers with the position of the outermost one: a
// WM_COMMAND sent while a click is handled gives the click's point. The cursor is read at most
// once for that outermost message, and only when somebody asks.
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

// Runs the handler at once, nested in the current message. A null handle, or one whose widget is
// gone, gives 0 without a call.
LRESULT AfxSendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!h || !h->widget)
        return 0;
    CurrentMessage cm(h, message, wParam, lParam, POINT{});
    cm.ptRead = false;
    // Must come before the push: afterwards the entry would link to itself and AfxMessagePos()
    // would loop forever.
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

// Asks the target first and then its ancestors or owners; the first TRUE consumes the message.
// Handles without a permanent CWnd are passed over.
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

// The low word holds the id and the high word the code: id 100 with code 2 gives 0x00020064, which
// OnCommand() splits again. The handle in lParam lets the parent reflect the command to the child.
void AfxNotifyParent(HWND h, UINT code)
{
    if (HWND parent = AfxParentOf(h))
        AfxSendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(h->id), code), reinterpret_cast<LPARAM>(h));
}

// ---- MessageFilter ------------------------------------------------------------------------

bool MessageFilter::eventFilter(QObject* watched, QEvent* e)
{
    // The event that RunDefault() is resending goes straight on to Qt; translating it again would
    // recurse without end.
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
            // Each move replaces the running timer, so moves closer together than hoverDelay keep
            // postponing the notice.
            m_h->hoverTimer = startTimer(m_h->hoverDelay);
        }
        // The window under the mouse chooses the pointer first.
        AfxSendMessage(m_h, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // The handler may have destroyed the window, so m_h is read again before anything else
        // uses it.
        if (!m_h)
            return true;
    }
    if (e->type() == QEvent::Paint) {
        m_h->inPaint = true;
        HWND h = m_h;
        MSG paint = msg;
        CurrentMessage cm(paint.hwnd, WM_PAINT, 0, 0, paint.pt, watched, e);
        // A paint has no input position of its own; AfxMessagePos() reads the cursor if it is
        // asked.
        cm.ptRead = false;
        Stack().push_back(&cm);
        CWnd::FromHandle(h)->WindowProc(WM_PAINT, 0, 0);
        Stack().pop_back();
        if (m_h) {
            m_h->inPaint = false;
            delete m_h->painter; // ends the painting of this event
            m_h->painter = nullptr;
        }
        // True keeps the event from Qt. If deferDefault was set during the handling, Qt gets the
        // event after the handlers have returned.
        return !cm.deferDefault;
    }
    if (IsQueuedInput(msg.message) && AfxFirstWalkOfInput()) {
        QPointer<QObject> alive(watched);
        if (AfxPreTranslate(&msg))
            return true;
        // The walk may have deleted the receiver or the window. Returning true stops Qt from
        // delivering to an object that is gone.
        if (!alive || !m_h)
            return true;
    }
    // Built from msg after the walk, so a PreTranslateMessage() that changed it and returned FALSE
    // changes what is dispatched.
    CurrentMessage cm(msg.hwnd, msg.message, msg.wParam, msg.lParam, msg.pt, watched, e);
    cm.ptRead = msg.message != WM_SETFOCUS && msg.message != WM_KILLFOCUS && msg.message != WM_SIZE;
    Stack().push_back(&cm);
    CWnd::FromHandle(m_h)->WindowProc(msg.message, msg.wParam, msg.lParam);
    Stack().pop_back();
    return !cm.deferDefault;
}

// Resends the event with the filter standing aside for it. The previous mark is restored because
// one default can run inside another.
void MessageFilter::RunDefault(QObject* receiver, QEvent* e)
{
    QEvent* previous = m_passThrough;
    m_passThrough = e;
    AfxResendEvent(receiver, e);
    m_passThrough = previous;
}

// Gives hover notices, timers and posted messages the same walk that input gets, then sends them.
// If the walk consumes the message or destroys the window, nothing is sent.
void MessageFilter::DeliverQueued(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = m_h, msg.message = message, msg.wParam = wParam, msg.lParam = lParam;
    const QPoint cursor = QCursor::pos();
    msg.pt = {cursor.x(), cursor.y()};
    // Keeps the low 32 bits of the milliseconds, so the value wraps about every 49.7 days.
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
        // Qt timers repeat, so this one is stopped before the handlers run.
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
        // The handler may have called KillTimer() and erased this very entry, so the loop must not
        // step on from it.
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

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return AfxSendMessage(m_hWnd, message, wParam, lParam);
}

// Returns before the message is handled; TRUE means only that it was queued. Qt owns the event,
// while anything lParam points to must live until delivery.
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

// FALSE sends WindowProc() on to the class procedure. A handled WM_COMMAND leaves the result at 0,
// as OnCommand() is not given it. Colour messages are offered to the child in lParam before this
// window's own table.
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

// Takes the message and its parameters from the innermost stack entry, so a handler that altered
// its own arguments still gets the original ones here. The flag is saved and restored for nested
// calls; outside any message the result is 0.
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

// The child that sent the command sees it first, and only if it declines does this window's table
// get it. The test against this keeps a window from reflecting to itself.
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

// Reflected messages are looked up at WM_REFLECT_BASE plus the message, apart from the entries for
// a window's own children. All colour messages share one entry and pass their kind in lParam:
// WM_CTLCOLOREDIT gives 1, WM_CTLCOLORSTATIC 6.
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
    // OnCommand() passes no result pointer, and an unhandled message leaves the caller's value
    // alone.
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

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    if (!m_hWnd || !m_hWnd->filter)
        return 0;
    // An id in use is replaced; otherwise its old Qt timer would run on with no entry left to stop
    // it by.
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

DWORD GetMessagePos()
{
    POINT pt;
    if (CurrentMessage* cm = AfxCurrentMessage())
        pt = AfxMessagePos(*cm);
    else
        GetCursorPos(&pt);
    // x goes in the low word and y in the high word: (300, 200) gives 0x00C8012C. Each keeps 16
    // bits, so a negative coordinate must be taken out as a signed short.
    return static_cast<DWORD>(MAKELPARAM(pt.x, pt.y));
}

CWnd* CMessageTable::WndFrom(WPARAM w)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(w));
}
