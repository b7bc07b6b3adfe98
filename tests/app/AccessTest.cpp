// What a screen reader is told of the main window and the About box (through Qt's
// accessibility, which the desktop's bridge reads), and what a keyboard user finds: the focus at
// start, the tab order, the ring around the focused control, the mail link.
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <set>

namespace {

// Starts the real main window, reads it back the way a screen reader would (role, name,
// description, relations) and drives it with key presses as a keyboard user would. Each test
// begins with StartActive, since keys and focus need an active window; Control, Described and Text
// then lead from a control's id to what is told of it. Modal windows are met in seams.onModal,
// which has to be set before the message that opens them and has to end them. What the program did
// outwardly, such as links opened or boxes shown, is read from seams afterwards.
QAccessibleInterface* Described(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

// A missing interface gives "(none)", so a comparison fails with a readable text instead of
// following a null pointer.
std::string Text(QAccessibleInterface* i, QAccessible::Text t)
{
    return i ? i->text(t).toStdString() : "(none)";
}

class AccessTest : public DietDlgTest {
protected:
    // Every test calls this before anything else, because the window must be shown and active
    // before keys, focus and the ring can be checked.
    CDialog& StartActive()
    {
        // One category with one food: index 0 is then a valid choice in both lists for the test
        // that adds a food.
        WriteFile("minvaroDB.txt", "[Fruit]\n\"Appel\" 0.5\n");
        CDialog& d = Start();
        QWidget* top = WidgetOf(&d);
        top->show();
        top->activateWindow();
        // QApplication::focusWidget() answers for the active window, and the tests send their keys
        // to that widget. Without an active window it would be null.
        QApplication::setActiveWindow(top);
        ProcessEvents();
        return d;
    }
    // Follows dlg without a check, so the dialog must have been started first.
    QWidget* Control(int id) { return WidgetOf(dlg->GetDlgItem(id)); }
};

TEST_F(AccessTest, TheWindowsAreDialogsNamedByTheirCaptions)
{
    CDialog& d = StartActive();
    QAccessibleInterface* main = Described(WidgetOf(&d));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->role(), QAccessible::Dialog);
    EXPECT_EQ(Text(main, QAccessible::Name), "Minvaro");

    QAccessible::Role aboutRole = QAccessible::NoRole;
    std::string aboutName;
    // Runs while the About box is open. It only notes what it finds and ends the dialog; the
    // checks come after SendMessage returns. If the box never opens, the role stays NoRole and the
    // name empty, and both checks fail.
    seams.onModal = [&](CDialog& about) {
        QAccessibleInterface* i = Described(WidgetOf(&about));
        aboutRole = i ? i->role() : QAccessible::NoRole;
        aboutName = Text(i, QAccessible::Name);
        about.EndDialog(IDOK);
    };
    seams.menuChoices = {IDM_ABOUTBOX};
    // A position of -1 is how the platform marks a context menu asked for from the keyboard. The
    // menu's choice is taken from seams.menuChoices, set just above.
    d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.m_hWnd), -1);
    EXPECT_EQ(aboutRole, QAccessible::Dialog);
    EXPECT_EQ(aboutName, "About Minvaro");
}

