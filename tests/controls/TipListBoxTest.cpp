// The item-tip list box: which hover shows, moves, changes or hides the tip, driven by the hover
// and leave notices the layer sends, and where the tip goes.
#include "controls/TipListBox.h"
#include "LinksTest.h"
#include "toolkit/qt/Glue.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> g_asked; // the items the callback was asked for, in order

CString TipOf(int item)
{
    g_asked.push_back(item);
    switch (item) {
    case 0:
        return "nul\nzero";
    case 1:
        return "een";
    case 2:
        return ""; // no tip
    case 3:
        return "  \t\n"; // blanks only: no tip either
    case 4:
        return "vier \n\n"; // shown without its trailing white space
    default:
        return "";
    }
}

class TipListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_asked.clear();
        ASSERT_TRUE(dlg.Create());
        WidgetOf(&dlg)->show();
        list = std::make_unique<CTipListBox>();
        ASSERT_TRUE(list->SubclassWindow(dlg.GetDlgItem(kItemList)->m_hWnd));
        for (const char* item : {"Appel", "Banaan", "Citroen", "Dadels", "Erwten"})
            list->AddString(item);
        list->SetTipCallback(&TipOf);
    }
    void TearDown() override
    {
        // As in the program: the tip goes with the list box object, not with the dialog.
        dlg.DestroyWindow();
        list.reset();
        ProcessEvents();
        EXPECT_EQ(VisibleTopLevelWindows(), 0) << "a window was left behind";
    }

    // A point inside item i, dx pixels from its left edge; below the last item for i = count.
    CPoint PointIn(int i, int dx = 4)
    {
        CRect item;
        list->GetItemRect(std::min(i, list->GetCount() - 1), &item);
        return {item.left + dx, i < list->GetCount() ? item.top + 2 : item.bottom + 10};
    }

    // The mouse comes to rest at a client point: a move, then the hover notice the layer sends
    // once the mouse has rested, the pointer at the same spot.
    void RestAt(CPoint at)
    {
        POINT screen = at;
        list->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        pointer = screen;
        list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        list->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(at.x, at.y));
    }
    void Leave() { list->SendMessage(WM_MOUSELEAVE); }

    bool TipShown() { return list->GetTip().IsWindowVisible(); }
    CString TipText() { return list->GetTip().GetText(); }
    CPoint TipCorner()
    {
        CRect r;
        list->GetTip().GetWindowRect(&r);
        return r.TopLeft();
    }

    SeamRecorder seams;
    CDialog dlg{kLinkDialog};
    std::unique_ptr<CTipListBox> list;
    POINT pointer{};
};

TEST_F(TipListBoxTest, RestingOnAnItemShowsItsTip21PixelsRightAnd1BelowThePointer)
{
    RestAt(PointIn(1));
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "een");
    EXPECT_EQ(TipCorner(), CPoint(pointer.x + 21, pointer.y + 1));
    EXPECT_EQ(g_asked, std::vector<int>{1});
}

TEST_F(TipListBoxTest, RestingAgainOnTheSameItemLeavesTheTipWhereItWas)
{
    RestAt(PointIn(0));
    const CPoint first = TipCorner();
    RestAt(PointIn(0, 30));
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipCorner(), first);
    EXPECT_EQ(g_asked, std::vector<int>{0});
}

TEST_F(TipListBoxTest, AnotherItemMovesAndChangesTheTip)
{
    RestAt(PointIn(0));
    EXPECT_EQ(TipText(), "nul\nzero");
    RestAt(PointIn(1, 30));
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "een");
    EXPECT_EQ(TipCorner(), CPoint(pointer.x + 21, pointer.y + 1));
}

TEST_F(TipListBoxTest, AnItemWithoutTextHidesTheTip)
{
    for (const int item : {2, 3}) {
        SCOPED_TRACE(item);
        RestAt(PointIn(0));
        ASSERT_TRUE(TipShown());
        RestAt(PointIn(item));
        EXPECT_FALSE(TipShown());
        EXPECT_EQ(g_asked.back(), item);
    }
}

TEST_F(TipListBoxTest, LeavingHidesTheTipAndComingBackShowsItAgain)
{
    RestAt(PointIn(1));
    Leave();
    EXPECT_FALSE(TipShown());
    RestAt(PointIn(1));
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(g_asked, (std::vector<int>{1, 1}));
}

TEST_F(TipListBoxTest, BelowTheLastItemCountsAsTheLastItem)
{
    RestAt(PointIn(list->GetCount()));
    EXPECT_EQ(g_asked, std::vector<int>{4});
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "vier");
}

