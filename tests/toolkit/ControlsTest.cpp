// The standard controls as the program relies on them.
#include "ToolkitTest.h"
#include "toolkit/qt/Glue.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class Controls : public testing::Test {
protected:
    void SetUp() override
    {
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
    SeamRecorder seams;
    CDialog dlg{kTestDialog};
    CListBox list;
    CEdit edit;
    CListCtrl report;
};

TEST_F(Controls, NumberEditRefusesTypedLettersButTakesPastedText)
{
    Focus(edit);
    QTest::keyClicks(WidgetOf(&edit), "1a8-5");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "185");
    EXPECT_EQ(seams.beeps.size(), 2u);

    QApplication::clipboard()->setText("cm");
    if (QApplication::clipboard()->text() != "cm")
        GTEST_SKIP() << "no clipboard on this platform";
    QTest::keyClick(WidgetOf(&edit), Qt::Key_V, Qt::ControlModifier);
    edit.GetWindowText(text);
    EXPECT_EQ(text, "185cm");
}

TEST_F(Controls, ItemsKeepTheirBytesAndShowTheirLetters)
{
    const char* cp1252 = "Cr\xE8me fra\xEE"
                         "che";
    list.AddString(cp1252);
    CString back;
    list.GetText(0, back);
    EXPECT_EQ(back, cp1252);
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
        const int row = report.InsertItem(report.GetItemCount(), CString(std::string(1, char('a' + i))));
        report.SetItemText(row, 1, "1.00");
    }
    EXPECT_EQ(report.GetItemCount(), 5);
    EXPECT_EQ(report.GetItemText(2, 0), "c");
    EXPECT_EQ(report.GetItemText(4, 1), "1.00");
    report.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    report.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(report.GetSelectedCount(), 2u);
    EXPECT_EQ(report.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(report.GetNextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(report.GetNextItem(3, LVNI_SELECTED), -1);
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
    EXPECT_EQ(list.ItemFromPoint(CPoint(3, client.bottom - 2), outside), 2u); // below the last item
}

} // namespace