TEST_F(AccessTest, EveryControlIsNamedForWhatItIsAndExplainedByItsTip)
{
    CDialog& d = StartActive();
    // The values are those of a fresh start with nothing eaten and no height or weight: 40 - 0
    // leaves 40.00 points, the week's 280.00 is 7 x 40, and the BMI reads 0. The value fields have
    // their number as name, while the edit fields are named by their caption.
    const struct {
        int id;
        QAccessible::Role role;
        const char* name;
        const char* description;
    } controls[] = {
        {IDCANCEL, QAccessible::Button, "Exit", ""},
        {IDC_FOOD_LIST, QAccessible::List, "Voedingsmiddelen", "Voedingen uit de gekozen catagorie."},
        {IDC_ADD, QAccessible::Button, "Toevoegen", "Voeg het geselecteerde eten toe."},
        {IDC_REMOVE, QAccessible::Button, "Verwijderen", "Verwijder het geselecteerde eten."},
        {IDC_CATEGORY_LIST, QAccessible::List, "Categorie\xC3\xABn", "Dit zijn de voedings catagorie\xC3\xABn."},
        {IDC_TOTAL, QAccessible::StaticText, "Totaal aantal punten: 0.00 = 0.00 kCal  ",
         "Het totaal aantal punten dat per dag genuttigd mag worden voor een afvallend dieet is maximaal 40 Punten. "
         "Nog 40.00 punten. Deze week: 0.00 van 280.00 punten."},
        {IDC_DAY_LIST, QAccessible::Tree, "Dag", "De voeding die vandaag genuttigd is."},
        {IDC_SAVE, QAccessible::Button, "Opslaan", "Gegevens opslaan"},
        {IDC_HEIGHT, QAccessible::EditableText, "Lengte", "Geef hier je lengte op in centimeters. Bijv 185."},
        {IDC_WEIGHT, QAccessible::EditableText, "Gewicht", "Geef hier je gewicht op in KG's. Bijv 85."},
        {IDC_BMI, QAccessible::StaticText, "0",
         "Body Mass Index: BMI kleiner dan 20: ondergewicht BMI tussen 20 en 25: ideaal BMI hoger dan 25: "
         "overgewicht BMI hoger dan 30: zwaarlijvigheid BMI hoger dan 40: ziekelijke zwaarlijvigheid Klik voor het "
         "venster Gewicht (Ctrl+G)."},
        {IDC_DAY_FORWARD, QAccessible::Button, "Een dag vooruit", "Een dag vooruit"},
        {IDC_DAY_BACK, QAccessible::Button, "Een dag terug", "Een dag terug"},
        {IDC_TODAY, QAccessible::Button, "Vandaag", "Ga naar vandaag"},
        {IDC_SEARCH, QAccessible::Button, "Zoek", "Zoeken en opnieuw zoeken"},
        {IDC_SEARCH_TEXT, QAccessible::EditableText, "Zoek", ""},
        {IDC_RESET, QAccessible::Button, "Reset", "Reset de zoekopdracht"},
        {IDC_AVERAGE, QAccessible::StaticText, "0.00",
         "Gemiddeld aantal punten van de verzamelde gegevens. Klik voor het overzicht (Ctrl+O)."},
        {IDC_DATE_PICKER, QAccessible::SpinBox, "Datum", "zondag 12 mei 2002"},
        {IDC_MAIL_LINK, QAccessible::Link, "E-mail naar de maker van Minvaro.", "mailto:maker@minvaro.example"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        QAccessibleInterface* i = Described(Control(c.id));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), c.role);
        EXPECT_EQ(Text(i, QAccessible::Name), c.name);
        EXPECT_EQ(Text(i, QAccessible::Description), c.description);
    }

    // The values are labelled by their captions, and a fixed name outlives a new text.
    auto labelOf = [](QWidget* w) {
        // Gives the name of the one label, or else the number of labels, so that a control with
        // none or two fails with "0" or "2" in the message.
        const auto labels = Described(w)->relations(QAccessible::Label);
        return labels.size() == 1 ? Text(labels.front().first, QAccessible::Name) : std::to_string(labels.size());
    };
    EXPECT_EQ(labelOf(Control(IDC_BMI)), "Body Mass Index: ");
    EXPECT_EQ(labelOf(Control(IDC_AVERAGE)), "Gemiddeld aantal punten: ");
    EXPECT_EQ(labelOf(Control(IDC_HEIGHT)), "Lengte");
    EXPECT_EQ(labelOf(Control(IDC_WEIGHT)), "Gewicht");
    // 85 kg at 1.85 m is 85 / 3.4225 = 24.84, shown as 24.8. The BMI's name follows its text,
    // while the height keeps its caption as its name.
    EditOf(d, IDC_HEIGHT).SetWindowText("185");
    EditOf(d, IDC_WEIGHT).SetWindowText("85");
    EXPECT_EQ(Text(Described(Control(IDC_BMI)), QAccessible::Name), "24.8");
    EXPECT_EQ(Text(Described(Control(IDC_HEIGHT)), QAccessible::Name), "Lengte");
    Command(IDC_DAY_FORWARD, BN_CLICKED);
    EXPECT_EQ(Text(Described(Control(IDC_DATE_PICKER)), QAccessible::Name), "Datum");
}

