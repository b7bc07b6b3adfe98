/*
 * Runs the dialog and pointer helpers behind the tip window's tests. A real pointer move passes
 * through the dialog's pre-translation into RelayEvent, and the tip window's text requests come
 * back to the dialog as notifications, where they are recorded and answered. Time passes only when
 * a test sends a tick, so the state read from the current tool, the dismissed flag and the running
 * timers changes only at steps the test takes.
 */
#include "TipWindowFixture.h"

#include "toolkit/qt/Glue.h"

#include <QEvent>
#include <QWidget>

#include <ostream>

BOOL TipTestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tips.Create(this);
    m_tips.m_bActive = TRUE;
    return TRUE;
}

BOOL TipTestDlg::PreTranslateMessage(MSG* msg)
{
    // Relayed before the base class runs, so the tip window sees even a message that the base then
    // consumes.
    if (relay)
        m_tips.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

LRESULT TipTestDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTINGCHANGE)
        settingChanges.push_back(wParam);
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL TipTestDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->code == TTN_NEEDTEXTA) {
        auto& ttt = *reinterpret_cast<TOOLTIPTEXTA*>(lParam);
        // Copied before the answer is written into the sender's structure, so the record holds the
        // request as it arrived.
        requests.push_back(ttt);
        requestIds.push_back(wParam);
        if (answer)
            answer(ttt);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

const char* Name(TipState state)
{
    switch (state) {
    case TipState::Idle:
        return "Idle";
    case TipState::Waiting:
        return "Waiting";
    case TipState::Showing:
        return "Showing";
    case TipState::Stalled:
        return "Stalled";
    case TipState::Dismissed:
        return "Dismissed";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, TipState state)
{
    return out << Name(state);
}

namespace {

// Drops the timer events of the object it watches.
class TimerEventDrop : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

} // namespace

void TipWindowTest::SetUp()
{
    dlg = std::make_unique<TipTestDlg>();
    ASSERT_TRUE(dlg->Create());
    // The tip window's clock moves only by Tick: its real timers, firing while a loaded machine
    // holds a test up, would count time the test does not expect.
    static TimerEventDrop drop;
    // The handle exists by now because Create ran OnInitDialog, which creates the tip window. The
    // static filter outlives each test's dialog.
    tips().m_hWnd->filter->installEventFilter(&drop);
    QWidget* w = WidgetOf(dlg.get());
    w->move(kDialogAt.x, kDialogAt.y);
    w->show();
    ProcessEvents();
    // Start with the pointer off the dialog.
    SetCursorPos(5, 5);
    ProcessEvents();
}

void TipWindowTest::TearDown()
{
    if (dlg) {
        // Relaying stops first, so messages pumped during destruction no longer reach the tip
        // window.
        dlg->relay = false;
        dlg->DestroyWindow();
        dlg.reset();
    }
    ProcessEvents();
    EXPECT_EQ(VisibleTopLevelWindows(), 0) << "a window was left behind";
}

CPoint TipWindowTest::Inside(int id, int dx, int dy) const
{
    CRect r;
    Item(id)->GetWindowRect(&r);
    return {r.left + dx, r.top + dy};
}

CPoint TipWindowTest::EmptySpot() const
{
    // Right of the buttons of the first row, where the dialog has no control.
    CRect r;
    Item(kSecond)->GetWindowRect(&r);
    return {r.right + 20, r.top + 2};
}

const CTipTool* TipWindowTest::ToolOf(int id) const
{
    // Tools are matched by window handle; a control without a tool, such as kPlain, gives null.
    for (int i = 0; i < tips().GetToolCount(); ++i)
        if (tips().GetTool(i)->hwnd == Item(id)->m_hWnd)
            return tips().GetTool(i);
    return nullptr;
}

void TipWindowTest::MoveMouse(CPoint screen)
{
    SetCursorPos(screen.x, screen.y);
    ProcessEvents();
}

void TipWindowTest::PutPointer(CPoint screen)
{
    // MoveMouse pumps the events before returning, so the move is used up while relaying is off.
    // Relaying is on afterwards, whatever it was before.
    dlg->relay = false;
    MoveMouse(screen);
    dlg->relay = true;
}

void TipWindowTest::Relay(UINT message, WPARAM wParam)
{
    MSG msg;
    msg.hwnd = dlg->m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    GetCursorPos(&msg.pt);
    tips().RelayEvent(&msg);
}

bool TipWindowTest::Running(UINT_PTR id) const
{
    const HWND h = tips().m_hWnd;
    return h && h->timers.count(id) > 0;
}

TipState TipWindowTest::State() const
{
    if (!tips().m_pCurrentTool)
        return TipState::Idle;
    // Tested before the timers, so a dismissed tool counts as Dismissed even if a timer still
    // runs. Otherwise timer 1 means Waiting, timer 2 Showing, and neither Stalled.
    if (tips().m_bDismissed)
        return TipState::Dismissed;
    if (Running(1))
        return TipState::Waiting;
    if (Running(2))
        return TipState::Showing;
    return TipState::Stalled;
}

CRect TipWindowTest::TipRect() const
{
    CRect r;
    tips().GetWindowRect(&r);
    return r;
}

void TipWindowTest::Reset()
{
    Relay(WM_KEYDOWN);
    // Qt reports a move only to where the pointer was not yet.
    MoveMouse(EmptySpot() + CPoint(1, 1));
    MoveMouse(EmptySpot());
    ASSERT_EQ(State(), TipState::Idle);
}

void TipWindowTest::ShowTipOf(int id)
{
    // The pointer must come from elsewhere, or no move is reported. A failed assertion leaves only
    // this helper, not the calling test.
    MoveMouse(Inside(id));
    ASSERT_EQ(State(), TipState::Waiting);
    Tick(1);
    ASSERT_EQ(State(), TipState::Showing);
}

QImage TipWindowTest::Render()
{
    return WidgetOf(&tips())->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
