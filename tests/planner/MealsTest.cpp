// Meals as the user meets them: the day's rows saved as a meal (Ctrl+M), the window "Maaltijd"
// with its keys and refusals, the meal logged as a food or as its ingredients for one portion
// (Shift+Enter, one undo step), changed (Ctrl+E: the days logged keep their points) and removed
// (Delete, asked), meals inside meals, and the recipe file at start, followed and merged.
#include "PlannerFixture.h"

#include "app/MealDlg.h"
#include "daylog/ConflictCopy.h"
#include "daylog/MealFile.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <functional>

namespace {

// The tests compare the whole database with this text plus a "[Maaltijden]" section, so a save
// that touched any other byte of it would fail. The points are picked for the sums below: 2 slices
// at 1.5 make 3.00, and 3 pears at 1.17 make 3.51.
const std::string kCatalogue = "[Fruit]\n\"Appel\" 1\n\"Peer\" 1.17\n[Brood]\n\"Bruin brood, 1 snee\" 1.5\n";
// The section of 12 May 2002, the day SetUp makes today, so these rows are on screen at the start.
// A row's points are for its whole amount: "2 x" at 1.50 stands as 3.00, and Totaal is 1.00 +
// 3.00.
const std::string kBreakfast =
    "[05/12/2002]\r\nTotaal=4.00\r\n\t\"Appel\"\t1.00\r\n\t\"2 x Bruin brood, 1 snee\"\t3.00\r\n";
// The recipe the breakfast rows must give, compared byte for byte, CRLF included. Its rows have
// the form of the day log's, with the points of the whole amount, not of one piece or one portion.
const std::string kRecipe =
    "[Ontbijt van mij]\r\nPorties=1\r\n\t\"Appel\"\t1.00\r\n\t\"2 x Bruin brood, 1 snee\"\t3.00\r\n";
const char* const kMeals = "minvaro-maaltijden.txt";

class MealsTest : public PlannerTest {
protected:
    // Noon on 12 May 2002 ties the clock to the dates in the log texts: "05/12/2002" is the day
    // shown, and "05/11/2002" is one click on IDC_DAY_BACK away.
    void SetUp() override
    {
        PlannerTest::SetUp();
        seams.now = CTime(2002, 5, 12, 12, 0, 0).GetTime();
    }
    // What the user does in the window, once it is open and active.
    void InTheWindow(std::function<void(CMealDlg&)> act)
    {
        // Must be set before the key that opens the window: act runs inside that key press, while
        // the window is modal. That is why tests can capture locals by reference and check them on
        // the line after the key. Any other dialog makes the cast to a reference throw
        // std::bad_cast.
        seams.onModal = [act](CDialog& dialog) {
            // QApplication::focusWidget() is null while no window of the program is active, so the
            // typing and focus checks in act depend on this coming first.
            Activate(dialog);
            act(dynamic_cast<CMealDlg&>(dialog));
        };
    }
    // One string per row, "amount | name | points", so a whole table is compared at once. The
    // points are the row's total: three pears of 1.17 read "3 | Peer | 3.51".
    static std::vector<std::string> Ingredients(CMealDlg& window)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < window.m_ingredients.GetItemCount(); ++i)
            rows.push_back(window.m_ingredients.GetItemText(i, 0).Str() + " | " +
                           window.m_ingredients.GetItemText(i, 1).Str() + " | " +
                           window.m_ingredients.GetItemText(i, 2).Str());
        return rows;
    }
    static std::string TextIn(CDialog& dialog, int id)
    {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text.Str();
    }
    // The food list shows "Maaltijden" (the last category) and selects its food `row`.
    void ChooseMeal(CDialog& d, int row)
    {
        // The last table is "Maaltijden" only if the test's database ends with that section.
        // ItemOfCategory turns the table's index into a list item, as "Gevonden" or "Vaak gegeten"
        // may stand above the file's categories. The focus goes last, so that the test's next key
        // lands in the food list.
        SelectAndNotify(IDC_CATEGORY_LIST, ItemOfCategory(d, FoodTableOf(d).CategoryCount() - 1));
        ClickRow(FoodList(d), row);
        Focus(FoodList(d));
    }
    // Both read the file anew at each call, so a check sees what is on disk at that moment and not
    // what the program holds in memory.
    std::string Database() const { return dir.Read("minvaroDB.txt"); }
    std::string Recipes() const { return dir.Read(kMeals); }
};

