// The one message path: real input becomes a message, walks the pre-translation chain from the
// target up to its dialog, then goes through the window's table (derived first, then base)
// to its handler or the control's own behaviour; notifications are reflected to the control
// that sent them before its parent sees them.
#include "ToolkitTest.h"
#include "toolkit/qt/Glue.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by the handlers of all the traced classes, so the order of entries shows the order of
// calls across button, dialog and base. It outlives each test and has to be cleared.
std::vector<std::string> g_trace;
constexpr WPARAM kF5 = VK_F1 + 4; // a key no control nor the dialog uses
constexpr WPARAM kF6 = VK_F1 + 5;

// Records three moments of a press: the pre-translation, the handler, and the state right after
// the default behaviour.
class TraceButton : public CButton {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_LBUTTONDOWN)
            g_trace.push_back("pre:button");
        if (msg->message == WM_KEYDOWN && msg->wParam == kF5)
            g_trace.push_back("pre:button key");
        if (msg->message == WM_MOUSELEAVE)
            g_trace.push_back("pre:button leave");
        // FALSE passes the message on; TRUE would end the walk before the dialog and the handler
        // saw it.
        return FALSE;
    }
    const CMessageTable& GetMessageMap() const override
    {
        // Static, so one table serves all objects of the class; the handler is called on whichever
        // object receives the message.
        static const CMessageTable table =
            CMessageTable::Of(CButton::GetMessageMap()).On(WM_LBUTTONDOWN, &TraceButton::OnLButtonDown);
        return table;
    }
    void OnLButtonDown(UINT, CPoint point)
    {
        g_trace.push_back("button:down at " + std::to_string(point.x) + "," + std::to_string(point.y));
        // Runs the control's own handling in the middle of the handler. Only after it is the
        // button down, so the entry below proves that the default ran here and not before or after
        // the handler.
        Default();
        g_trace.push_back(std::string("button:after default, pressed=") +
                          (static_cast<QPushButton*>(WidgetOf(this))->isDown() ? "yes" : "no"));
    }
};

class TraceStatic : public CStatic {
public:
    const CMessageTable& GetMessageMap() const override
    {
        // Catches the label's own click notice, reflected back to it, before the parent's table is
        // asked.
        static const CMessageTable table =
            CMessageTable::Of(CStatic::GetMessageMap()).OnReflectCommand(STN_CLICKED, &TraceStatic::OnClicked);
        return table;
    }
    void OnClicked() { g_trace.push_back("static:reflected click"); }
};

class TraceEdit : public CEdit {
public:
    const CMessageTable& GetMessageMap() const override
    {
        static const CMessageTable table = CMessageTable::Of(CEdit::GetMessageMap()).On(WM_KEYDOWN, &TraceEdit::OnKey);
        return table;
    }
    // Reads the text on both sides of Default, which shows that the handler sees the key before
    // the edit has changed.
    LRESULT OnKey(WPARAM vk, LPARAM)
    {
        CString before;
        GetWindowText(before);
        g_trace.push_back("edit:key " + std::to_string(vk) + " text '" + before.Str() + "'");
        // The character goes in during this call, so the EN_CHANGE notice to the dialog falls
        // between the two entries.
        Default();
        CString after;
        GetWindowText(after);
        g_trace.push_back("edit:after default '" + after.Str() + "'");
        return 0;
    }
};

class TraceList : public CListBox {
public:
    const CMessageTable& GetMessageMap() const override
    {
        static const CMessageTable table =
            CMessageTable::Of(CListBox::GetMessageMap()).On(LB_ADDSTRING, &TraceList::OnAdd);
        return table;
    }
    // With LB_ADDSTRING the LPARAM carries the address of the text.
    LRESULT OnAdd(WPARAM, LPARAM text)
    {
        g_trace.push_back(std::string("list:add ") + reinterpret_cast<const char*>(text));
        // The default's result has to be handed back, as it is the index that AddString returns to
        // its caller.
        return Default();
    }
};

// Has entries for two notices; the derived dialog takes over one of them, so both ways through the
// tables can be seen.
class BaseDlg : public CDialog {
public:
    BaseDlg() : CDialog(kTestDialog) {}
    const CMessageTable& GetMessageMap() const override
    {
        // EN_CHANGE has an entry here and none in TraceDlg, so it shows that an unclaimed notice
        // falls through to the base.
        static const CMessageTable table = CMessageTable::Of(CDialog::GetMessageMap())
                                               .OnCommand(BN_CLICKED, kButton, &BaseDlg::OnGoBase)
                                               .OnCommand(EN_CHANGE, kEdit, &BaseDlg::OnEditChange);
        return table;
    }
    void OnGoBase() { g_trace.push_back("base:go"); }
    void OnEditChange() { g_trace.push_back("base:edit change"); }
};

