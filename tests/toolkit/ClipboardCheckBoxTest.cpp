// The clipboard as the program calls it, and check boxes: set by program silently, by hand with
// a notification, and named without their mnemonic's "&".
#include "ToolkitTest.h"
#include "toolkit/Clipboard.h"
#include "toolkit/qt/Glue.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// The test runs through closed, written and read states in that order, since each later check
// builds on the state the one before it left behind.
TEST(Clipboard, TextGoesBothWaysOnlyWhileItIsOpen)
{
    CString text;
    // Without an open clipboard, both directions report failure by their return value.
    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, "dicht"));
    EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT, text));

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "open once at a time";
    EXPECT_TRUE(EmptyClipboard());
    // Bytes that are no UTF-8 are Windows-1252, as on the screen.
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, "Cr\xE8me\t1.00\n"));
    EXPECT_TRUE(CloseClipboard());
    // The text is read back through Qt itself, so the write is judged apart from GetClipboardData:
    // byte E8 has to arrive as the letter è, which is C3 A8 in UTF-8. A platform that keeps no
    // clipboard text ends the test here.
    if (QApplication::clipboard()->text() != QString::fromUtf8("Cr\xC3\xA8me\t1.00\n"))
        GTEST_SKIP() << "no clipboard on this platform";

    QApplication::clipboard()->setText(QString::fromUtf8("Caf\xC3\xA9\r\n"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(GetClipboardData(CF_UNICODETEXT, text));
    // What another program puts there comes back as UTF-8 bytes, with its CR LF kept.
    EXPECT_EQ(text.Str(), "Caf\xC3\xA9\r\n");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(GetClipboardData(CF_UNICODETEXT, text)) << "emptied";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

class CheckDialog : public CDialog {
public:
    CheckDialog() : CDialog(kCheckDialog) {}
    int clicks = 0;

protected:
    const CMessageTable& GetMessageMap() const override
    {
        // Built at the first call and kept for later ones; it starts from the base's table, so
        // CDialog's own entries still apply.
        static const CMessageTable table =
            CMessageTable::Of(CDialog::GetMessageMap()).OnCommand(BN_CLICKED, kCheck, &CheckDialog::OnCheck);
        return table;
    }
    void OnCheck() { ++clicks; }
};

TEST(CheckBox, ByProgramSilentlyByHandWithANotification)
{
    SeamRecorder seams;
    CheckDialog dlg;
    ASSERT_TRUE(dlg.Create());
    WidgetOf(&dlg)->show();
    CButton box;
    // Attaches box to the control the dialog has already created, so both speak of one window.
    box.SubclassWindow(dlg.GetDlgItem(kCheck)->m_hWnd);
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    // SetCheck changed the state without sending BN_CLICKED to the dialog.
    EXPECT_EQ(dlg.clicks, 0);

    QWidget* widget = WidgetOf(&box);
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    Focus(box);
    QTest::keyClick(widget, Qt::Key_Space);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    // One click by mouse and one by the space bar, each a toggle with its own BN_CLICKED.
    EXPECT_EQ(dlg.clicks, 2);

    // Its mnemonic from another control, as a user reaches it.
    CWnd* edit = dlg.GetDlgItem(kCheckEdit);
    Focus(*edit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    // Polled for up to two seconds, as the toggle need not be done when keyClick returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.GetCheck() == BST_UNCHECKED; }, 2000));
    EXPECT_EQ(dlg.clicks, 3);

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::CheckBox);
    EXPECT_EQ(access->text(QAccessible::Name).toStdString(), "Alleen hier");
    // Detached while the window still exists, as box is not owned by the dialog.
    box.UnsubclassWindow();
    dlg.DestroyWindow();
}

} // namespace