// The walk: two rows, Ctrl+M, a name, Return; the next day the meal is a food of 4.00 in
// "Maaltijden" and among the matches as typed, and Shift+Enter adds its two rows instead.
TEST_F(MealsTest, TheDaysRowsBecomeAMealThatIsLoggedAsAFoodOrAsItsRows)
{
    CDialog& d = StartWith(kCatalogue, kBreakfast);
    std::vector<std::string> shown;
    bool startedAtName = false;
    std::string portions;
    InTheWindow([&](CMealDlg& window) {
        shown = Ingredients(window);
        startedAtName = HasFocus(window.m_name);
        portions = TextIn(window, IDC_MEAL_PORTIONS);
        // Typed into whatever has the focus, not into m_name by name: the meal gets its name only
        // if the window really opened with the cursor there.
        QTest::keyClicks(QApplication::focusWidget(), "Ontbijt van mij");
        Key(Qt::Key_Return);
        EXPECT_TRUE(window.IsEnded());
    });
    Focus(DayList(d));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(seams.modalDialogs.size(), 1u);
    // The "2 x" of the log row comes back as an amount of its own, apart from the food's name,
    // while the points stay those of both slices.
    EXPECT_EQ(shown, (std::vector<std::string>{"1 | Appel | 1.00", "2 | Bruin brood, 1 snee | 3.00"}));
    EXPECT_TRUE(startedAtName);
    EXPECT_EQ(portions, "1");
    // (1.00 + 3.00) / 1 portion = 4.00. The database had no "Maaltijden" yet, so the section is
    // added at its end with the meal as its first food.
    EXPECT_EQ(Database(), kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n");
    EXPECT_EQ(Recipes(), kRecipe);
    // QWidget::focusWidget() gives the child that has or would get the focus within this window,
    // so the check does not depend on the main window being active again after the modal one.
    EXPECT_EQ(WidgetOf(&d)->focusWidget(), WidgetOf(&DayList(d))) << "back in the day list, its rows as they were";
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"}, {"2 x Bruin brood, 1 snee", "3.00"}}));

    Click(ItemOf(d, IDC_DAY_FORWARD));
    Type(EditOf(d, IDC_SEARCH_TEXT), "ontbijt");
    EXPECT_EQ(Foods(), std::vector<std::string>{"Ontbijt van mij"}) << "among the matches as typed";
    // The category stands in front because this is a match, 4.00 points at 25 kCal each give
    // 100.00, and the last line comes from the recipe. A hex escape runs on over every hex digit
    // after it: the "n" ends \xAB here, but a letter from a to f would need the literal split.
    EXPECT_EQ(FoodTipOf(d, 0), "Maaltijden: 4.00 punten\n100.00 kCal\nMaaltijd: 1 portie, 2 ingredi\xC3\xABnten");
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Ontbijt van mij", "4.00"}}));
    Key(Qt::Key_Plus);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Ontbijt van mij", "8.00"}})) << "portions work on it";
    // The focus is still in the food list, so this acts on the chosen meal and not on the day's
    // row. It adds the rows of one portion, although the day already holds the meal twice.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(DayRows(), (std::vector<Row>{
                             {"2 x Ontbijt van mij", "8.00"}, {"Appel", "1.00"}, {"2 x Bruin brood, 1 snee", "3.00"}}));
    // Looked for anywhere among the announcements, so that others made along the way do not
    // matter.
    EXPECT_NE(std::find(seams.announced.begin(), seams.announced.end(), "Toegevoegd: 2 regels van Ontbijt van mij"),
              seams.announced.end());
    Focus(DayList(d));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"2 x Ontbijt van mij", "8.00"}})) << "one undo step";
}