TEST_F(TipListBoxTest, AnEmptyListAsksForNoItemOnlyAfterATip)
{
    list->ResetContent();
    RestAt(CPoint(5, 5));
    EXPECT_TRUE(g_asked.empty()) << "no item, as before";

    list->AddString("Appel");
    RestAt(CPoint(5, 5));
    ASSERT_TRUE(TipShown());
    list->ResetContent(); // the tip stays: only the next hover changes it
    EXPECT_TRUE(TipShown());
    RestAt(CPoint(5, 5));
    EXPECT_EQ(g_asked, (std::vector<int>{0, -1}));
    EXPECT_FALSE(TipShown());
}

TEST_F(TipListBoxTest, WithoutCallbackNothingShows)
{
    list->SetTipCallback(nullptr);
    RestAt(PointIn(1));
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(list->GetLastItem(), 1);
}

TEST_F(TipListBoxTest, AsksForHoverAndLeaveNoticesOnEntryAndAfterEveryHover)
{
    HWND h = list->m_hWnd;
    list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    EXPECT_TRUE(h->trackHover && h->trackLeave);

    // The layer gives one hover notice per request; the list box asks for the next one.
    h->trackHover = false;
    RestAt(PointIn(0));
    EXPECT_TRUE(h->trackHover);

    // After leaving, the next move asks again.
    h->trackHover = h->trackLeave = false;
    Leave();
    list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    EXPECT_TRUE(h->trackHover && h->trackLeave);
}

TEST_F(TipListBoxTest, MovingOntoTheTipIsLeavingTheList)
{
    RestAt(PointIn(1));
    ASSERT_TRUE(TipShown());
    CRect tip;
    list->GetTip().GetWindowRect(&tip);
    SetCursorPos(tip.left + 2, tip.top + 2);
    QEvent leave(QEvent::Leave); // as Qt reports it to the list's viewport
    QApplication::sendEvent(list->m_hWnd->client, &leave);
    EXPECT_FALSE(TipShown());
}

TEST(TipListBoxLifetime, TheTipIsAHiddenFreeStandingPopupThatGoesWithTheListBox)
{
    auto list = std::make_unique<CTipListBox>();
    QPointer<QWidget> tip = WidgetOf(&list->GetTip());
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isWindow());
    EXPECT_EQ(tip->parentWidget(), nullptr);
    EXPECT_FALSE(tip->isVisible());
    list.reset();
    EXPECT_TRUE(tip.isNull());
}

} // namespace

namespace {

TEST_F(TipListBoxTest, KeysShowTheSelectedItemsTipBesideItsRowAfterTheHoverDelay)
{
    QWidget* widget = WidgetOf(list.get());
    Focus(*list);
    list->SetCurSel(0);
    QTest::keyClick(widget, Qt::Key_Down);
    ASSERT_EQ(list->GetCurSel(), 1);
    EXPECT_FALSE(TipShown()) << "not before the keys rest";
    ASSERT_TRUE(QTest::qWaitFor([&] { return TipShown(); }, 5000));
    EXPECT_EQ(TipText(), "een");
    CRect row;
    list->GetItemRect(1, &row);
    CRect client;
    list->GetClientRect(&client);
    POINT anchor{client.right, row.top};
    list->ClientToScreen(&anchor);
    EXPECT_EQ(TipCorner(), CPoint(anchor.x + 1, anchor.y + 1)) << "beside the row";

    // It goes with the focus.
    Focus(dlg);
    EXPECT_FALSE(TipShown());
}

TEST_F(TipListBoxTest, ABoxOrAMenuHidesTheTipWhichDoesNotComeBackOverIt)
{
    std::vector<bool> shownMeanwhile;
    RestAt(PointIn(1));
    ASSERT_TRUE(TipShown());
    seams.onBox = [&](const RecordedBox&) {
        shownMeanwhile.push_back(TipShown());
        RestAt(PointIn(0)); // the hover the layer may still deliver
        shownMeanwhile.push_back(TipShown());
    };
    AfxMessageBox("Let op");
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{"Let op"});
    EXPECT_EQ(shownMeanwhile, (std::vector<bool>{false, false}));

    RestAt(PointIn(1));
    EXPECT_FALSE(TipShown()) << "resting on the same item does not bring it back";
    RestAt(PointIn(0));
    ASSERT_TRUE(TipShown()) << "another item shows its tip again";
    shownMeanwhile.clear();
    AfxGetSeams().trackPopupMenu = [&](HMENU, POINT) {
        shownMeanwhile.push_back(TipShown());
        return 0u;
    };
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1, "Iets");
    menu.TrackPopupMenu({0, 0});
    EXPECT_EQ(shownMeanwhile, std::vector<bool>{false});
    RestAt(PointIn(0));
    EXPECT_FALSE(TipShown());
}

} // namespace
