// Finding a food as the user types: the category list's "Gevonden (N)" follows the search field
// key by key and goes with its text; the keys between the field, the matches and the day list;
// "Zoek" and "Reset" beside it; the points beside every food; what the tips and a screen reader
// say of a match; and the new row selected after every add.
#include "PlannerFixture.h"
#include "support/FileChanges.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// "Appel" is a fruit and a pie; "Peer" only a fruit.
const char* const kFoodMatchCatalogue = "[Fruit]\n"
                                        "\"Appelmoes\" 1\n"
                                        "\"Appel\" 0.5\n"
                                        "\"Peer\" 0.5\n"
                                        "[Brood]\n"
                                        "\"Bruin brood\" 1.5\n"
                                        "\"Brood met appelstroop\" 2\n"
                                        "[Gebak]\n"
                                        "\"Appeltaart\" 12.4\n";

std::string Day(const std::string& key, const std::vector<std::string>& foods)
{
    std::string section = "[" + key + "]\r\nTotaal=1.00\r\n";
    for (const std::string& food : foods)
        section += "\t\"" + food + "\"\t1.00\r\n";
    return section;
}

class FoodMatchTest : public PlannerTest {
protected:
    std::string Chosen() const
    {
        const int item = CategoryList(*dlg).GetCurSel();
        return item < 0 ? "" : Categories()[static_cast<std::size_t>(item)];
    }
    // The food selected in the food list, or "".
    std::string Selected() const
    {
        const int row = FoodList(*dlg).GetCurSel();
        return row < 0 ? "" : Foods()[static_cast<std::size_t>(row)];
    }
    // What the search field holds, as the user sees it.
    std::string Field() const { return Line()->text().toStdString(); }
    QLineEdit* Line() const { return qobject_cast<QLineEdit*>(WidgetOf(&EditOf(*dlg, IDC_SEARCH_TEXT))); }
    // What a screen reader reads of a row of the food list: its name and its description.
    std::pair<std::string, std::string> Heard(int row) const
    {
        // Asked anew each time: without a listening reader Qt keeps the items it described.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(WidgetOf(&FoodList(*dlg)));
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(list));
        list = QAccessible::queryAccessibleInterface(WidgetOf(&FoodList(*dlg)));
        QAccessibleInterface* item = list ? list->child(row) : nullptr;
        if (!item)
            return {};
        return {item->text(QAccessible::Name).toStdString(), item->text(QAccessible::Description).toStdString()};
    }
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = DayList(*dlg).GetNextItem(-1, LVNI_SELECTED); row >= 0;
             row = DayList(*dlg).GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
};

} // namespace