// Porties 2 makes a food of 2.00; changing the recipe changes the food, and the days logged keep
// what was eaten.
TEST_F(MealsTest, AChangedRecipeChangesTheFoodAndNotTheLoggedDays)
{
    WriteFile(kMeals, kRecipe);
    CDialog& d = StartWith(kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n",
                           "[05/11/2002]\r\nTotaal=4.00\r\n\t\"Ontbijt van mij\"\t4.00\r\n");
    ChooseMeal(d, 0);
    std::vector<std::string> shown;
    InTheWindow([&](CMealDlg& window) {
        shown = Ingredients(window);
        EXPECT_EQ(TextIn(window, IDC_MEAL_NAME), "Ontbijt van mij");
        EXPECT_EQ(TextIn(window, IDC_MEAL_PORTION), "Een portie: 4.00 punten = 100.00 kCal");
        // The backspace takes out the 1 the field opened with, otherwise the field would not read
        // 2. The points of a portion follow the typing, before anything is saved: 4.00 / 2 = 2.00,
        // or 50.00 kCal.
        Type(window.m_portions, "\b2");
        EXPECT_EQ(TextIn(window, IDC_MEAL_PORTION), "Een portie: 2.00 punten = 50.00 kCal");
        Key(Qt::Key_Return);
    });
    Focus(FoodList(d));
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_EQ(shown, (std::vector<std::string>{"1 | Appel | 1.00", "2 | Bruin brood, 1 snee | 3.00"}));
    EXPECT_EQ(Database(), kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 2.00\n");
    // Only Porties changes. The rows stay those of the whole recipe, and the division by the
    // portions is found in the food's points alone.
    EXPECT_EQ(Recipes(),
              "[Ontbijt van mij]\r\nPorties=2\r\n\t\"Appel\"\t1.00\r\n\t\"2 x Bruin brood, 1 snee\"\t3.00\r\n");
    EXPECT_EQ(Foods(), std::vector<std::string>{"Ontbijt van mij"});
    EXPECT_EQ(FoodList(d).GetItemRightText(0), "2.00");
    EXPECT_EQ(WidgetOf(&d)->focusWidget(), WidgetOf(&FoodList(d)));
    // For one portion of two: half of each row.
    Focus(FoodList(d));
    // Amount and points are both halved: 1 x Appel of 1.00 becomes "0,5 x" of 0.50, and 2 slices
    // of 3.00 become one of 1.50, written without "1 x". Amounts are shown with a comma, points
    // with a dot.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"0,5 x Appel", "0.50"}, {"Bruin brood, 1 snee", "1.50"}}));
    Click(ItemOf(d, IDC_DAY_BACK));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Ontbijt van mij", "4.00"}}));
    // Position 0 asks that the log still begins with the old section, and leaves open what follows
    // it.
    EXPECT_EQ(dir.Read("minvaro.log").find("[05/11/2002]\r\nTotaal=4.00\r\n\t\"Ontbijt van mij\"\t4.00\r\n"), 0u);
}

// A meal from scratch, typed in the window: the live search with Down and an amount, a row of
// one's own in kcal, Delete in the table, and a meal inside it, which adds up.
TEST_F(MealsTest, AMealFromScratchWithTheSearchARowOfOnesOwnAndAMealInside)
{
    WriteFile(kMeals, kRecipe);
    CDialog& d = StartWith(kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n");
    std::vector<std::string> found;
    std::vector<std::string> rows;
    std::string total;
    InTheWindow([&](CMealDlg& window) {
        Type(window.m_name, "Brunch");
        Type(window.m_portions, "\b2");
        Type(window.m_search, "pee");
        for (int i = 0; i < window.m_found.GetCount(); ++i) {
            CString text;
            window.m_found.GetText(i, text);
            found.push_back(text.Str() + " " + window.m_found.GetItemRightText(i).Str());
        }
        Key(Qt::Key_Down);
        EXPECT_TRUE(HasFocus(window.m_found));
        Type(window.m_amount, "\b3");
        // Return adds the food chosen in the list with the amount typed: 3 x 1.17 = 3.51. The rows
        // checked below have amount 1 where none was typed, so the 3 must not linger for the next
        // ingredient.
        Key(Qt::Key_Return);
        EXPECT_TRUE(HasFocus(window.m_search)) << "ready for the next";
        // No food matches this text, so the points typed next make it a row of its own: 300 kcal /
        // 25 = 12.00 points. It goes into the recipe only; the database checked below gains no
        // such food.
        QTest::keyClicks(QApplication::focusWidget(), "Taart van de buren");
        Type(window.m_points, "300 kcal");
        Key(Qt::Key_Return);
        Type(window.m_search, "ontbijt");
        Key(Qt::Key_Return);
        Type(window.m_search, "appel");
        Key(Qt::Key_Return);
        // The apple was a slip: Delete in the table takes it out.
        window.m_ingredients.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Focus(window.m_ingredients);
        Key(Qt::Key_Delete);
        rows = Ingredients(window);
        total = TextIn(window, IDC_MEAL_TOTAL) + " / " + TextIn(window, IDC_MEAL_PORTION);
        EXPECT_TRUE(HasFocus(window.m_ingredients));
        // In the search fields Return adds an ingredient; in the name it saves the meal. Without
        // this step the window would not be closed by the key below.
        Focus(window.m_name);
        Key(Qt::Key_Return);
    });
    Focus(CategoryList(d));
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_EQ(found, std::vector<std::string>{"Peer 1.17"});
    EXPECT_EQ(rows, (std::vector<std::string>{"3 | Peer | 3.51", "1 | Taart van de buren | 12.00",
                                              "1 | Ontbijt van mij | 4.00"}));
    // 3.51 + 12.00 + 4.00 = 19.51, and half of that, 9.755, is rounded to 9.76. The kCal of a
    // portion come from the rounded points: 9.76 x 25 = 244.00, where half of 487.75 would have
    // given 243.88.
    EXPECT_EQ(total, "Totaal: 19.51 punten = 487.75 kCal / Een portie: 9.76 punten = 244.00 kCal");
    EXPECT_EQ(Recipes(), kRecipe +
                             "[Brunch]\r\nPorties=2\r\n\t\"3 x Peer\"\t3.51\r\n\t\"Taart van de buren\"\t12.00\r\n"
                             "\t\"Ontbijt van mij\"\t4.00\r\n");
    EXPECT_EQ(Database(), kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n\"Brunch\" 9.76\n");
    EXPECT_EQ(Shown(), std::make_pair(ItemOfCategory(d, 2), 1)) << "the new meal is chosen";

    // The meal inside follows a change: Brunch takes the breakfast's new points.
    ChooseMeal(d, 0);
    Focus(FoodList(d));
    InTheWindow([&](CMealDlg& window) {
        Type(window.m_portions, "\b4");
        Focus(window.m_name);
        Key(Qt::Key_Return);
    });
    Key(Qt::Key_E, Qt::ControlModifier);
    // The breakfast is now 4.00 / 4 = 1.00, so Brunch holds 3.51 + 12.00 + 1.00 = 16.51, and half
    // of it, 8.255, is rounded to 8.26. Saving one meal thus rewrites the food and the recipe of
    // the meal that holds it.
    EXPECT_EQ(Database(), kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 1.00\n\"Brunch\" 8.26\n");
    EXPECT_NE(Recipes().find("\t\"Ontbijt van mij\"\t1.00\r\n"), std::string::npos) << Recipes();
}

// Each refusal keeps the window open at what is to be mended, and writes nothing.
TEST_F(MealsTest, TheWindowRefusesWhatCannotBeAMeal)
{
    // Lunch already holds the breakfast, which is what lets the last case close a circle by
    // putting Lunch into the breakfast.
    WriteFile(kMeals, kRecipe + "[Lunch]\r\nPorties=1\r\n\t\"Ontbijt van mij\"\t4.00\r\n");
    const std::string database = kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n\"Lunch\" 4.00\n";
    CDialog& d = StartWith(database);
    const std::string recipes = Recipes();
    // Each case spoils the breakfast in one way. Its box is the full text of the one message
    // expected, and its field is the control that must have the focus after the refusal.
    const struct {
        const char* name;
        std::function<void(CMealDlg&)> fill; // from the breakfast, opened with Ctrl+E
        std::string box;
        int field;
    } cases[] = {
        {"no name", [](CMealDlg& w) { w.m_name.SetWindowText(""); }, "Geef de maaltijd een naam.", IDC_MEAL_NAME},
        {"a name the database skips", [](CMealDlg& w) { w.m_name.SetWindowText("Ei"); },
         "De naam is te kort: hij moet minstens 3 tekens lang zijn, anders wordt de maaltijd bij het inlezen "
         "overgeslagen.",
         IDC_MEAL_NAME},
        {"a quote", [](CMealDlg& w) { w.m_name.SetWindowText("Tosti \"ham\""); },
         "De naam mag geen dubbel aanhalingsteken (\") bevatten.", IDC_MEAL_NAME},
        {"no portions", [](CMealDlg& w) { w.m_portions.SetWindowText(""); },
         "Porties: typ een heel getal van 1 tot 100.", IDC_MEAL_PORTIONS},
        {"too many portions", [](CMealDlg& w) { w.m_portions.SetWindowText("101"); },
         "Porties: typ een heel getal van 1 tot 100.", IDC_MEAL_PORTIONS},
        {"no ingredients",
         [](CMealDlg& w) {
             Focus(w.m_ingredients);
             // Row 0 both times: once the first row is gone, the second has moved up into its
             // place.
             for (int i = 0; i < 2; ++i) {
                 w.m_ingredients.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                 w.OnRemoveIngredient();
             }
         },
         "De maaltijd heeft nog geen ingredi\xC3\xABnten: voeg er ten minste \xC3\xA9\xC3\xA9n toe.", IDC_MEAL_SEARCH},
        {"more than 1000 points a portion",
         [](CMealDlg& w) {
             w.m_search.SetWindowText("Gebak");
             // 1000 points twice, plus the breakfast's own 4.00, make 2004 for its single portion,
             // well over the limit.
             w.m_points.SetWindowText("1000");
             w.m_amount.SetWindowText("2");
             w.OnAddIngredient();
         },
         "Een portie komt dan op meer dan 1000 punten: verdeel de maaltijd over meer porties.", IDC_MEAL_PORTIONS},
        {"itself, through Lunch",
         [this](CMealDlg& w) {
             Type(w.m_search, "Lunch");
             // Adding Lunch raises no message of its own; the circle is found when Return tries to
             // save, with the focus then put on the ingredients.
             w.OnAddIngredient();
         },
         "\"Ontbijt van mij\" kan niet in zichzelf: \"Lunch\" zit in \"Ontbijt van mij\", en \"Ontbijt van mij\" zit "
         "in \"Lunch\".",
         IDC_MEAL_INGREDIENTS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseMeal(d, 0);
        bool stayed = false;
        InTheWindow([&](CMealDlg& window) {
            c.fill(window);
            Focus(window.m_name);
            Key(Qt::Key_Return);
            // Noted before EndDialog, after which the window counts as ended whatever the refusal
            // did. EndDialog also passes by the question Escape asks about unsaved changes, so the
            // case's own message stays the only box.
            stayed = !window.IsEnded() && HasFocus(*window.GetDlgItem(c.field));
            window.EndDialog(IDCANCEL);
        });
        Focus(FoodList(d));
        Key(Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(Database(), database);
        EXPECT_EQ(Recipes(), recipes);
    }

    // Another meal's name is taken only when the user says so.
    for (const int answer : {IDNO, IDYES}) {
        ChooseMeal(d, 0);
        seams.boxAnswers = {answer};
        bool stayedAtName = false;
        InTheWindow([&](CMealDlg& window) {
            window.m_name.SetWindowText("Lunch");
            window.m_ingredients.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            window.OnRemoveIngredient();
            Focus(window.m_name);
            Key(Qt::Key_Return);
            stayedAtName = !window.IsEnded() && HasFocus(window.m_name);
            if (!window.IsEnded())
                window.EndDialog(IDCANCEL);
        });
        Focus(FoodList(d));
        Key(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(
            seams.TakeBoxTexts(),
            std::vector<std::string>{"Er is al een maaltijd \"Lunch\" in \"Maaltijden\".\n\nVervangen door deze?"});
        EXPECT_EQ(stayedAtName, answer == IDNO);
    }
    // Without the apple 3.00 points are left. The breakfast and the old Lunch have become one
    // meal, in the database as in the recipes.
    EXPECT_EQ(Database(), kCatalogue + "[Maaltijden]\n\"Lunch\" 3.00\n");
    EXPECT_EQ(Recipes(), "[Lunch]\r\nPorties=1\r\n\t\"2 x Bruin brood, 1 snee\"\t3.00\r\n");
}

// What the search part of the window refuses, said beside the buttons with a beep; Escape asks
// only when something was changed.
TEST_F(MealsTest, TheWindowsAddFieldsAndEscape)
{
    StartWith(kCatalogue);
    std::vector<std::string> problems;
    bool closedUnchanged = false;
    InTheWindow([&](CMealDlg& window) {
        // Called after each attempt, so the texts come in the order of the attempts. The fifth is
        // empty: an add that succeeds clears the message of the one before.
        const auto problem = [&] { problems.push_back(TextIn(window, IDC_MEAL_PROBLEM)); };
        Type(window.m_search, "");
        Key(Qt::Key_Return);
        problem();
        Type(window.m_search, "kiwi");
        Key(Qt::Key_Return);
        problem();
        EXPECT_TRUE(HasFocus(window.m_points));
        Type(window.m_points, "veel");
        Key(Qt::Key_Return);
        problem();
        window.m_search.SetWindowText("");
        window.m_points.SetWindowText("");
        Type(window.m_search, "appel");
        // 0,3 is no multiple of 0,25, so it is refused although it lies within the range.
        Type(window.m_amount, "\b0,3");
        Key(Qt::Key_Return);
        problem();
        EXPECT_EQ(window.m_ingredients.GetItemCount(), 0);
        // The refused amount is still in the field, hence three backspaces for its three
        // characters.
        Type(window.m_amount, "\b\b\b0,5");
        Key(Qt::Key_Return);
        EXPECT_EQ(Ingredients(window), std::vector<std::string>{"0,5 | Appel | 0.50"});
        problem();
        // Escape asks now; "Nee" keeps the window.
        Key(Qt::Key_Escape);
        EXPECT_FALSE(window.IsEnded());
        window.EndDialog(IDCANCEL);
    });
    // Set before the window opens, as Escape is pressed inside the key press below. "No" must
    // leave the window open, and the second window, with nothing changed in it, must close without
    // a box.
    seams.boxAnswers = {IDNO};
    Focus(CategoryList(*dlg));
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Typ bij Zoek een voedingsmiddel, of een eigen omschrijving met punten erbij.",
                            "Niets gekozen: er is niets gevonden. Typ de punten of kcal erbij voor een eigen regel.",
                            "Het aantal punten is geen getal. Geef bijvoorbeeld 2.5, 2,5 of 250 kcal op.",
                            "Aantal: van 0,25 tot 20, in stappen van 0,25 (bijvoorbeeld 0,5 of 2).", ""}));
    EXPECT_EQ(seams.beeps.size(), 4u);
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{"De maaltijd is niet bewaard. Toch sluiten?"});
    InTheWindow([&](CMealDlg& window) {
        Key(Qt::Key_Escape);
        closedUnchanged = window.IsEnded() && window.GetResult() == IDCANCEL;
    });
    Focus(CategoryList(*dlg));
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(closedUnchanged);
    EXPECT_FALSE(std::filesystem::exists(dir / kMeals));
}

// The actions that need a meal say so for an ordinary food, and those that need rows for none.
TEST_F(MealsTest, AnOrdinaryFoodIsNoMeal)
{
    // A food of "Maaltijden" without a recipe is an ordinary food.
    CDialog& d = StartWith(kCatalogue + "[Maaltijden]\n\"Lasagne\" 9\n");
    ChooseMeal(d, 0);
    Key(Qt::Key_E, Qt::ControlModifier);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    Key(Qt::Key_Delete);
    EXPECT_TRUE(seams.modalDialogs.empty());
    // One beep for each of the three keys: change, add the rows and delete.
    EXPECT_EQ(seams.beeps.size(), 3u);
    EXPECT_EQ(seams.announced.back(), "Dit is geen maaltijd: kies een maaltijd in \"Maaltijden\"");
    EXPECT_TRUE(DayRows().empty());
    Focus(DayList(d));
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(seams.modalDialogs.empty());
    EXPECT_EQ(seams.announced.back(),
              "Er is geen maaltijd gemaakt: selecteer eerst de regels van de maaltijd (Ctrl+A: alle regels)");
    EXPECT_EQ(Database(), kCatalogue + "[Maaltijden]\n\"Lasagne\" 9\n");
}

TEST_F(MealsTest, DeleteInTheFoodListRemovesTheMealWhenAsked)
{
    // The remark at the top and a Lunch without a Porties line are there to show that removing one
    // recipe leaves the rest of the file byte for byte as it was.
    WriteFile(kMeals, "# mijn recepten\r\n" + kRecipe + "[Lunch]\r\n\t\"Ontbijt van mij\"\t4.00\r\n");
    CDialog& d = StartWith(kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n\"Lunch\" 4.00\n",
                           "[05/11/2002]\r\nTotaal=4.00\r\n\t\"Ontbijt van mij\"\t4.00\r\n");
    const std::string before = Database();
    // The same question is expected in both rounds, so after "no" the meal must still be there to
    // be asked about again.
    for (const int answer : {IDNO, IDYES}) {
        ChooseMeal(d, 0);
        seams.boxAnswers = {answer};
        Key(Qt::Key_Delete);
        EXPECT_EQ(seams.TakeBoxTexts(),
                  std::vector<std::string>{"Maaltijd \"Ontbijt van mij\" verwijderen?\n\nHet voedingsmiddel in "
                                           "\"Maaltijden\" en het recept gaan weg. De dagen waarop je de maaltijd at, "
                                           "houden hun punten.\n\nHij zit ook in \"Lunch\"; daar blijft hij staan met "
                                           "de punten van nu."});
    }
    EXPECT_EQ(Database(), kCatalogue + "[Maaltijden]\n\"Lunch\" 4.00\n");
    // Lunch keeps its row of 4.00 although the breakfast is no longer a meal, so its own food
    // stays at 4.00 too.
    EXPECT_EQ(Recipes(), "# mijn recepten\r\n[Lunch]\r\n\t\"Ontbijt van mij\"\t4.00\r\n");
    EXPECT_EQ(Foods(), std::vector<std::string>{"Lunch"});
    EXPECT_EQ(FoodList(d).GetCurSel(), 0);
    Click(ItemOf(d, IDC_DAY_BACK));
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Ontbijt van mij", "4.00"}})) << "the logged day keeps it";
    (void)before;
}

// The food list's menu offers the meals' actions by mouse, and the day list's its Ctrl+M.
TEST_F(MealsTest, TheListsMenusOfferTheMealsActions)
{
    WriteFile(kMeals, kRecipe);
    CDialog& d = StartWith(kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n", kBreakfast);
    ChooseMeal(d, 0);
    seams.menuChoices = {IDM_MEAL_ROWS};
    Focus(FoodList(d));
    Key(Qt::Key_Menu);
    // The meal's rows are added below the equal ones already there, and are not counted together
    // with them.
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Appel", "1.00"},
                                           {"2 x Bruin brood, 1 snee", "3.00"},
                                           {"Appel", "1.00"},
                                           {"2 x Bruin brood, 1 snee", "3.00"}}));
    std::vector<std::string> shown;
    InTheWindow([&](CMealDlg& window) {
        shown = Ingredients(window);
        window.EndDialog(IDCANCEL);
    });
    seams.menuChoices = {IDM_MEAL_FROM_ROWS};
    Focus(DayList(d));
    // Item -1 means all rows: whatever the add left selected is cleared, so that only row 0 goes
    // into the meal.
    DayList(d).SetItemState(-1, 0, LVIS_SELECTED);
    DayList(d).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Key(Qt::Key_Menu);
    EXPECT_EQ(shown, std::vector<std::string>{"1 | Appel | 1.00"});
}