// Adds the controls and its own entries to the base, and traces messages that come up from a child
// in the walk.
class TraceDlg : public BaseDlg {
public:
    TraceButton button;
    TraceStatic label;
    TraceEdit edit;
    TraceList list;
    // Lets a test put code in the middle of a walk; empty in the other tests, hence the check
    // before the call.
    std::function<void()> onF6; // run in the walk of F6

    // Ties each member to its control by id, so tests can use the members once Create has
    // succeeded.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, kButton, button);
        DDX_Control(dx, kStatic, label);
        DDX_Control(dx, kEdit, edit);
        DDX_Control(dx, kList, list);
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_LBUTTONDOWN)
            g_trace.push_back("pre:dialog");
        if (msg->message == WM_KEYDOWN && msg->wParam == kF5)
            g_trace.push_back("pre:dialog key");
        if (msg->message == WM_KEYDOWN && msg->wParam == kF6 && onF6)
            onF6();
        // The base has the final say, so its own dialog keys keep working behind the trace.
        return BaseDlg::PreTranslateMessage(msg);
    }
    const CMessageTable& GetMessageMap() const override
    {
        // Also claims BN_CLICKED of kButton, which the base has too. The derived entry is found
        // first, so a click gives "dialog:go" and no "base:go".
        static const CMessageTable table = CMessageTable::Of(BaseDlg::GetMessageMap())
                                               .OnCommand(BN_CLICKED, kButton, &TraceDlg::OnGo)
                                               .OnCommand(STN_CLICKED, kStatic, &TraceDlg::OnStaticClicked)
                                               .OnCommand(LBN_SELCHANGE, kList, &TraceDlg::OnSelChange);
        return table;
    }
    void OnGo() { g_trace.push_back("dialog:go"); }
    void OnStaticClicked() { g_trace.push_back("dialog:static clicked"); }
    void OnSelChange() { g_trace.push_back("dialog:selchange"); }
};

class MessagePath : public testing::Test {
protected:
    void SetUp() override
    {
        // Before Create, so that entries from creating the dialog would be kept and not lost
        // unseen.
        g_trace.clear();
        ASSERT_TRUE(dlg.Create());
        WidgetOf(&dlg)->show();
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        EXPECT_EQ(VisibleTopLevelWindows(), 0);
    }
    // Comes before the dialog, as members are destroyed in reverse order and the recorder has to
    // outlast it.
    SeamRecorder seams;
    TraceDlg dlg;
};

TEST_F(MessagePath, ClickWalksPreTranslationThenHandlerThenDefaultThenNotifiesDerivedTableFirst)
{
    // The release after the press sends BN_CLICKED, which is why "dialog:go" stands last. The
    // point 5,6 reaches the handler in the button's own coordinates.
    QTest::mouseClick(WidgetOf(&dlg.button), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"pre:button", "pre:dialog", "button:down at 5,6",
                                                 "button:after default, pressed=yes", "dialog:go"}));
}

TEST_F(MessagePath, ReflectedNotificationStaysWithTheControl)
{
    QTest::mouseClick(WidgetOf(&dlg.label), Qt::LeftButton);
    // The label's handler consumes the notice, so "dialog:static clicked" stays out although the
    // dialog has an entry for it. The label itself does not trace pre-translation, so the walk
    // shows only the dialog.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"pre:dialog", "static:reflected click"}));
}

TEST_F(MessagePath, DefaultRunsTheControlsOwnBehaviourWhereTheHandlerAsks)
{
    QTest::keyClick(WidgetOf(&dlg.edit), Qt::Key_7);
    // 55 is the key code of 7. The change notice stands before "after default" because it is sent
    // while Default is still running.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"edit:key 55 text ''", "base:edit change", "edit:after default '7'"}));
}

TEST_F(MessagePath, SendMessageGoesThroughTheTableToo)
{
    // A call by the program enters at the table and skips the pre-translation walk, so there is no
    // "pre:" entry.
    EXPECT_EQ(dlg.list.AddString("Appel"), 0);
    EXPECT_EQ(dlg.list.GetCount(), 1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"list:add Appel"}));
}

TEST_F(MessagePath, SelectingByProgramIsSilentSelectingByHandNotifies)
{
    dlg.list.AddString("Appel");
    dlg.list.AddString("Peer");
    // Drops the two entries of the adds, so that silence can be checked as an empty trace.
    g_trace.clear();
    dlg.list.SetCurSel(1);
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(dlg.list.GetCurSel(), 1);

    // In a Qt item view the mouse goes to the viewport and not to the list widget around it, so
    // the click is sent there.
    auto* widget = WidgetOf(&dlg.list)->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(widget, nullptr);
    CRect first;
    dlg.list.GetItemRect(0, &first);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(first.left + 2, first.top + 2));
    EXPECT_EQ(dlg.list.GetCurSel(), 0);
    // One notice for the move from item 1 to item 0, after the press has walked up to the dialog.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"pre:dialog", "dialog:selchange"}));
}