// Each key lists the matches anew, the best first and selected; an empty field takes the list
// away, and the category and food chosen before the first key are chosen again.
TEST_F(FoodMatchTest, TheMatchesFollowTheFieldKeyByKeyAndGoWithItsText)
{
    CDialog& d = StartWith(kFoodMatchCatalogue);
    ClickRow(CategoryList(d), 1);
    ClickRow(FoodList(d), 1);
    const std::vector<std::string> files = {"Fruit", "Brood", "Gebak"};
    ASSERT_EQ(Categories(), files);

    const std::vector<std::string> ap = {"Appel", "Appelmoes", "Appeltaart", "Brood met appelstroop"};
    const std::vector<std::string> apS = {"Appelmoes", "Brood met appelstroop"};
    const struct {
        const char* key; // typed, or "\b" for Backspace
        std::string chosen;
        std::vector<std::string> foods;
    } steps[] = {
        {"p", "Gevonden (5)", {"Peer", "Appel", "Appelmoes", "Appeltaart", "Brood met appelstroop"}},
        {"\b", "", {}},
        {"a", "Gevonden (4)", ap},
        {"p", "Gevonden (4)", ap},
        {" ", "Gevonden (4)", ap},
        {"s", "Gevonden (2)", apS}, // "ap" and "s" anywhere in them
        {"x", "Gevonden (0)", {}},
        {"\b", "Gevonden (2)", apS},
        {"\b", "Gevonden (4)", ap},
        {"\b", "Gevonden (4)", ap},
    };
    Focus(EditOf(d, IDC_SEARCH_TEXT));
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("after ") + (*step.key == '\b' ? "Backspace" : step.key));
        if (*step.key == '\b')
            Key(Qt::Key_Backspace);
        else
            QTest::keyClicks(QApplication::focusWidget(), step.key);
        EXPECT_TRUE(HasFocus(EditOf(d, IDC_SEARCH_TEXT))) << "typing goes on in the field";
        if (step.chosen.empty()) {
            // The field empty again: the list goes, and Brood with its second food is chosen again.
            EXPECT_EQ(Categories(), files);
            EXPECT_EQ(Chosen(), "Brood");
            EXPECT_EQ(Selected(), "Brood met appelstroop");
            continue;
        }
        const std::vector<std::string> categories = Categories();
        EXPECT_EQ(categories.front(), step.chosen);
        EXPECT_EQ(std::vector<std::string>(categories.begin() + 1, categories.end()), files);
        EXPECT_EQ(Chosen(), step.chosen);
        EXPECT_EQ(Foods(), step.foods);
        EXPECT_EQ(Selected(), step.foods.empty() ? "" : step.foods.front()) << "the best one selected";
    }
    // Escape empties the field in one step, with the same effect; blanks alone find nothing.
    ASSERT_EQ(Field(), "ap");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Field(), "");
    EXPECT_EQ(Categories(), files);
    EXPECT_EQ(Chosen(), "Brood");
    EXPECT_EQ(Selected(), "Brood met appelstroop");
    QTest::keyClicks(QApplication::focusWidget(), "  ");
    EXPECT_EQ(Categories(), files);
    EXPECT_EQ(Chosen(), "Brood");
    EXPECT_FALSE(d.IsEnded());
}

// Down or Tab go from the field into the matches, Return adds the selected one ("+" there makes
// it two), and Escape goes back to the field with its text selected, to type the next food over
// it.
TEST_F(FoodMatchTest, DownOrTabReturnAndEscapeTakeAFoodAFewKeysEach)
{
    CDialog& d = StartWith(kFoodMatchCatalogue);
    for (const Qt::Key into : {Qt::Key_Down, Qt::Key_Tab}) {
        SCOPED_TRACE(into == Qt::Key_Down ? "Down" : "Tab");
        Type(EditOf(d, IDC_SEARCH_TEXT), "appel");
        Key(into);
        EXPECT_TRUE(HasFocus(FoodList(d)));
        EXPECT_EQ(Selected(), "Appel") << "the best match, not the one after it";
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        EXPECT_EQ(DayRows().back(), (Row{"Appelmoes", "1.00"}));
        // A portion more of what was just added, from where it was added.
        Key(Qt::Key_Plus);
        EXPECT_EQ(DayRows().back(), (Row{"2 x Appelmoes", "2.00"}));
        Key(Qt::Key_Escape);
        EXPECT_TRUE(HasFocus(EditOf(d, IDC_SEARCH_TEXT)));
        EXPECT_EQ(Line()->selectedText().toStdString(), "appel") << "typed over by the next food";
        EXPECT_FALSE(d.IsEnded());
    }
    // With the field empty, Tab goes on as ever, and Escape ends the program from the food list.
    Key(Qt::Key_Escape);
    ASSERT_EQ(Field(), "");
    Key(Qt::Key_Tab);
    EXPECT_FALSE(HasFocus(FoodList(d)));
    Focus(FoodList(d));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(d.IsEnded());
}

// "Zoek", Return and "Reset" go through the file's categories as ever; the matches stay above
// them, and the next key chooses them again.
TEST_F(FoodMatchTest, ZoekAndResetChooseInTheFilesCategoriesBelowTheMatches)
{
    CDialog& d = StartWith(kFoodMatchCatalogue);
    Type(EditOf(d, IDC_SEARCH_TEXT), "appel");
    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(Chosen(), "Fruit");
    EXPECT_EQ(Selected(), "Appelmoes") << "the first in the file's order";
    PressEnterIn(EditOf(d, IDC_SEARCH_TEXT));
    EXPECT_EQ(Selected(), "Appel");
    EXPECT_EQ(Categories().front(), "Gevonden (4)");
    Click(ItemOf(d, IDC_RESET));
    EXPECT_EQ(Chosen(), "Fruit");
    EXPECT_EQ(Selected(), "Appelmoes");

    Focus(EditOf(d, IDC_SEARCH_TEXT));
    Key(Qt::Key_End);
    Key(Qt::Key_T);
    EXPECT_EQ(Chosen(), "Gevonden (1)");
    EXPECT_EQ(Foods(), std::vector<std::string>{"Appeltaart"});
    // A category chosen by hand meanwhile stays chosen when the field is emptied.
    ClickRow(CategoryList(d), ItemOfCategory(d, 2));
    EditOf(d, IDC_SEARCH_TEXT).SetWindowText("");
    EXPECT_EQ(Chosen(), "Gebak");
    EXPECT_EQ(Foods(), std::vector<std::string>{"Appeltaart"});
}

