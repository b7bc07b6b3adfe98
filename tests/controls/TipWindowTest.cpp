// Tools, finding them under the pointer, and the timing of the tip: the states and what moves
// the tip between them.
#include "TipWindowFixture.h"

#include "toolkit/qt/Glue.h"

#include <QTest>
#include <QWidget>

namespace {

// GetWindowRect gives screen coordinates, while a tool keeps its area in the dialog's client
// coordinates; converting the control's rectangle makes the two comparable.
CRect InDialog(const CWnd& dlg, const CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
}

} // namespace

// ---- tools --------------------------------------------------------------------------------

TEST_F(TipWindowTest, RegistersToolsByTextByStringNumberAndForTheParentToAnswer)
{
    // The colours are set before the first AddTool because a tool takes over the window's colours
    // when it is registered; the loop below expects them in each of the four.
    tips().m_crBack = RGB(1, 2, 3);
    tips().m_crText = RGB(4, 5, 6);
    EXPECT_TRUE(tips().AddTool(Item(kFirst), "Een"));
    EXPECT_TRUE(tips().AddTool(Item(kSecond), kStringOne, nullptr, 7));
    EXPECT_TRUE(tips().AddTool(Item(kLabel), kNoString));
    EXPECT_TRUE(tips().AddTool(Item(kOff), LPSTR_TEXTCALLBACK, nullptr, 3));
    // Both forms of AddTool refuse a null window and register nothing, so the count below stays at
    // four.
    EXPECT_FALSE(tips().AddTool(nullptr, "Niets"));
    EXPECT_FALSE(tips().AddTool(nullptr, kStringOne));

    // The rows stand in order of registration, which is also the order of GetTool's index. A text
    // source of -1 marks the tool whose text is asked for by callback, and its own text stays
    // empty.
    const struct {
        int id;
        UINT uId;
        int source;
        const char* text;
    } expected[] = {
        {kFirst, 0, 0, "Een"},
        {kSecond, 7, 0, "Tekst uit de tabel"},
        {kLabel, 0, 0, ""}, // a string number without a string
        {kOff, 3, -1, ""},
    };
    ASSERT_EQ(tips().GetToolCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CTipTool& tool = *tips().GetTool(i);
        EXPECT_EQ(tool.hwnd, Item(expected[i].id)->m_hWnd);
        EXPECT_EQ(tool.uId, expected[i].uId);
        EXPECT_EQ(tool.nTextSource, expected[i].source);
        EXPECT_EQ(tool.strText, expected[i].text);
        EXPECT_EQ(CRect(tool.rect), InDialog(*dlg, *Item(expected[i].id)));
        EXPECT_EQ(tool.crBack, RGB(1, 2, 3));
        EXPECT_EQ(tool.crText, RGB(4, 5, 6));
        EXPECT_EQ(tool.nWidth, 0);
        EXPECT_EQ(tool.lParam, 0);
    }
}

TEST_F(TipWindowTest, HitTestDescribesTheFirstToolOfAControl)
{
    // Two tools share one control, with numbers 4 and 5; the description below must carry 4, that
    // of the one added first.
    tips().AddTool(Item(kFirst), "Een", nullptr, 4);
    tips().AddTool(Item(kFirst), "Nog een", nullptr, 5);
    tips().AddTool(Item(kOff), LPSTR_TEXTCALLBACK);

    CPoint pt = Inside(kFirst);
    // Inside gives a screen point, but HitTest wants it in the dialog's client coordinates.
    dlg->ScreenToClient(&pt);
    TIPTOOLINFO info;
    info.cbSize = sizeof info;
    EXPECT_TRUE(tips().HitTest(Item(kFirst), pt, &info));
    EXPECT_EQ(info.hwnd, Item(kFirst)->m_hWnd);
    EXPECT_EQ(info.uId, 4u);
    EXPECT_STREQ(info.lpszText, "Een");
    // Comparing the bare pointers checks the address, where the line before compares the
    // characters. The caller gets no copy, so the pointer is good only as long as the tool's
    // string is left alone.
    EXPECT_EQ(info.lpszText, tips().GetTool(0)->strText.GetString()) << "the tool's own characters";
    EXPECT_EQ(info.hinst, AfxGetResourceHandle());
    EXPECT_EQ(CRect(info.rect), CRect(tips().GetTool(0)->rect));

    // The description comes also when the point is elsewhere.
    CPoint off = Inside(kOff);
    dlg->ScreenToClient(&off);
    EXPECT_FALSE(tips().HitTest(Item(kFirst), off, &info));
    EXPECT_TRUE(tips().HitTest(Item(kOff), off, &info));
    EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACK);
    EXPECT_FALSE(tips().HitTest(nullptr, pt, &info));
}