// "Aantal": a dialog named by its caption, its field by its caption, with the amounts it takes
// as the field's description.
TEST_F(AccessTest, TheAmountWindowIsNamedForAScreenReader)
{
    CDialog& d = StartActive();
    CategoryList(d).SetCurSel(0);
    // As on the platform, SetCurSel sends no notification of its own, so the test sends the one a
    // user's click would cause; the food list is used right after it.
    Command(IDC_CATEGORY_LIST, LBN_SELCHANGE);
    FoodList(d).SetCurSel(0);
    Command(IDC_ADD, BN_CLICKED);
    // The food just added is row 0 of the day list, and it is selected before the command for its
    // amount is sent.
    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<std::string> told;
    seams.onModal = [&](CDialog& amount) {
        QAccessibleInterface* window = Described(WidgetOf(&amount));
        QAccessibleInterface* field = Described(WidgetOf(amount.GetDlgItem(IDC_PORTION_AMOUNT)));
        // Roles are turned into text so that one comparison covers all six answers. If the window
        // never opens, the list stays empty and the comparison fails. The last one, "1", is the
        // amount the field opens with.
        told = {std::to_string(window->role()), Text(window, QAccessible::Name),       std::to_string(field->role()),
                Text(field, QAccessible::Name), Text(field, QAccessible::Description), Text(field, QAccessible::Value)};
        amount.EndDialog(IDCANCEL);
    };
    d.SendMessage(WM_COMMAND, MAKEWPARAM(ID_PORTION, BN_CLICKED), 0);
    EXPECT_EQ(told, (std::vector<std::string>{std::to_string(QAccessible::Dialog), "Aantal",
                                              std::to_string(QAccessible::EditableText), "Aantal porties",
                                              "Van 0,25 tot 20, in stappen van 0,25: bijvoorbeeld 0,5 of 2.", "1"}));
}

TEST_F(AccessTest, HiddenControlsAreNotOffered)
{
    CDialog& d = StartActive();
    Focus(EditOf(d, IDC_SEARCH_TEXT)); // the focus ring is in the window now, and is no control either
    QAccessibleInterface* main = Described(WidgetOf(&d));
    // A set, so a child offered twice counts once and the total below comes out too small.
    std::set<QObject*> offered;
    for (int i = 0; i < main->childCount(); ++i) {
        QAccessibleInterface* child = main->child(i);
        ASSERT_NE(child, nullptr);
        // Index to child and back must agree, and each child must name the window as its parent,
        // because a screen reader walks the tree in both directions.
        EXPECT_EQ(main->indexOfChild(child), i);
        EXPECT_EQ(child->parent()->object(), WidgetOf(&d));
        offered.insert(child->object());
    }
    int visible = 0;
    // Counts the controls a second way, from the widgets themselves: direct children that are the
    // widget of their own handle and are not hidden. The handle test leaves out helpers such as
    // the focus ring.
    for (QObject* o : WidgetOf(&d)->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && AfxHandleOf(w) && AfxHandleOf(w)->widget == w && !w->isHidden())
            ++visible;
    EXPECT_EQ(static_cast<int>(offered.size()), visible);
    // Equal totals do not tell which controls were offered, so two that must be absent and one
    // that must be present are checked by name.
    EXPECT_EQ(offered.count(Control(IDOK)), 0u);
    EXPECT_EQ(offered.count(Control(IDC_DATE_LABEL)), 0u);
    EXPECT_EQ(offered.count(Control(IDC_CATEGORY_LIST)), 1u);
}

TEST_F(AccessTest, TheFocusStartsInTheCategoryListWhereReturnEndsNothing)
{
    CDialog& d = StartActive();
    ASSERT_EQ(QApplication::focusWidget(), Control(IDC_CATEGORY_LIST));
    // Return in a dialog normally presses the default button; here it must neither end the dialog
    // nor bring up a message box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(d.IsEnded());
    EXPECT_TRUE(seams.boxes.empty());
}

