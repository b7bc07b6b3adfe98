// What the program announces, as a screen reader gets it: a notification in a status bar of the
// application shows, named by what was announced while one message was handled, each text once;
// while none of the program's windows is active, the texts wait until one is.
#include "ToolkitTest.h"
#include "toolkit/Desktop.h"
#include "toolkit/qt/Glue.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

namespace {

struct Told {
    QAccessible::Event event;
    std::string name; // the notification's name as it shows
};
std::vector<Told> g_told;

void Record(QObject* object, int event)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(object);
    if (i && i->role() == QAccessible::Notification)
        g_told.push_back({static_cast<QAccessible::Event>(event), i->text(QAccessible::Name).toStdString()});
}

class Announce : public testing::Test {
protected:
    void SetUp() override
    {
        // The real announcement, not the recorder's.
        AfxGetSeams().announce = nullptr;
        ASSERT_TRUE(dlg.Create());
        Focus(dlg);
        ProcessEvents();
        g_told.clear();
        AfxSetAccessibilityHook(&Record);
    }
    void TearDown() override
    {
        AfxSetAccessibilityHook(nullptr);
        dlg.DestroyWindow();
    }
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        for (const Told& t : g_told)
            if (t.event == QAccessible::ObjectShow)
                names.push_back(t.name);
        g_told.clear();
        return names;
    }
    SeamRecorder seams;
    CDialog dlg{kTestDialog};
};

TEST_F(Announce, WhatOneMessageAnnouncesShowsAsOneNotificationInTheApplicationsStatusBar)
{
    AfxAnnounce("Verwijderd: Appel");
    AfxAnnounce("Totaal aantal punten: 1.00 = 25.00 kCal  ");
    AfxAnnounce("Verwijderd: Appel");
    EXPECT_TRUE(Shown().empty()) << "nothing until the message is handled";
    ProcessEvents();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Verwijderd: Appel. Totaal aantal punten: 1.00 = 25.00 kCal"});

    // Where a reader finds it: it needs no window, and its role is not said in a status bar.
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface* bar = nullptr;
    for (int i = 0; i < app->childCount(); ++i)
        if (app->child(i)->role() == QAccessible::StatusBar)
            bar = app->child(i);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent()->role(), QAccessible::Application);
    ASSERT_EQ(bar->childCount(), 1);
    QAccessibleInterface* note = bar->child(0);
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_EQ(note->parent()->object(), bar->object());
    EXPECT_EQ(bar->indexOfChild(note), 0);
    EXPECT_FALSE(note->state().invisible);

    // The next message's: hidden and shown again, with its own text.
    AfxAnnounce("Ongedaan gemaakt.");
    AfxAnnounce("Totaal aantal punten: 0.00 = 0.00 kCal");
    ProcessEvents();
    ASSERT_EQ(g_told.size(), 3u);
    EXPECT_EQ(g_told[0].event, QAccessible::ObjectHide);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Ongedaan gemaakt. Totaal aantal punten: 0.00 = 0.00 kCal"});
}

TEST_F(Announce, WithoutAnActiveWindowOfOursTheTextsWaitForOne)
{
    QApplication::setActiveWindow(nullptr);
    AfxAnnounce("zondag 12 mei 2002");
    ProcessEvents();
    EXPECT_TRUE(Shown().empty()) << "said where nobody of ours listens";
    AfxAnnounce("Totaal aantal punten: 0.00 = 0.00 kCal");
    ProcessEvents();
    EXPECT_TRUE(Shown().empty());
    Focus(dlg);
    ProcessEvents();
    EXPECT_EQ(Shown(), std::vector<std::string>{"zondag 12 mei 2002. Totaal aantal punten: 0.00 = 0.00 kCal"});
    AfxAnnounce("");
    ProcessEvents();
    EXPECT_TRUE(Shown().empty()) << "an empty text says nothing";
}

} // namespace