TEST_F(TipWindowTest, FindsTheToolUnderAPointAlsoOnStaticAndDisabledControls)
{
    for (int id : {kFirst, kLabel, kOff, kInside, kEdit})
        tips().AddTool(Item(id), "Uitleg");
    CRect wide;
    Item(kWide)->GetClientRect(&wide);
    // A partial area is given in the control's own client coordinates. Its right edge is excluded:
    // at a client width of 200 the tool covers x 0 to 99, and x = 100 already belongs to no tool.
    const CRect leftHalf(0, 0, wide.Width() / 2, wide.Height());
    tips().AddTool(Item(kWide), "Linkerhelft", &leftHalf);

    CRect first, group;
    // The sizes are taken once, before any move, since moving the dialog changes only the
    // position. The rows use them to reach a button's last pixel (width - 1), the first one past
    // it (width) and the frame of the group box.
    Item(kFirst)->GetWindowRect(&first);
    Item(kGroup)->GetWindowRect(&group);
    // The dialog moves after registration: the tool areas go with it.
    for (const CPoint dialogAt : {CPoint(kDialogAt), CPoint(250, 180)}) {
        WidgetOf(dlg.get())->move(dialogAt.x, dialogAt.y);
        ProcessEvents();
        // The rows are built anew after each move, so that their screen points belong to the
        // dialog's present place.
        const struct {
            const char* where;
            CPoint at;
            int tool; // 0: none
        } rows[] = {
            {"button", Inside(kFirst), kFirst},
            {"button's last pixel", Inside(kFirst, first.Width() - 1, first.Height() - 1), kFirst},
            {"just right of the button", Inside(kFirst, first.Width(), 3), 0},
            {"static text", Inside(kLabel), kLabel},
            {"disabled button", Inside(kOff), kOff},
            {"static text in a group box", Inside(kInside), kInside},
            {"edit", Inside(kEdit), kEdit},
            {"group box frame", Inside(kGroup, 1, group.Height() - 2), 0},
            {"control without a tool", Inside(kPlain), 0},
            {"dialog without a control", EmptySpot(), 0},
            {"off the dialog", CPoint(dialogAt.x - 10, dialogAt.y - 10), 0},
            {"left half of a partial tool", Inside(kWide, leftHalf.Width() - 1, 3), kWide},
            {"right half of a partial tool", Inside(kWide, leftHalf.Width(), 3), 0},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.where);
            CPoint pt = row.at;
            dlg->ScreenToClient(&pt);
            const CTipTool* tool = tips().ToolFromPoint(pt);
            if (row.tool)
                EXPECT_EQ(tool, ToolOf(row.tool));
            else
                EXPECT_EQ(tool, nullptr);
        }
    }
}

// ---- the states ---------------------------------------------------------------------------

TEST_F(TipWindowTest, RestingOnAToolShowsItsTipBelowThePointerAfterTheDelay)
{
    tips().AddTool(Item(kFirst), "Een");
    EXPECT_EQ(State(), TipState::Idle);

    const CPoint at = Inside(kFirst, 7, 5);
    MoveMouse(at);
    EXPECT_EQ(State(), TipState::Waiting);
    EXPECT_EQ(tips().m_pCurrentTool, ToolOf(kFirst));
    EXPECT_FALSE(Shown());

    // Timer 1 is the delay before the tip and timer 2 the poll while it is up. One tick of the
    // first ends it and brings the tip.
    Tick(1);
    EXPECT_EQ(State(), TipState::Showing);
    EXPECT_FALSE(Running(1));
    EXPECT_TRUE(Shown());
    // The tip's corner hangs 20 pixels straight below the pointer, wherever on the control that
    // is: a pointer at (107, 65) puts it at (107, 85).
    EXPECT_EQ(TipRect().TopLeft(), at + CPoint(0, 20));
    EXPECT_EQ(WidgetOf(&tips())->accessibleName().toStdString(), "Een");
}