TEST_F(MealsTest, TheWindowIsHeardByAScreenReader)
{
    StartWith(kCatalogue);
    std::vector<std::pair<std::string, std::string>> heard;
    InTheWindow([&](CMealDlg& window) {
        // The order is that of the names below, as the two are compared by index. The list needs
        // its type spelled out because the controls are of different classes and meet only as CWnd
        // pointers.
        for (CWnd* control :
             std::initializer_list<CWnd*>{&window.m_name, &window.m_portions, &window.m_ingredients, &window.m_search,
                                          &window.m_found, &window.m_amount, &window.m_points}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(WidgetOf(control));
            // A control without an accessible interface gives empty strings, so the test fails on
            // the comparison and does not crash here.
            heard.push_back({a ? a->text(QAccessible::Name).toStdString() : "", a ? std::to_string(a->role()) : ""});
        }
        window.EndDialog(IDCANCEL);
    });
    Focus(CategoryList(*dlg));
    Key(Qt::Key_N, Qt::ControlModifier);
    const std::vector<std::string> names = {
        "Naam", "Porties", "Ingredi\xC3\xABnten", "Zoek", "Gevonden voedingsmiddelen", "Aantal", "Punten"};
    ASSERT_EQ(heard.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(heard[i].first, names[i]);
    EXPECT_EQ(heard[0].second, std::to_string(QAccessible::EditableText));
    EXPECT_EQ(heard[2].second, std::to_string(QAccessible::Tree));
    EXPECT_EQ(heard[4].second, std::to_string(QAccessible::List));
}

// At start: a recipe without its food is named once (and kept), and a recipe file that cannot be
// read is named and never written.
TEST_F(MealsTest, TheRecipeFileAtStart)
{
    // Soep has its food in the database and the breakfast has not, so only the breakfast may be
    // named.
    WriteFile(kMeals, kRecipe + "[Soep]\r\n\t\"Ui\"\t1.00\r\n");
    StartWith(kCatalogue + "[Maaltijden]\n\"Soep\" 1\n");
    EXPECT_EQ(
        seams.TakeBoxTexts(),
        std::vector<std::string>{"In minvaro-maaltijden.txt staat een recept zonder voedingsmiddel in "
                                 "\"Maaltijden\": \"Ontbijt van mij\".\n\nHet recept blijft bewaard zoals het is. "
                                 "Zet het voedingsmiddel terug in \"Maaltijden\" (bewaar de maaltijd opnieuw "
                                 "onder die naam), of haal het recept uit minvaro-maaltijden.txt."});
    EXPECT_EQ(Recipes(), kRecipe + "[Soep]\r\n\t\"Ui\"\t1.00\r\n");
    dlg->DestroyWindow();

    std::filesystem::remove(dir / kMeals);
    // A folder in the file's place cannot be read as a file whatever rights the test runs with,
    // which taking away read permission would not ensure.
    std::filesystem::create_directory(dir / kMeals);
    CDialog& d = StartWith(kCatalogue, kBreakfast);
    const std::vector<std::string> told = seams.TakeBoxTexts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("kunnen niet worden gelezen: op die plaats staat een map, geen bestand"), std::string::npos)
        << told[0];
    InTheWindow([&](CMealDlg& window) {
        window.m_name.SetWindowText("Ontbijt van mij");
        Key(Qt::Key_Return);
        EXPECT_FALSE(window.IsEnded()) << "the window stays, to try again";
        window.EndDialog(IDCANCEL);
    });
    Focus(DayList(d));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_M, Qt::ControlModifier);
    const std::vector<std::string> refused = seams.TakeBoxTexts();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].find("De maaltijd is niet bewaard: minvaro-maaltijden.txt kan niet worden gelezen"), 0u)
        << refused[0];
    // When the recipe cannot be kept, the food is not written either, so no meal ends up in the
    // database without its recipe.
    EXPECT_EQ(Database(), kCatalogue);
    EXPECT_TRUE(std::filesystem::is_directory(dir / kMeals));
}

