// The standard controls as the program relies on them.
#include "ToolkitTest.h"
#include "toolkit/qt/Glue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// The dialog with its list, edit and report controls, created afresh for each test. The typed
// members are attached to the dialog's own controls, so they are of use only between Create and
// DestroyWindow.
class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        // A failure here skips the test's body, which would otherwise work on controls that don't
        // exist.
        ASSERT_TRUE(dlg.Create());
        WidgetOf(&dlg)->show();
        list.SubclassWindow(dlg.GetDlgItem(kList)->m_hWnd);
        edit.SubclassWindow(dlg.GetDlgItem(kEdit)->m_hWnd);
        report.SubclassWindow(dlg.GetDlgItem(kReport)->m_hWnd);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        EXPECT_EQ(VisibleTopLevelWindows(), 0);
    }
    // Declared first and so destroyed last: the recorder is still there while the dialog and its
    // controls go.
    SeamRecorder seams;
    CDialog dlg{kTestDialog};
    CListBox list;
    CEdit edit;
    CListCtrl report;
};

TEST_F(Controls, NumberEditRefusesTypedLettersButTakesPastedText)
{
    Focus(edit);
    // The "a" and the "-" are refused with a beep each, which leaves 185 and two beeps.
    QTest::keyClicks(WidgetOf(&edit), "1a8-5");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "185");
    EXPECT_EQ(seams.beeps.size(), 2u);

    QApplication::clipboard()->setText("cm");
    // Without a working clipboard the paste can't be tried; the typed part has been checked by
    // now.
    if (QApplication::clipboard()->text() != "cm")
        GTEST_SKIP() << "no clipboard on this platform";
    QTest::keyClick(WidgetOf(&edit), Qt::Key_V, Qt::ControlModifier);
    edit.GetWindowText(text);
    // The paste goes in at the caret, after the typed 185, and its letters aren't filtered.
    EXPECT_EQ(text, "185cm");
}

// The test dialog, counting the edit's notices that it got and lost the focus.
class FocusDialog : public CDialog {
public:
    FocusDialog() : CDialog(kTestDialog) {}
    int setFocus = 0;
    int killFocus = 0;

protected:
    const CMessageTable& GetMessageMap() const override
    {
        // Starts from the entries of CDialog, so its own handling stays, and is built once for all
        // instances.
        static const CMessageTable table = CMessageTable::Of(CDialog::GetMessageMap())
                                               .OnCommand(EN_SETFOCUS, kEdit, &FocusDialog::OnEditSetFocus)
                                               .OnCommand(EN_KILLFOCUS, kEdit, &FocusDialog::OnEditKillFocus);
        return table;
    }
    void OnEditSetFocus() { ++setFocus; }
    void OnEditKillFocus() { ++killFocus; }
};

// The balloon at an edit, as "title: text"; empty when none shows.
std::string Balloon(CEdit& edit)
{
    // The label is looked up by its object name below the edit. It may be missing or merely
    // hidden, and both count as no balloon.
    const auto* balloon = WidgetOf(&edit)->findChild<QLabel*>("EditBalloonTip");
    return balloon && balloon->isVisible()
               ? (balloon->accessibleName() + ": " + balloon->accessibleDescription()).toStdString()
               : "";
}