TEST_F(TipWindowTest, TheDelayEndingOffTheToolStallsUntilTheTipIsArmedAnew)
{
    tips().AddTool(Item(kFirst), "Een");
    tips().AddTool(Item(kSecond), "Twee");
    MoveMouse(Inside(kFirst));
    // The pointer leaves during the delay, and the tip finds out only when timer 1 ticks. It then
    // stalls: nothing shows and neither timer runs on, so only a later mouse move can get it going
    // again.
    PutPointer(EmptySpot());
    Tick(1);
    EXPECT_EQ(State(), TipState::Stalled);
    EXPECT_FALSE(Running(1) || Running(2) || Shown());

    // Back on the same tool, or over no tool: the stalled tool stays current.
    for (const CPoint at : {Inside(kFirst), EmptySpot(), Inside(kFirst, 9, 9)}) {
        MoveMouse(at);
        EXPECT_EQ(State(), TipState::Stalled);
    }
    // A different tool is the way out of the stall tested here; unlike after a dismissal, crossing
    // an empty spot was not enough.
    MoveMouse(Inside(kSecond));
    EXPECT_EQ(State(), TipState::Waiting);
    EXPECT_EQ(tips().m_pCurrentTool, ToolOf(kSecond));
}

TEST_F(TipWindowTest, MovingStraightToAnotherToolHidesTheTipAndArmsTheOther)
{
    tips().AddTool(Item(kFirst), "Een");
    tips().AddTool(Item(kSecond), "Twee");
    ShowTipOf(kFirst);
    // The move itself hides the tip and stops the poll, with no tick in between. The second tool
    // then goes through the full delay before its own tip comes.
    MoveMouse(Inside(kSecond));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), TipState::Waiting);
    EXPECT_FALSE(Running(2));
    EXPECT_EQ(tips().m_pCurrentTool, ToolOf(kSecond));
    Tick(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(TipRect().TopLeft(), Inside(kSecond) + CPoint(0, 20));
}

TEST_F(TipWindowTest, EachPollKeepsOrEndsTheTipByWhereThePointerIs)
{
    tips().AddTool(Item(kFirst), "Een");
    tips().AddTool(Item(kSecond), "Twee");
    // The points are functions because the tip's rectangle is known only once the tip is up; each
    // is called after ShowTipOf.
    const struct {
        const char* where;
        std::function<CPoint()> at;
        TipState after;
    } rows[] = {
        {"on its tool", [&] { return Inside(kFirst, 9, 9); }, TipState::Showing},
        {"on the tip", [&] { return TipRect().TopLeft() + CPoint(3, 3); }, TipState::Showing},
        {"over another tool", [&] { return Inside(kSecond); }, TipState::Dismissed},
        {"over no tool", [&] { return EmptySpot(); }, TipState::Dismissed},
        {"off the dialog", [] { return CPoint(5, 5); }, TipState::Dismissed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        // Some rows end in a dismissal, so each one starts from a fresh state.
        Reset();
        ShowTipOf(kFirst);
        PutPointer(row.at());
        Tick(2);
        EXPECT_EQ(State(), row.after);
        EXPECT_EQ(Shown(), row.after == TipState::Showing);
        EXPECT_EQ(Running(2), row.after == TipState::Showing);
        // The tool stays current even when the poll finds the pointer over another one: a poll
        // only ends the tip, and arming the next tool is left to a mouse move.
        EXPECT_EQ(tips().m_pCurrentTool, ToolOf(kFirst));
    }
}

TEST_F(TipWindowTest, ATipOnWhoseToolThePointerRestsGoesAtTheTenthPoll)
{
    tips().AddTool(Item(kFirst), "Een");
    ShowTipOf(kFirst);
    // Each poll adds 500 to the elapsed time. After nine it stands at 4500 and the tip is still
    // up; the tenth, at 5000, takes it away.
    for (UINT poll = 1; poll <= 9; ++poll) {
        Tick(2);
        ASSERT_TRUE(Shown()) << "poll " << poll;
        EXPECT_EQ(tips().m_nElapsed, 500 * poll);
    }
    Tick(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), TipState::Dismissed);
    EXPECT_FALSE(Running(2));

    // Moving within the control brings nothing back; crossing a spot without a tool does.
    MoveMouse(Inside(kFirst, 10, 8));
    EXPECT_EQ(State(), TipState::Dismissed);
    // A dismissed tool stays current, which is why moving about on it does nothing. The empty spot
    // clears that and returns the state to idle, from where the same tool can be armed again.
    MoveMouse(EmptySpot());
    EXPECT_EQ(State(), TipState::Idle);
    MoveMouse(Inside(kFirst));
    EXPECT_EQ(State(), TipState::Waiting);
}