// Tab visits every control that can take the focus in the window's reading order, left to right
// and top to bottom, and the ring of the highlight colour stands around each one as it has the
// focus: around flat buttons and the link too, which Qt's style draws no focus for.
TEST_F(AccessTest, TabVisitsTheControlsInReadingOrderEachShownWithTheRing)
{
    CDialog& d = StartActive();
    // The category list stands at both ends: after the mail link, Tab has to come round to where
    // it started.
    const std::vector<int> order = {IDC_CATEGORY_LIST, IDC_FOOD_LIST, IDC_SEARCH_TEXT,  IDC_SEARCH,      IDC_RESET,
                                    IDC_ADD,           IDC_REMOVE,    IDC_DAY_LIST,     IDC_HEIGHT,      IDC_WEIGHT,
                                    IDC_DAY_FORWARD,   IDC_TODAY,     IDC_DAY_BACK,     IDC_DATE_PICKER, IDC_SAVE,
                                    IDCANCEL,          IDC_MAIL_LINK, IDC_CATEGORY_LIST};
    const QColor ring = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    std::vector<int> visited;
    // The limit of 60 presses ends the loop if the focus gets stuck; the comparison after it then
    // shows how far Tab came.
    for (int presses = 0; presses < 60 && visited.size() < order.size(); ++presses) {
        QWidget* focus = QApplication::focusWidget();
        HWND h = AfxHandleOf(focus);
        ASSERT_NE(h, nullptr);
        // A control that keeps the focus over several Tabs, as the date picker does, is noted and
        // examined once.
        if (visited.empty() || visited.back() != h->id) {
            visited.push_back(h->id);
            SCOPED_TRACE(h->id);
            // geometry() is in the parent's coordinates, which fit the picture of the window
            // because the controls are its direct children. QRect's right() and bottom() are the
            // last pixel inside: a control at x 20 and 100 wide has right() 119, so the ring is
            // looked for at x 19 and x 121, halfway down its height.
            const QRect g = h->widget->geometry();
            const QImage face = WidgetOf(&d)->grab().toImage();
            const QPoint c = g.center();
            for (const QPoint& at : {QPoint(c.x(), g.top() - 1), QPoint(c.x(), g.bottom() + 2),
                                     QPoint(g.left() - 1, c.y()), QPoint(g.right() + 2, c.y())})
                EXPECT_EQ(face.pixelColor(at), ring) << at.x() << "," << at.y();
        }
        // A date picker steps through its fields with Tab before it lets the focus go.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, order);
    EXPECT_FALSE(d.IsEnded());
}

// The date's calendar from the keys, as the platform's picker has it: F4 and Alt+Down drop it
// down, and Escape there closes the calendar, not the program; a day chosen in it is the day shown.
TEST_F(AccessTest, TheDatesCalendarOpensWithF4AndAltDownAndEscapeClosesOnlyIt)
{
    CDialog& d = StartActive();
    const CString before = DayKeyOf(d);
    // Two rounds: without a modifier the key is F4, with Alt it is Down.
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        const Qt::Key key = mods ? Qt::Key_Down : Qt::Key_F4;
        SCOPED_TRACE(mods ? "Alt+Down" : "F4");
        Focus(DatePicker(d));
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QWidget* calendar = QApplication::activePopupWidget();
        ASSERT_NE(calendar, nullptr) << "the calendar is open";
        EXPECT_TRUE(calendar->isVisible());
        // The key goes to the focused widget, or to the calendar itself if none has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : calendar, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(d.IsEnded()) << "Escape closed the calendar only";
        EXPECT_EQ(DayKeyOf(d), before);
    }
    // Alt+Down, a day further with the arrows, Return: that day is shown.
    Focus(DatePicker(d));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // The shown day is 12 May 2002, so one step to the right is the 13th. The key checked below
    // has the month first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(DayKeyOf(d), "05/13/2002");
    EXPECT_FALSE(d.IsEnded());
}

TEST_F(AccessTest, TheMailLinkOpensOnReturnSpaceAndItsPressAction)
{
    CDialog& d = StartActive();
    Focus(DatePicker(d));
    // The link comes after Opslaan and Exit in the tab order, and the date picker uses some Tabs
    // for its own fields. The limit keeps a link that is never reached from looping forever.
    for (int i = 0; i < 8 && QApplication::focusWidget() != WidgetOf(&ItemOf(d, IDC_MAIL_LINK)); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), WidgetOf(&ItemOf(d, IDC_MAIL_LINK))) << "Tab reaches the link";

    QTest::keyClick(WidgetOf(&ItemOf(d, IDC_MAIL_LINK)), Qt::Key_Return);
    QTest::keyClick(WidgetOf(&ItemOf(d, IDC_MAIL_LINK)), Qt::Key_Space);
    QAccessibleActionInterface* actions = Described(WidgetOf(&ItemOf(d, IDC_MAIL_LINK)))->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Exactly three openings, one each for Return, Space and the press action; a way that did
    // nothing or opened the link twice would change the count.
    EXPECT_EQ(seams.opened, std::vector<std::string>(3, "mailto:maker@minvaro.example"));
    EXPECT_FALSE(d.IsEnded()) << "Return on the link is the link's, not the dialog's";
}

} // namespace
