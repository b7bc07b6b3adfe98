// What a screen reader hears of the day without looking: the total announced when it changes,
// the points of each food as its item's description, and the date field's value.
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks what the dialog gives a screen reader, in three ways: name changes that the toolkit layer
// passes to a hook, texts collected in seams.announced, and the interfaces Qt returns when asked
// about a widget. The tests work the dialog with commands and keys, then compare the exact Dutch
// texts. Reading the collected events or texts also empties them, so each comparison covers just
// the steps since the one before, and the order of steps matters. The amounts follow from 25 kCal
// a point and a day of 40 points.
struct Heard {
    QObject* object;
    std::string name; // the object's name when the event came
};
// Global because the hook is a plain function with no room for a test object. SetUp empties it, so
// events of an earlier test are not counted.
std::vector<Heard> g_nameChanges;

// What the layer tells Qt's accessibility, which offscreen tells no reader.
void Record(QObject* object, int event)
{
    if (event != QAccessible::NameChanged)
        return;
    // An object may have no interface; it is then recorded with an empty name instead of being
    // dropped.
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(object);
    g_nameChanges.push_back({object, i ? i->text(QAccessible::Name).toStdString() : ""});
}

class HeardTest : public DietDlgTest {
protected:
    void SetUp() override
    {
        DietDlgTest::SetUp();
        g_nameChanges.clear();
    }
    void TearDown() override
    {
        // Taken away before the base class cleans up, so that nothing it does is recorded any
        // more.
        AfxSetAccessibilityHook(nullptr);
        DietDlgTest::TearDown();
    }
    static std::string Text(QAccessibleInterface* i, QAccessible::Text t)
    {
        // Makes a missing interface look different from an empty text in a failed comparison.
        return i ? i->text(t).toStdString() : "(none)";
    }
};

TEST_F(HeardTest, TheTotalIsAnnouncedWithItsNewTextWhenTheDayChanges)
{
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n\"Taart\" 41.5\n");
    QWidget* total = WidgetOf(&ItemOf(d, IDC_TOTAL));
    // Set once the window is open, so that the texts it starts with are not counted as changes.
    AfxSetAccessibilityHook(&Record);
    // Returns the names the total has had since the last call and forgets all events, including
    // those of other controls.
    const auto announced = [&] {
        std::vector<std::string> names;
        for (const Heard& h : g_nameChanges)
            if (h.object == total)
                names.push_back(h.name);
        g_nameChanges.clear();
        return names;
    };

    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    SelectAndNotify(IDC_FOOD_LIST, 1);
    Command(IDC_ADD, BN_CLICKED);
    // 41.5 points at 25 kCal make 1037.50. The two spaces at the end belong to the label's text.
    EXPECT_EQ(announced(), std::vector<std::string>{"Totaal aantal punten: 41.50 = 1037.50 kCal  "});
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(total);
    // 41.50 is 1.50 over the day's 40 points, and 280 is seven such days.
    EXPECT_TRUE(
        Text(i, QAccessible::Description).ends_with(". 1.50 punten te veel. Deze week: 41.50 van 280.00 punten."))
        << "the description says where the day stands: " << Text(i, QAccessible::Description);

    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Command(IDC_REMOVE, BN_CLICKED);
    EXPECT_EQ(announced(), std::vector<std::string>{"Totaal aantal punten: 0.00 = 0.00 kCal  "});
    // Going to the date already shown displays the day again with an unchanged total.
    GoToDay(d, DateOf(d));
    EXPECT_TRUE(announced().empty()) << "the same total again is not news";
}