TEST_F(TipWindowTest, OnThePopupTheTipStaysPastTheLimitAndOnlyThere)
{
    tips().AddTool(Item(kFirst), "Een");
    tips().AddTool(Item(kSecond), "Twee");
    ShowTipOf(kFirst);
    MoveMouse(TipRect().TopLeft() + CPoint(2, 2));
    // Twenty polls are twice what ends a tip whose pointer rests on the tool.
    for (int poll = 1; poll <= 20; ++poll)
        Tick(2);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(State(), TipState::Showing);

    // A move over another tool while the pointer is on the tip leaves the tip up.
    MSG move;
    // The message is made by hand so that it speaks of the second button while the pointer itself
    // stays on the tip; the pointer's real place decides.
    move.hwnd = Item(kSecond)->m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.pt = Inside(kSecond);
    tips().RelayEvent(&move);
    EXPECT_EQ(tips().m_pCurrentTool, ToolOf(kFirst));
    EXPECT_TRUE(Shown());

    // Back on the tool, the time is up.
    MoveMouse(Inside(kFirst));
    EXPECT_TRUE(Shown());
    Tick(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), TipState::Dismissed);
}

TEST_F(TipWindowTest, EveryKeyAndClickButALeftClickOnThePopupHidesTheTip)
{
    tips().AddTool(Item(kFirst), "Een");
    // The two lists meet at the edges of the ranges: 0x0108 still hides and 0x0109 does not, and
    // WM_NCMBUTTONDBLCLK hides while the number after it does not. Releasing a button never hides
    // the tip.
    const UINT hiding[] = {WM_KEYDOWN,         WM_KEYUP,           WM_CHAR,
                           WM_DEADCHAR,        WM_SYSKEYDOWN,      WM_SYSKEYUP,
                           WM_SYSCHAR,         WM_SYSDEADCHAR,     0x0108,
                           WM_LBUTTONDOWN,     WM_LBUTTONDBLCLK,   WM_RBUTTONDOWN,
                           WM_RBUTTONDBLCLK,   WM_MBUTTONDOWN,     WM_MBUTTONDBLCLK,
                           WM_NCLBUTTONDOWN,   WM_NCLBUTTONDBLCLK, WM_NCRBUTTONDOWN,
                           WM_NCRBUTTONDBLCLK, WM_NCMBUTTONDOWN,   WM_NCMBUTTONDBLCLK};
    const UINT keeping[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP, WM_MOUSEWHEEL, WM_NCMBUTTONDBLCLK + 1,
                            0x0109,       WM_TIMER,     WM_PAINT,     WM_SETFOCUS,   WM_NULL};
    for (const UINT message : hiding) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << message);
        // A hidden tip could not show what the next message does, so each hiding message gets a
        // new one. The keeping messages further down can share one tip, as it must survive them
        // all.
        Reset();
        ShowTipOf(kFirst);
        Relay(message);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(State(), TipState::Dismissed);
        EXPECT_TRUE(Running(2)) << "hiding kills no timer";
        // The poll timer is left running by the hiding and ends at its next tick, which must not
        // change the state or bring the tip back.
        Tick(2);
        EXPECT_FALSE(Running(2));
        EXPECT_EQ(State(), TipState::Dismissed);
        EXPECT_FALSE(Shown());
    }
    Reset();
    ShowTipOf(kFirst);
    for (const UINT message : keeping) {
        SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << message);
        Relay(message);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(State(), TipState::Showing);
    }
    // The pointer has to be on the tip first: the same WM_LBUTTONDOWN hid it in the loop above,
    // when the pointer was on the tool.
    PutPointer(TipRect().TopLeft() + CPoint(1, 1));
    Relay(WM_LBUTTONDOWN);
    EXPECT_TRUE(Shown()) << "a left click on the tip is for the tip";
    Relay(WM_RBUTTONDOWN);
    EXPECT_FALSE(Shown());
}