// The foods eaten in the eight weeks rank first among matches of a kind; "Gevonden" stands above
// "Vaak gegeten", and neither takes an own food.
TEST_F(FoodMatchTest, EatenFoodsComeFirstAndTheMatchesStandAboveOftenEaten)
{
    CDialog& d = StartWith(kFoodMatchCatalogue, Day("05/10/2002", {"Appelmoes"}) + Day("05/11/2002", {"Appelmoes"}));
    ASSERT_EQ(Categories().front(), "Vaak gegeten");
    Type(EditOf(d, IDC_SEARCH_TEXT), "appel");
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Gevonden (4)", "Vaak gegeten", "Fruit", "Brood", "Gebak"}));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appelmoes", "Appel", "Appeltaart", "Brood met appelstroop"}));
    Focus(FoodList(d));
    Key(Qt::Key_Insert);
    EXPECT_TRUE(seams.modalDialogs.empty()) << "no category of the file to add an own food to";
    EXPECT_EQ(seams.beeps.size(), 1u);
    ClickRow(CategoryList(d), 1);
    EXPECT_EQ(Foods(), std::vector<std::string>{"Appelmoes"});
    ClickRow(CategoryList(d), ItemOfCategory(d, 0));
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appelmoes", "Appel", "Peer"}));
}