// The steps build on each other: the "1" typed early on is still in the edit when the decimal part
// begins, and the focus counters run through the whole test.
TEST(EditBalloon, TellsARefusedKeyAndGoesAtTheNextKeyOrWhenTheFocusLeaves)
{
    SeamRecorder seams;
    FocusDialog dlg;
    ASSERT_TRUE(dlg.Create());
    WidgetOf(&dlg)->show();
    CEdit edit;
    edit.SubclassWindow(dlg.GetDlgItem(kEdit)->m_hWnd);
    Focus(edit);
    EXPECT_EQ(dlg.setFocus, 1);

    EXPECT_TRUE(edit.ShowBalloonTip("Titel", "Tekst", TTI_INFO));
    EXPECT_EQ(Balloon(edit), "Titel: Tekst");
    // A digit is accepted, so the old balloon goes and no new one takes its place.
    QTest::keyClick(WidgetOf(&edit), '1');
    EXPECT_EQ(Balloon(edit), "");
    edit.ShowBalloonTip("Titel", "Tekst");
    EXPECT_TRUE(edit.HideBalloonTip());
    EXPECT_EQ(Balloon(edit), "");

    // Without ES_DECIMAL even the first comma is refused. Its balloon must not take the focus from
    // the edit, which killFocus still being 0 shows.
    QTest::keyClick(WidgetOf(&edit), ',');
    EXPECT_EQ(Balloon(edit), "Onaanvaardbaar teken: U kunt hier alleen een getal typen.");
    EXPECT_EQ(dlg.killFocus, 0);
    Focus(*dlg.GetDlgItem(kList));
    EXPECT_EQ(Balloon(edit), "");
    EXPECT_EQ(dlg.killFocus, 1);
    EXPECT_EQ(dlg.setFocus, 1);

    // With ES_DECIMAL, one separator of either kind.
    edit.ModifyStyle(0, ES_DECIMAL);
    Focus(edit);
    // Only the beeps of the keys typed next are to be counted.
    seams.beeps.clear();
    // Typed after the "1" already there: the point and the 5 make 1.5, and the comma is refused as
    // a second separator, with the one beep.
    QTest::keyClicks(WidgetOf(&edit), ".5,");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(seams.beeps.size(), 1u);
    EXPECT_EQ(Balloon(edit), "Onaanvaardbaar teken: U kunt hier alleen een getal typen, met één komma of punt (82,5).");

    dlg.DestroyWindow();
    EXPECT_EQ(VisibleTopLevelWindows(), 0) << "the balloon goes with its edit";
}

TEST_F(Controls, ItemsKeepTheirBytesAndShowTheirLetters)
{
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "c" of "che" would become part of \xEE.
    const char* cp1252 = "Cr\xE8me fra\xEE"
                         "che";
    list.AddString(cp1252);
    CString back;
    list.GetText(0, back);
    EXPECT_EQ(back, cp1252);
    // The widget holds the same letters as Unicode: byte E8 is the letter that UTF-8 writes as C3
    // A8, and EE the one it writes as C3 AE.
    EXPECT_EQ(static_cast<QListWidget*>(WidgetOf(&list))->item(0)->text(), QString::fromUtf8("Cr\xC3\xA8me fra\xC3\xAE"
                                                                                             "che"));

    edit.SetWindowText(cp1252);
    edit.GetWindowText(back);
    EXPECT_EQ(back, cp1252); // unchanged by the user, so the original bytes
}