// A screen reader speaks a changed text only of the control with the focus: every change of the
// day is announced, said wherever the focus is, and the total is not read out with the window
// besides (the day list controls it).
TEST_F(HeardTest, EveryChangeOfTheDayIsAnnouncedWithTheTotal)
{
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n\"Taart\" 41.5\n");
    // Hands over the texts collected so far and leaves the list empty for the next step.
    const auto said = [&] { return std::exchange(seams.announced, {}); };
    using Texts = std::vector<std::string>;
    const auto add = [&](int food) {
        SelectAndNotify(IDC_FOOD_LIST, food);
        Command(IDC_ADD, BN_CLICKED);
    };
    // The keys for the amount, undo and redo are sent to the day list, which gets the focus first.
    const auto key = [&](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        Focus(DayList(d));
        QTest::keyClick(WidgetOf(&DayList(d)), key, mods);
    };
    // Row -1 means every row: the old selection is cleared first, or the next key or removal would
    // also work on rows left selected.
    const auto select = [&](std::initializer_list<int> rows) {
        DayList(d).SetItemState(-1, 0, LVIS_SELECTED);
        for (const int row : rows)
            DayList(d).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    };
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    // Drops whatever was said while starting and choosing the category.
    said();

    add(0);
    EXPECT_EQ(said(), Texts{"Totaal aantal punten: 0.50 = 12.50 kCal"});
    add(1);
    // 0.5 and 41.5 make 42.00, which is 2.00 over 40. The single Appel before it stayed below the
    // limit, so only the total was said.
    EXPECT_EQ(said(), (Texts{"Totaal aantal punten: 42.00 = 1050.00 kCal", "2.00 punten te veel"}));
    select({0});
    key(Qt::Key_Plus);
    // The first text is the row's new amount; the second Appel brings 42.00 to 42.50.
    EXPECT_EQ(said(), (Texts{"2 x Appel", "Totaal aantal punten: 42.50 = 1062.50 kCal", "2.50 punten te veel"}));
    // Row 0 is still selected. Removing it takes both Appels, one point together, so 42.50 falls
    // to 41.50.
    Command(IDC_REMOVE, BN_CLICKED);
    EXPECT_EQ(said(),
              (Texts{"Verwijderd: 2 x Appel", "Totaal aantal punten: 41.50 = 1037.50 kCal", "1.50 punten te veel"}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(said(), (Texts{"Ongedaan gemaakt", "Totaal aantal punten: 42.50 = 1062.50 kCal", "2.50 punten te veel"}));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(said(), (Texts{"Opnieuw gedaan", "Totaal aantal punten: 41.50 = 1037.50 kCal", "1.50 punten te veel"}));
    // After the redo only Taart is left, so this gives the day the two rows selected next.
    add(0);
    said();
    select({0, 1});
    key(Qt::Key_Plus);
    EXPECT_EQ(said().front(), "Aantal aangepast in 2 rijen");
    Command(IDC_REMOVE, BN_CLICKED);
    EXPECT_EQ(said(), (Texts{"Verwijderd: 2 rijen", "Totaal aantal punten: 0.00 = 0.00 kCal"}));
    Command(IDC_REMOVE, BN_CLICKED);
    EXPECT_EQ(said(), Texts{"Totaal aantal punten: 0.00 = 0.00 kCal"}) << "nothing removed: only the total";

    add(0);
    said();
    // The next day is empty. The new date is said before its total, and going back must bring up
    // the Appel added just above.
    Command(IDC_DAY_FORWARD, BN_CLICKED);
    EXPECT_EQ(said(), (Texts{"maandag 13 mei 2002", "Totaal aantal punten: 0.00 = 0.00 kCal"}));
    Command(IDC_DAY_BACK, BN_CLICKED);
    EXPECT_EQ(said(), (Texts{"zondag 12 mei 2002", "Totaal aantal punten: 0.50 = 12.50 kCal"}));

    QAccessibleInterface* total = QAccessible::queryAccessibleInterface(WidgetOf(&ItemOf(d, IDC_TOTAL)));
    // Asks which objects are related to the total by control; the only one must be the day list.
    const auto controllers = total->relations(QAccessible::Controlled);
    ASSERT_EQ(controllers.size(), 1);
    EXPECT_EQ(controllers.front().first->object(), WidgetOf(&DayList(d)));
}

TEST_F(HeardTest, EachFoodDescribesItsPointsAsItsTipDoes)
{
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n\"Banaan\" 1\n[Taart]\n\"Slagroomtaart\" 7.25\n");
    const auto descriptions = [&] {
        // Asked anew each time: without a listening reader Qt keeps the items it described.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(WidgetOf(&FoodList(d)));
        // Removes only Qt's stored interface, not the widget. The old pointer is no longer valid,
        // so the list is asked for again.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(list));
        list = QAccessible::queryAccessibleInterface(WidgetOf(&FoodList(d)));
        std::vector<std::string> texts;
        for (int i = 0; i < list->childCount(); ++i)
            texts.push_back(Text(list->child(i), QAccessible::Description));
        return texts;
    };
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"0.50 punten, 12.50 kCal", "1.00 punten, 25.00 kCal"}));
    CString tip = FoodTipOf(*dlg, 1);
    // The tip has a line break where the description has a comma; otherwise the two must match.
    tip.Replace("\n", ", ");
    EXPECT_EQ(descriptions()[1], tip.Str()) << "the same numbers as the tip";

    SelectAndNotify(IDC_CATEGORY_LIST, 1);
    EXPECT_EQ(descriptions(), std::vector<std::string>{"7.25 punten, 181.25 kCal"});
}

TEST_F(HeardTest, TheDateFieldsValueIsTheDateShown)
{
    CDialog& d = Start();
    QAccessibleInterface* date = QAccessible::queryAccessibleInterface(WidgetOf(&DatePicker(d)));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->role(), QAccessible::SpinBox);
    // The role is that of a spin box, yet there must be no number interface, as a reader could
    // speak its number instead of the date.
    EXPECT_EQ(date->valueInterface(), nullptr) << "a date is no number: no value of 0";
    EXPECT_EQ(Text(date, QAccessible::Value), "zondag 12 mei 2002");
    ASSERT_NE(date->textInterface(), nullptr);
    // The field's own text stays short, with the month first, while the value above is the date in
    // words.
    EXPECT_EQ(date->textInterface()->text(0, date->textInterface()->characterCount()).toStdString(), "5/12/2002");

    Command(IDC_DAY_FORWARD, BN_CLICKED);
    EXPECT_EQ(Text(date, QAccessible::Value), "maandag 13 mei 2002");
    EXPECT_EQ(Text(date, QAccessible::Description), "maandag 13 mei 2002");
    EXPECT_EQ(date->textInterface()->text(0, date->textInterface()->characterCount()).toStdString(), "5/13/2002");
}

} // namespace