// Another program changes the recipe file while the window is open: the meal's tip and its rows
// follow.
TEST_F(MealsTest, TheRecipeFileIsFollowed)
{
    WriteFile(kMeals, kRecipe);
    CDialog& d = StartWith(kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n");
    ChooseMeal(d, 0);
    // Four portions of 4.00 would make a food of 1.00, but the database still says 4.00. The tip
    // below therefore shows where each part comes from: the points from the database, the portions
    // and ingredients from the recipe.
    WriteFile(kMeals, "[Ontbijt van mij]\r\nPorties=4\r\n\t\"Appel\"\t4.00\r\n");
    // Sent by hand, so the checks below need not wait for the file watch to notice the change.
    dlg->SendMessage(WM_FOLLOW_FILES, kFollowMeals);
    EXPECT_EQ(FoodTipOf(d, 0), "4.00 punten\n100.00 kCal\nMaaltijd: 4 porties, 1 ingredi\xC3\xABnt");
    EXPECT_EQ(FoodList(d).GetCurSel(), 0);
    Focus(FoodList(d));
    Key(Qt::Key_Return, Qt::ShiftModifier);
    // One portion of four: a quarter of the apple and of its 4.00 points.
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"0,25 x Appel", "1.00"}}));
}

// A sync tool's copy of the recipe file: meals only in it come over; one in both with other
// ingredients keeps yours and is named.
TEST_F(MealsTest, AConflictCopyOfTheRecipesIsMerged)
{
    const std::string copy = "minvaro-maaltijden.sync-conflict-20020512-101500-ABCDEFG.txt";
    WriteFile(kMeals, kRecipe);
    // The breakfast differs from the one in the recipe file and Soep is only in the copy, so one
    // merge goes through both outcomes.
    WriteFile(copy, "[Ontbijt van mij]\r\nPorties=1\r\n\t\"Peer\"\t1.17\r\n[Soep]\r\nPorties=2\r\n\t\"Ui\"\t1.00\r\n");
    // A link of a copy's name is passed over without a word.
    std::filesystem::create_symlink(dir / "minvaro.log", dir / "minvaro-maaltijden (conflicted copy 2002-05-12 "
                                                               "101500).txt");
    // The first answer agrees to the merge and the second closes its report. Exactly two boxes are
    // expected, so one about the link would fail the test.
    seams.boxAnswers = {IDYES, IDOK};
    StartWith(kCatalogue + "[Maaltijden]\n\"Ontbijt van mij\" 4.00\n\"Soep\" 0.5\n");
    const std::vector<std::string> texts = seams.TakeBoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Er is een tweede versie van je maaltijden gevonden (" + copy + ").\nSamenvoegen?");
    EXPECT_EQ(texts[1], "Samengevoegd uit " + copy +
                            ":\n\nmaaltijd Soep toegevoegd\nmaaltijd Ontbijt van mij: de kopie heeft andere "
                            "ingredi\xC3\xABnten of porties, jouw recept is gehouden\n\nDe tweede versie heet nu " +
                            copy + ".samengevoegd.");
    // The user's own breakfast is untouched, and Soep follows it just as it stood in the copy.
    EXPECT_EQ(Recipes(), kRecipe + "[Soep]\r\nPorties=2\r\n\t\"Ui\"\t1.00\r\n");
}

} // namespace
