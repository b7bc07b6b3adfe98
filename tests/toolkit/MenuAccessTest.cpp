// A popup menu on the screen, as a screen reader finds it: among the application's windows, a
// menu whose items are named without "&" and carry their keys apart, and whose press action
// chooses the item as a click does.
#include "ToolkitTest.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// One entry as the accessibility tree gives it, gathered into a list so that order, separators and
// names are compared in one go.
struct OfferedItem {
    QAccessible::Role role;
    std::string name;
    std::string key;
    // The comparison of two vectors further down needs this operator.
    bool operator==(const OfferedItem&) const = default;
};

// Found by GoogleTest through the argument's namespace; without it a mismatch would be printed as
// raw bytes.
void PrintTo(const OfferedItem& item, std::ostream* os)
{
    *os << "{" << item.role << ", \"" << item.name << "\", \"" << item.key << "\"}";
}

// Searches the application's direct children, the way a screen reader comes down from the top, and
// returns null if no menu is open.
QAccessibleInterface* OpenMenu()
{
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; app && i < app->childCount(); ++i)
        if (QAccessibleInterface* child = app->child(i); child && child->role() == QAccessible::PopupMenu)
            return child;
    return nullptr;
}

TEST(PopupMenu, AScreenReaderFindsItsNamedItemsAndChoosesOne)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 0x100, "&Overzicht...\tCtrl+O");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 0x110, "N&ieuw voedingsmiddel...\tInsert");
    menu.AppendMenu(MF_STRING, 0x120, "&About Minvaro...");

    std::vector<OfferedItem> items;
    bool parentIsTheApplication = false;
    // TrackPopupMenu does not return until the menu closes, so the inspection is queued beforehand
    // and runs inside the menu's own event loop. The locals it captures by reference are still
    // alive then.
    QTimer::singleShot(0, [&] {
        QAccessibleInterface* popup = OpenMenu();
        if (!popup) {
            // Without closing the menu here, TrackPopupMenu would go on waiting; the empty list
            // then makes the test fail.
            QApplication::activePopupWidget()->close();
            return;
        }
        parentIsTheApplication = popup->parent() && popup->parent()->object() == qApp;
        QAccessibleInterface* about = nullptr;
        for (int i = 0; i < popup->childCount(); ++i) {
            QAccessibleInterface* item = popup->child(i);
            const std::string name = item->text(QAccessible::Name).toStdString();
            items.push_back({item->role(), name, item->text(QAccessible::Accelerator).toStdString()});
            // Compared without the &, so the item is found only if its mnemonic mark was taken out
            // of the name.
            if (name == "About Minvaro...")
                about = item;
        }
        if (about && about->actionInterface())
            about->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        else
            QApplication::activePopupWidget()->close();
    });
    // Should the menu not close, the test fails rather than hangs.
    QTimer::singleShot(5000, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });

    // The result is the command id of the chosen item, here the one pressed from the queued
    // function.
    EXPECT_EQ(menu.TrackPopupMenu({20, 20}), 0x120u) << "the screen reader's press chooses the item";
    EXPECT_TRUE(parentIsTheApplication);
    // The part after the tab becomes the key, in Qt's spelling: "Insert" is given as "Ins". An
    // item without such a part offers its mnemonic instead.
    const std::vector<OfferedItem> expected = {
        {QAccessible::MenuItem, "Overzicht...", "Ctrl+O"},
        {QAccessible::Separator, "", ""},
        {QAccessible::MenuItem, "Nieuw voedingsmiddel...", "Ins"},
        {QAccessible::MenuItem, "About Minvaro...", "Alt+A"}, // its mnemonic
    };
    EXPECT_EQ(items, expected);
    EXPECT_EQ(OpenMenu(), nullptr) << "a closed menu is offered no more";
}

} // namespace