// Every food shows its points beside it, in each kind of category; the item's text, what is
// added and what a screen reader names, stays the description. A match's tip and description
// name its category, as the foods of one category need not.
TEST_F(FoodMatchTest, PointsBesideEveryFoodAndTheMatchesNameTheirCategory)
{
    CDialog& d = StartWith(kFoodMatchCatalogue, Day("05/11/2002", {"Peer"}));
    const struct {
        const char* name;
        std::function<void()> choose;
        std::vector<std::pair<std::string, std::string>> heard; // per row: name, description
        std::string tip;                                        // of row 0
    } cases[] = {
        {"a category of the file",
         [&] { ClickRow(CategoryList(d), ItemOfCategory(d, 2)); },
         {{"Appeltaart", "12.40 punten, 310.00 kCal"}},
         "12.40 punten\n310.00 kCal"},
        {"Vaak gegeten",
         [&] { ClickRow(CategoryList(d), 0); },
         {{"Peer", "0.50 punten, 12.50 kCal"}},
         "0.50 punten\n12.50 kCal"},
        {"Gevonden",
         [&] { Type(EditOf(d, IDC_SEARCH_TEXT), "taart"); },
         {{"Appeltaart", "Gebak: 12.40 punten, 310.00 kCal"}},
         "Gebak: 12.40 punten\n310.00 kCal"},
        {"Gevonden, two categories",
         [&] { Type(EditOf(d, IDC_SEARCH_TEXT), "appel"); },
         {{"Appel", "Fruit: 0.50 punten, 12.50 kCal"},
          {"Appelmoes", "Fruit: 1.00 punten, 25.00 kCal"},
          {"Appeltaart", "Gebak: 12.40 punten, 310.00 kCal"},
          {"Brood met appelstroop", "Brood: 2.00 punten, 50.00 kCal"}},
         "Fruit: 0.50 punten\n12.50 kCal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditOf(d, IDC_SEARCH_TEXT).SetWindowText("");
        c.choose();
        ASSERT_EQ(FoodList(d).GetCount(), static_cast<int>(c.heard.size()));
        for (int row = 0; row < FoodList(d).GetCount(); ++row) {
            const auto& [name, description] = c.heard[static_cast<std::size_t>(row)];
            EXPECT_EQ(Heard(row), c.heard[static_cast<std::size_t>(row)]);
            EXPECT_EQ(Foods()[static_cast<std::size_t>(row)], name);
            // The points of the description, beside the food.
            EXPECT_EQ(FoodList(d).GetItemRightText(row).Str(),
                      description.substr(description.find_first_of("0123456789"),
                                         description.find(" punten") - description.find_first_of("0123456789")));
        }
        EXPECT_EQ(FoodTipOf(d, 0).Str(), c.tip);
    }
    Focus(FoodList(d));
    Key(Qt::Key_Return);
    EXPECT_EQ(DayRows().back(), (Row{"Appel", "0.50"})) << "the description, not what is drawn beside it";
}

// After an add, by the button, a double-click or Return, and after a row for this day only, the
// new row is the one selected and in view: "+" and F2 act on it.
TEST_F(FoodMatchTest, TheNewRowIsSelectedAndInViewAfterEveryAdd)
{
    CDialog& d = StartWith(kFoodMatchCatalogue);
    ClickRow(CategoryList(d), 0);
    ClickRow(FoodList(d), 2);
    for (int i = 0; i < 30; ++i)
        Click(ItemOf(d, IDC_ADD));
    auto* tree = qobject_cast<QTreeWidget*>(WidgetOf(&DayList(d)));
    const auto inView = [&](int row) {
        return tree->viewport()->rect().contains(tree->visualItemRect(tree->topLevelItem(row)));
    };
    DayList(d).EnsureVisible(0, FALSE);
    ASSERT_FALSE(inView(29)) << "the day list scrolls";

    const struct {
        const char* name;
        std::function<void()> add;
        Row row;
    } adds[] = {
        {"the button", [&] { Click(ItemOf(d, IDC_ADD)); }, {"Peer", "0.50"}},
        {"a double-click", [&] { DoubleClickRow(FoodList(d), 0); }, {"Appelmoes", "1.00"}},
        {"Return",
         [&] {
             Type(EditOf(d, IDC_SEARCH_TEXT), "appel");
             Key(Qt::Key_Down);
             Key(Qt::Key_Return);
         },
         {"Appel", "0.50"}},
        {"a row for this day only", [&] { AddQuickEntry(d, "Taart van oma", "4"); }, {"Taart van oma", "4.00"}},
    };
    for (const auto& a : adds) {
        SCOPED_TRACE(a.name);
        DayList(d).EnsureVisible(0, FALSE);
        ClickRow(DayList(d), 0);
        ASSERT_EQ(SelectedRows(), std::vector<int>{0});
        a.add();
        const int last = DayList(d).GetItemCount() - 1;
        EXPECT_EQ(DayRows().back(), a.row);
        EXPECT_EQ(SelectedRows(), std::vector<int>{last});
        EXPECT_TRUE(inView(last));
        EXPECT_EQ(tree->currentIndex().row(), last) << "the keys go on from it";
    }
    Focus(DayList(d));
    Key(Qt::Key_Plus);
    EXPECT_EQ(DayRows().back(), (Row{"2 x Taart van oma", "8.00"}));
    EXPECT_EQ(DayRows()[DayRows().size() - 2], (Row{"Appel", "0.50"})) << "the row before it unchanged";
}

// A food database changed elsewhere while the matches are chosen: they are found again in the
// new tables, and stay chosen with the same food.
TEST_F(FoodMatchTest, TheMatchesFollowTheFoodDatabase)
{
    CDialog& d = StartWith(kFoodMatchCatalogue);
    Type(EditOf(d, IDC_SEARCH_TEXT), "appel");
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(Selected(), "Appelmoes");
    ReplaceFile(dir / "minvaroDB.txt", std::string("[Fruit]\n\"Appelmoes\" 1\n\"Appel\" 0.5\n\"Appel, groot\" 1\n"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return CategoryList(d).GetCount() == 2; }));
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Gevonden (3)", "Fruit"}));
    EXPECT_EQ(Chosen(), "Gevonden (3)");
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Appel, groot", "Appelmoes"}));
    EXPECT_EQ(Selected(), "Appelmoes");
    Key(Qt::Key_Return);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appelmoes", "1.00"}}));
}