TEST_F(Controls, ReportViewRowsAndSelection)
{
    report.InsertColumn(0, "Beschrijving", LVCFMT_LEFT, 350);
    report.InsertColumn(1, "Punten", LVCFMT_LEFT, 100);
    for (int i = 0; i < 5; ++i) {
        // Each row goes in at the end, so rows 0 to 4 read "a" to "e" in order.
        const int row = report.InsertItem(report.GetItemCount(), CString(std::string(1, char('a' + i))));
        report.SetItemText(row, 1, "1.00");
    }
    EXPECT_EQ(report.GetItemCount(), 5);
    EXPECT_EQ(report.GetItemText(2, 0), "c");
    EXPECT_EQ(report.GetItemText(4, 1), "1.00");
    report.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    report.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(report.GetSelectedCount(), 2u);
    // The search starts after the given index, so -1 begins at the first row. Feeding each result
    // back in visits 1, then 3, then ends with -1.
    EXPECT_EQ(report.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(report.GetNextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(report.GetNextItem(3, LVNI_SELECTED), -1);
    // A long text must come back whole, not cut to the size of some buffer.
    const std::string longText(5000, 'x');
    report.SetItemText(0, 0, longText.c_str());
    EXPECT_EQ(report.GetItemText(0, 0).GetLength(), 5000);
    report.DeleteAllItems();
    EXPECT_EQ(report.GetItemCount(), 0);
}

TEST_F(Controls, ListBoxFindsItemsByPoint)
{
    BOOL outside = FALSE;
    EXPECT_EQ(list.ItemFromPoint(CPoint(5, 5), outside), 0xFFFFu); // empty list
    for (const char* s : {"Appel", "Peer", "Kiwi"})
        list.AddString(s);
    CRect second;
    list.GetItemRect(1, &second);
    EXPECT_EQ(list.ItemFromPoint(CPoint(3, second.top + 1), outside), 1u);
    EXPECT_FALSE(outside);
    CRect client;
    list.GetClientRect(&client);
    // The last item is the answer for a point beneath it. The list has to be taller than its three
    // rows for this point to lie there.
    EXPECT_EQ(list.ItemFromPoint(CPoint(3, client.bottom - 2), outside), 2u); // below the last item
}

// The columns of a row of the list's picture that differ from the row's background.
std::vector<int> InkedColumns(const QImage& image, const QRect& row)
{
    // The pixel one in from the row's top left corner is taken as background, so nothing may be
    // drawn at that spot.
    const QRgb background = image.pixel(row.left() + 1, row.top() + 1);
    std::vector<int> columns;
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (image.pixel(x, y) != background) {
                // One differing pixel is enough, and the break keeps a column from being listed
                // twice. The result runs from left to right, so front and back are the outer edges
                // of the ink.
                columns.push_back(x);
                break;
            }
    return columns;
}

// A right text stands whole at the list's right edge; the item's own text is cut before it,
// however long, and stays the item's text.
TEST_F(Controls, ListBoxDrawsARightTextBesideAnItemAndCutsALongTextBeforeIt)
{
    const std::string longText = "Aardappelpuree met melk en boter, 1 grote portie van het huis (200 g)";
    list.AddString(longText.c_str());
    list.SetItemRightText(0, "12.50");
    // With no text of its own, this row shows the right text alone. It tells where the points
    // begin and is the picture the long row is compared with.
    list.AddString("");
    list.SetItemRightText(1, "12.50");
    list.AddString(longText.c_str()); // without a right text: drawn as far as the row goes
    ProcessEvents();
    EXPECT_EQ(list.GetItemRightText(0), "12.50");
    EXPECT_EQ(list.GetItemRightText(2), "");
    CString text;
    list.GetText(0, text);
    EXPECT_EQ(text.Str(), longText);

    auto* view = qobject_cast<QAbstractItemView*>(WidgetOf(&list));
    // Item rectangles are used as pixel positions in this image, which needs the viewport drawn at
    // one pixel per unit.
    const QImage image = view->viewport()->grab().toImage();
    const auto rowRect = [&](int i) {
        CRect r;
        list.GetItemRect(i, &r);
        // The right and bottom of a CRect lie just outside it, so the QRect is made from width and
        // height. Clipping to the viewport keeps the pixel reads inside the image.
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)
            .intersected(QRect(0, 0, view->viewport()->width(), view->viewport()->height()));
    };
    const std::vector<int> points = InkedColumns(image, rowRect(1));
    ASSERT_FALSE(points.empty()) << "the right text is drawn";
    const int pointsLeft = points.front();
    EXPECT_GT(pointsLeft, view->viewport()->width() / 2) << "at the right";
    EXPECT_GE(points.back(), view->viewport()->width() - 12) << "at the right edge";

    // The long text's row is, from a little before the points to the edge, the points' row.
    const QRect withText = rowRect(0);
    const QRect alone = rowRect(1);
    // Three columns of margin before the points, which the long text must leave empty too.
    const int gapLeft = pointsLeft - 3;
    for (int x = gapLeft; x < withText.right(); ++x)
        for (int y = 0; y < withText.height(); ++y)
            ASSERT_EQ(image.pixel(x, withText.top() + y), image.pixel(x, alone.top() + y)) << x << "," << y;
    // It is drawn, and cut close before the points rather than far from them.
    const std::vector<int> inked = InkedColumns(image, withText);
    ASSERT_FALSE(inked.empty());
    // Searching from the right finds the last inked column before the gap, where the cut text
    // ends. With points starting at column 200, the gap starts at 197 and the text has to end
    // between 161 and 196.
    const auto lastOfText = std::find_if(inked.rbegin(), inked.rend(), [&](int x) { return x < gapLeft; });
    ASSERT_NE(lastOfText, inked.rend());
    EXPECT_GT(*lastOfText, pointsLeft - 40);
    // Without the right text the same text runs on where the points would be.
    const std::vector<int> uncut = InkedColumns(image, rowRect(2));
    EXPECT_TRUE(std::any_of(uncut.begin(), uncut.end(), [&](int x) { return x > pointsLeft; }));
}

} // namespace