TEST_F(MessagePath, EscapeAndEnterAreTheDialogsCancelAndDefaultCommands)
{
    Focus(dlg.edit);
    QTest::keyClick(WidgetOf(&dlg.edit), Qt::Key_Return);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
    // An ended dialog keeps its result, so it is created anew; otherwise the Escape check would
    // pass on what Enter left behind.
    dlg.DestroyWindow();
    ASSERT_TRUE(dlg.Create());
    Focus(dlg.edit);
    QTest::keyClick(WidgetOf(&dlg.edit), Qt::Key_Escape);
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
}

TEST_F(MessagePath, EnterOnAFocusedButtonClicksIt)
{
    Focus(dlg.button);
    QTest::keyClick(WidgetOf(&dlg.button), Qt::Key_Return);
    // The focused button takes Enter for itself, so the dialog's default command does not run and
    // the dialog stays open.
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"dialog:go"}));
}

// A key the button leaves unaccepted is handed on by Qt to the dialog, where the layer sees it
// again: it is walked once per press, whether its event carries a time or not (a test's carry
// none), and two presses alike in every field, time included, are two presses.
TEST_F(MessagePath, AKeyHandedOnToTheDialogIsWalkedOncePerPress)
{
    Focus(dlg.button);
    QTest::keyClick(WidgetOf(&dlg.button), Qt::Key_F5);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"pre:button key", "pre:dialog key"}));

    g_trace.clear();
    for (int i = 0; i < 2; ++i) {
        // Made by hand because keyClick gives no way to set the time. Both presses carry 1234, so
        // a layer that told repeats by comparing fields would drop the second.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        press.setTimestamp(1234);
        QApplication::sendEvent(WidgetOf(&dlg.button), &press);
    }
    // Two full walks: one pair would mean a press was lost, and a further dialog entry that the
    // handed-on event was walked again.
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"pre:button key", "pre:dialog key", "pre:button key", "pre:dialog key"}));
}

// The mouse leaving a control while a key is handled is input of its own, walked in its turn.
TEST_F(MessagePath, ALeaveWhileAKeyIsHandledIsWalkedToo)
{
    // Leaving is reported only on request, so without this call the button would get no
    // WM_MOUSELEAVE to trace.
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = dlg.button.m_hWnd;
    ASSERT_TRUE(_TrackMouseEvent(&track));
    QCursor::setPos(WidgetOf(&dlg)->mapToGlobal(QPoint(-50, -50))); // off the button
    // Sends the leave from within the dialog's pre-translation of F6, so the second walk begins
    // while the first is still under way.
    dlg.onF6 = [this] {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(WidgetOf(&dlg.button), &leave);
    };
    Focus(dlg.button);
    QTest::keyClick(WidgetOf(&dlg.button), Qt::Key_F6);
    // F6 itself is not traced, so the one entry is the leave; had it been taken for the same input
    // as the key, the trace would be empty.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"pre:button leave"}));
}

TEST_F(MessagePath, TimerMessagesCarryTheirId)
{
    // A local class is enough here, as its table and handler are needed by this test alone.
    class TimerWnd : public CStatic {
    public:
        const CMessageTable& GetMessageMap() const override
        {
            static const CMessageTable table =
                CMessageTable::Of(CStatic::GetMessageMap()).On(WM_TIMER, &TimerWnd::OnTimer);
            return table;
        }
        void OnTimer(UINT_PTR id)
        {
            g_trace.push_back("timer " + std::to_string(id));
            // Stopped at the first tick, so the trace holds one entry however long the wait takes.
            KillTimer(id);
        }
    };
    TimerWnd timer;
    // The label gives up its window first, so that timer can be attached to the same one.
    dlg.label.UnsubclassWindow();
    HWND h = dlg.GetDlgItem(kStatic)->m_hWnd;
    ASSERT_TRUE(timer.SubclassWindow(h));
    EXPECT_EQ(timer.SetTimer(42, 1), 42u);
    // Timers need a running event loop; the wait provides it and ends at the first entry.
    EXPECT_TRUE(QTest::qWaitFor([] { return !g_trace.empty(); }, 2000));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"timer 42"}));
    // Being a local, timer is gone before TearDown destroys the dialog, so it lets go of the
    // window here.
    timer.UnsubclassWindow();
}

} // namespace