TEST_F(TipWindowTest, HidingMessagesWhileWaitingOrStalledDismissAndEndTheLeftOverTimer)
{
    tips().AddTool(Item(kFirst), "Een");
    // Waiting: the delay timer is left over and ends at its tick without showing anything.
    MoveMouse(Inside(kFirst));
    Relay(WM_CHAR);
    EXPECT_EQ(State(), TipState::Dismissed);
    EXPECT_TRUE(Running(1));
    Tick(1);
    EXPECT_FALSE(Running(1) || Running(2) || Shown());

    // Idle, with a timer left over: the tick ends it and nothing else happens.
    MoveMouse(Inside(kFirst, 8, 8));
    EXPECT_EQ(State(), TipState::Dismissed);
    MoveMouse(EmptySpot());
    EXPECT_EQ(State(), TipState::Idle);
    // This order is the way to reach idle with the delay timer still running: the move starts it,
    // the key dismisses without stopping it, and the empty spot then clears the dismissal.
    MoveMouse(Inside(kFirst));
    Relay(WM_KEYDOWN);
    MoveMouse(EmptySpot());
    // Both conditions are asserted because the tick below proves nothing unless they hold.
    ASSERT_EQ(State(), TipState::Idle);
    ASSERT_TRUE(Running(1));
    Tick(1);
    EXPECT_EQ(State(), TipState::Idle);
    EXPECT_FALSE(Running(1) || Shown());

    // Stalled.
    MoveMouse(Inside(kFirst));
    PutPointer(EmptySpot());
    Tick(1);
    ASSERT_EQ(State(), TipState::Stalled);
    // In the stalled state no timer is left, so the key changes the state alone and no tick has to
    // follow.
    Relay(WM_SYSKEYDOWN);
    EXPECT_EQ(State(), TipState::Dismissed);
    EXPECT_FALSE(Shown());
}

TEST_F(TipWindowTest, AnInactiveTipShowsNothingWhileItsTimersRun)
{
    tips().AddTool(Item(kFirst), "Een");
    // The flag keeps only the window from appearing. The states and timers go on as for a visible
    // tip, up to the dismissal at the tenth poll.
    tips().m_bActive = FALSE;
    MoveMouse(Inside(kFirst));
    Tick(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), TipState::Showing);
    for (int poll = 1; poll <= 10; ++poll)
        Tick(2);
    EXPECT_EQ(State(), TipState::Dismissed);

    tips().m_bActive = TRUE;
    // The ten polls left the first tool dismissed, so the pointer must cross an empty spot before
    // that tool can be armed again.
    MoveMouse(EmptySpot());
    ShowTipOf(kFirst);
    EXPECT_TRUE(Shown());
}

TEST_F(TipWindowTest, AToolWithAnEmptyTextNeverShows)
{
    tips().AddTool(Item(kFirst), kNoString);
    MoveMouse(Inside(kFirst));
    Tick(1);
    EXPECT_FALSE(Shown());
    // The empty text stops only the showing: the delay has ended and the poll runs, with the tool
    // still current.
    EXPECT_TRUE(Running(2));
    EXPECT_EQ(tips().m_pCurrentTool, ToolOf(kFirst));
}

// ---- real input through the dialog ---------------------------------------------------------

TEST_F(TipWindowTest, AKeyPressOnTheDialogHidesTheTip)
{
    tips().AddTool(Item(kFirst), "Een");
    ShowTipOf(kFirst);
    // The key goes to the button's widget as a Qt event and is not handed to the tip with Relay,
    // so this also covers the way from the dialog to the tip.
    QTest::keyClick(WidgetOf(Item(kFirst)), Qt::Key_A);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), TipState::Dismissed);
}

TEST_F(TipWindowTest, AClickOnThePopupKeepsItUpAndGivesTheFocusBack)
{
    tips().AddTool(Item(kFirst), "Een");
    ShowTipOf(kFirst);
    // MA_NOACTIVATE lets the click through without making the tip the active window.
    EXPECT_EQ(tips().SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(dlg->m_hWnd), 0), MA_NOACTIVATE);
    // WM_SETFOCUS names in wParam the window that loses the focus, and the tip remembers it as the
    // one to give the focus back to.
    tips().SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(Item(kEdit)->m_hWnd));
    EXPECT_EQ(tips().m_hWndPrevFocus, Item(kEdit)->m_hWnd);
    // The focus is put on the button so that finding it on the edit at the end can only come from
    // the remembered handle.
    Focus(*Item(kFirst));

    const CPoint on = TipRect().TopLeft() + CPoint(3, 3);
    // The tip must find the pointer on itself before the click, or the left click would hide it.
    MoveMouse(on);
    QTest::mouseClick(WidgetOf(&tips()), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(State(), TipState::Showing);
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, Item(kEdit)->m_hWnd);
}
