// Meals and recipes: a meal is a food of "Maaltijden" (catalogue/MealFood.h) whose recipe is kept
// in the recipe file (daylog/MealFile.h). It is made from the day's rows ("Als maaltijd
// bewaren...", Ctrl+M) or from scratch ("Nieuwe maaltijd..."), logged as any food, or as its
// ingredients for one portion ("Als losse regels toevoegen", Shift+Enter), changed and removed
// from the food list's menu. A save writes both files in one change under the data folder's lock;
// the days already logged keep the points they were logged with.
#include "DietDlg.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/MealFood.h"
#include "daylog/AtomicFile.h"
#include "planner/Messages.h"
#include "toolkit/Desktop.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>

namespace {

// Names can come from the data files in their own encoding, while the message texts in this file
// spell their accents as UTF-8 bytes (ë is C3 AB). AfxToUtf8 brings the name to the same encoding
// before the two are joined.
CString Quoted(const CString& name)
{
    return "\"" + CString(AfxToUtf8(name.View())) + "\"";
}

// "A", "A en B", "A, B en C"; past ten names, how many more.
CString Names(const std::vector<CString>& names)
{
    constexpr std::size_t kMostNamed = 10;
    const std::size_t named = std::min(names.size(), kMostNamed);
    CString text;
    // The " en " goes before the very last name only, so a list that is cut off gets commas alone
    // and leaves the "en" to the tail. Twelve names give ten with commas between them, then " en
    // nog 2".
    for (std::size_t i = 0; i < named; ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " en " : ", ") + Quoted(names[i]);
    if (names.size() > named)
        text += " en nog " + CString(std::to_string(names.size() - named));
    return text;
}

// Points are counted here in whole hundredths, so 250 is shown as "2.50".
CString PointsText(long hundredths)
{
    CString text;
    text.Format("%.2f", static_cast<double>(hundredths) / 100);
    return text;
}

// Gives a text only for errors the user can mend by typing another name, and an empty string for
// the others, None included. IsNameError is built on that empty string: a case added here also
// sends its error back to the name field in SaveMeal.
const char* NameErrorText(OwnFoodError error)
{
    switch (error) {
    case OwnFoodError::EmptyDescription:
        return "Geef de maaltijd een naam.";
    case OwnFoodError::ShortDescription:
        return "De naam is te kort: hij moet minstens 3 tekens lang zijn, anders wordt de maaltijd bij het inlezen "
               "overgeslagen.";
    case OwnFoodError::LongDescription:
        return "De naam is te lang: hij mag ten hoogste 1000 bytes in het bestand beslaan.";
    case OwnFoodError::QuoteInDescription:
        return "De naam mag geen dubbel aanhalingsteken (\") bevatten.";
    case OwnFoodError::ControlInDescription:
        return "De naam mag geen tabs, regeleinden of andere stuurtekens bevatten.";
    case OwnFoodError::NotRepresentable:
        return "De naam bevat tekens die het bestand met voedingsmiddelen niet kan bewaren: het is in Windows-1252 "
               "opgeslagen.";
    default:
        return "";
    }
}

// True for the errors that have a text above. CategoryFull, for one, has none, so SaveMeal handles
// it with its own message and outcome.
bool IsNameError(OwnFoodError error)
{
    return *NameErrorText(error) != '\0';
}

// What kept a meal's change from being written, as a message.
CString NotWrittenText(const char* what, const CFileResult& result, bool catalogueChanged)
{
    // The message names the file the result points at, recipe file or food database, without its
    // folder.
    const std::string file = FileBaseNameOf(result.file.Str());
    CString text = what;
    switch (result.problem) {
    case FileProblem::Busy:
        text += ": een ander exemplaar van Minvaro is je gegevens aan het opslaan. Probeer het zo nog eens.";
        break;
    case FileProblem::NotLocked:
        text += ": de map met je gegevens kan niet worden vergrendeld.";
        break;
    case FileProblem::NotRead:
        text += CString(": ") + file +
                " kan niet worden gelezen: " + FileReasonText(result.error, FileAccess::Reading) +
                ". Het wordt niet overschreven.";
        break;
    default:
        text += CString(": ") + file +
                " kan niet worden geschreven: " + FileReasonText(result.error, FileAccess::Writing) + ".";
        break;
    }
    // The save covers two files, and here the first was changed while the second failed and the
    // change could not be undone. The user has to hear it, as the lists no longer match the
    // recipes.
    if (catalogueChanged)
        text += " Het bestand met voedingsmiddelen is wel gewijzigd en kon niet worden teruggezet.";
    return text;
}

} // namespace

void CDietDlg::ReadMeals()
{
    CMealFile file;
    const CFileResult read = MealReadFile(m_mealsPath, file);
    // A failed read may carry no error number. EIO then takes its place, so that a zero in
    // m_mealsError means that the last read succeeded, which is what TellMeals tests.
    m_mealsError = read.Failed() ? (read.error != 0 ? read.error : EIO) : 0;
    // Unreadable now: the recipes last read stay, and a save tells what is wrong.
    if (!read.Failed())
        m_meals = std::move(file);
}

// Tells of an unreadable recipe file, or else of recipes whose food is gone from "Maaltijden". It
// judges what ReadMeals and the loaded food table left in memory, so both must have been read
// before it.
void CDietDlg::TellMeals()
{
    if (m_mealsPath.IsEmpty())
        return;
    const std::string name = FileBaseNameOf(m_mealsPath.Str());
    if (m_mealsError != 0) {
        AfxMessageBox(CString("De maaltijden in " + m_mealsPath.Str() +
                              " kunnen niet worden gelezen: " + FileReasonText(m_mealsError, FileAccess::Reading) +
                              ".\n\nHet bestand wordt niet overschreven: tot dat is opgelost, kunnen maaltijden niet "
                              "worden bewaard."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Without a food database every recipe would seem to have lost its food.
    if (m_foodTable.CategoryCount() == 0)
        return;
    // Negative when there is no category "Maaltijden". The inner loop below then never runs, and
    // each recipe counts as one without a food.
    const int category = MealFoodCategory(m_foodTable);
    std::vector<CString> alone;
    for (const CMeal& meal : m_meals.Meals()) {
        bool found = false;
        for (int i = 0; category >= 0 && i < m_foodTable.FoodCount(category) && !found; ++i)
            found = MealSameName(m_foodTable.Food(category, i).View(), meal.name.View());
        if (!found)
            alone.push_back(meal.name);
    }
    if (alone.empty())
        return;
    AfxMessageBox("In " + CString(name) + (alone.size() == 1 ? " staat een recept" : " staan recepten") +
                      " zonder voedingsmiddel in \"Maaltijden\": " + Names(alone) +
                      ".\n\nHet recept blijft bewaard zoals het is. Zet het voedingsmiddel terug in "
                      "\"Maaltijden\" (bewaar de maaltijd opnieuw onder die naam), of haal het recept uit " +
                      CString(name) + ".",
                  MB_OK | MB_ICONINFORMATION);
}

// Reads the recipes again and touches the food list only when their text differs. After a failed
// read m_meals is still the old one, so the texts are equal and the list is left alone;
// m_mealsError is brought up to date either way.
void CDietDlg::FollowMeals()
{
    const CMealFile before = m_meals;
    ReadMeals();
    if (m_meals.Text() == before.Text())
        return;
    // A meal's tip tells its recipe.
    const int row = m_foodList.GetCurSel();
    // The chosen row is put back by its number. That holds because only the recipes were read
    // again: the food table, and with it the order of the foods, is the same as before.
    OnSelectCategory();
    m_foodList.SetCurSel(row);
}

// Finds the recipe by the food's name, and only for a food in "Maaltijden": a food of the same
// name in another category is no meal. The result is null for no food or no recipe. Do not keep
// the pointer across ReadMeals, which replaces m_meals.
const CMeal* CDietDlg::MealOfFood(int food) const
{
    if (food < 0 || m_meals.Meals().empty() || CFoodTable::CategoryOfIndex(food) != MealFoodCategory(m_foodTable))
        return nullptr;
    return m_meals.Find(m_foodTable.FoodAt(food).View());
}

// Fills in the ingredients only, each with the points it was logged with; the name and the
// portions stay as CMeal sets them.
CMeal CDietDlg::MealOfSelectedRows() const
{
    CMeal meal;
    for (const int row : SelectedRows())
        meal.ingredients.push_back({m_shownDay.Row(row).description, m_shownDay.Row(row).points});
    return meal;
}

// Returns a copy, not the pointer of MealOfFood. The name can then be changed to the food list's
// spelling, and a caller can go on using the meal after the recipes are read again, as
// OnRemoveMeal does for its last announcement.
std::optional<CMeal> CDietDlg::ChosenMeal() const
{
    if (const CMeal* meal = MealOfFood(FoodOfRow(m_foodList.GetCurSel()))) {
        CMeal chosen = *meal;
        // The name as the food list shows it.
        chosen.name = CString(m_foodTable.FoodAt(FoodOfRow(m_foodList.GetCurSel())).View());
        return chosen;
    }
    return std::nullopt;
}

// Each food found is given as a CLogRow, the form a meal's ingredients have, so that it can be
// taken into a recipe as it is.
std::vector<CLogRow> CDietDlg::FindFoods(const CString& text)
{
    std::vector<CLogRow> found;
    for (const int food : CFoodMatch::Find(m_foodTable, text.View(), m_eatenCounts, 50).foods)
        found.push_back({CString(m_foodTable.FoodAt(food).View()), m_foodTable.Points(food)});
    return found;
}

void CDietDlg::ShowMeal(const CString& name)
{
    const int category = MealFoodCategory(m_foodTable);
    if (category < 0)
        return;
    // Choosing an item from code sends no selection notice, so OnSelectCategory is called by hand.
    // It must come before the search, because the row chosen below is a row of the "Maaltijden"
    // list.
    m_categoryList.SetCurSel(ItemOfCategory(category));
    OnSelectCategory();
    for (int i = 0; i < m_foodTable.FoodCount(category); ++i)
        if (MealSameName(m_foodTable.Food(category, i).View(), name.View()))
            m_foodList.SetCurSel(i);
}

// Saves a new meal (replacing is empty) or a changed one (replacing is its name until now). The
// checks that need no file come first, then the question about a name in use, then the change
// under the lock, which repeats the cycle check on what is on disk. The outcome tells the meal
// window whether to end and, if not, which field to return to.
MealOutcome CDietDlg::SaveMeal(const CMeal& typed, const CString& replacing)
{
    // Shows the reason and hands the outcome back, so that each check can refuse in a single
    // return.
    const auto refuse = [](const CString& text, MealOutcome outcome) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return outcome;
    };
    if (m_mealsPath.IsEmpty())
        return MealOutcome::Failed;
    CMeal meal = typed;
    // Everything below works with the trimmed name: "  Soep " is checked, compared and stored as
    // "Soep".
    meal.name = CString(AfxTrim(AfxToUtf8(typed.name.View())));
    std::string checked;
    long ignored = 0;
    // Only the name is on trial here. The "0" stands in for points, which are worked out from the
    // ingredients, and an error that is not about the name is passed over; the two output values
    // are not used.
    if (const OwnFoodError error = OwnFoodCheck(meal.name.View(), "0", true, checked, ignored); IsNameError(error))
        return refuse(NameErrorText(error), MealOutcome::FixName);
    // The text spells the range out in digits, so a change of the two constants needs a change of
    // the text as well.
    if (meal.portions < kMealMinPortions || meal.portions > kMealMaxPortions)
        return refuse("Porties: typ een heel getal van 1 tot 100.", MealOutcome::FixPortions);
    if (meal.ingredients.empty())
        return refuse("De maaltijd heeft nog geen ingredi\xC3\xABnten: voeg er ten minste \xC3\xA9\xC3\xA9n toe.",
                      MealOutcome::FixIngredients);
    // Comes after the checks on portions and ingredients, since the points of one portion depend
    // on both. It sends the user to the portions, as more of them lower the points of each.
    if (MealPortionHundredths(meal) > kMaxFoodHundredths)
        return refuse(CString("Een portie komt dan op meer dan ") + std::to_string(kDietMaxPortionPoints).c_str() +
                          " punten: verdeel de maaltijd over meer porties.",
                      MealOutcome::FixPortions);
    // Each meal in the chain holds the next one. For the chain A, B, A the text reads: "A" kan
    // niet in zichzelf: "B" zit in "A", en "A" zit in "B".
    const auto cycleText = [&](const std::vector<CString>& chain) {
        CString text = Quoted(meal.name) + " kan niet in zichzelf: ";
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            text += (i == 0 ? "" : ", en ") + Quoted(chain[i + 1]) + " zit in " + Quoted(chain[i]);
        return text + ".";
    };
    // Checked first against the recipes in memory, so that the usual mistake is told before the
    // user is asked to replace anything and before the lock is taken.
    if (const std::vector<CString> chain = MealCycle(m_meals.Meals(), meal); !chain.empty())
        return refuse(cycleText(chain), MealOutcome::FixIngredients);

    // Another meal (or a food of "Maaltijden") of that name is replaced only when the user says so.
    const bool renamed = replacing.IsEmpty() || !MealSameName(replacing.View(), meal.name.View());
    // Also true for a new meal. When MealSameName sees the old and the new name as one, the meal
    // merely overwrites itself: nothing is asked, and its food is not removed further on.
    if (renamed) {
        // The recipes and the foods are both searched, since a recipe can stand without its food
        // and a food of "Maaltijden" without a recipe.
        bool taken = m_meals.Find(meal.name.View()) != nullptr;
        const int category = MealFoodCategory(m_foodTable);
        for (int i = 0; category >= 0 && i < m_foodTable.FoodCount(category) && !taken; ++i)
            taken = MealSameName(m_foodTable.Food(category, i).View(), meal.name.View());
        // "No" is the default button, so a stray Enter replaces nothing. The answer leads back to
        // the name, where another can be typed.
        if (taken &&
            AfxMessageBox("Er is al een maaltijd " + Quoted(meal.name) + " in \"Maaltijden\".\n\nVervangen door deze?",
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return MealOutcome::FixName;
    }

    // Under the lock both files are read again; no message is shown while it is held.
    OwnFoodError foodError = OwnFoodError::None;
    // The callback below cannot show a message, so it leaves its reason in foodError, noRoom or
    // cycle and returns nothing. The reasons are told after the call, once the lock is gone.
    bool noRoom = false;
    std::vector<CString> cycle;
    bool catalogueChanged = false;
    const CFileResult result = MealChangeUnderLock(
        m_mealsPath, m_cataloguePath, m_logPath, kCatalogueMaxFileBytes,
        [&](const CMealFiles& old) -> std::optional<CMealFiles> {
            CMealFile recipes(old.meals);
            // Another program may have changed the recipes since the check above, so the one that
            // counts is made on the text just read.
            cycle = MealCycle(recipes.Meals(), meal);
            if (!cycle.empty())
                return std::nullopt;
            // The new food is put in first and the old one taken out of the result, and only if
            // the first step succeeded. Both steps work on bytes in memory, so a failure in either
            // leaves the file untouched.
            CMealFood food = MealFoodSet(old.catalogue, meal.name.View(), MealPortionHundredths(meal));
            if (food.error == OwnFoodError::None && !food.noRoomForCategory && !replacing.IsEmpty() && renamed)
                food = MealFoodRemove(food.bytes, replacing.View());
            // Given the old name too, so that a renamed meal does not leave its earlier recipe
            // behind.
            recipes.Set(meal, replacing.View());
            foodError = food.error;
            noRoom = food.noRoomForCategory;
            if (foodError != OwnFoodError::None || noRoom)
                return std::nullopt;
            // The meals that hold this one follow its new points, where their food is there (a
            // name a person wrote that no food can have is passed by).
            for (const CString& holder : recipes.FollowMeal(meal.name.View())) {
                // Each step starts from the bytes the one before it left, so all new points gather
                // in one text. The search for the holder cannot come back empty, as its name was
                // just given by the same recipes.
                const CMealFood followed =
                    MealFoodSet(food.bytes, holder.View(), MealPortionHundredths(*recipes.Find(holder.View())), false);
                if (followed.error == OwnFoodError::None)
                    food.bytes = followed.bytes;
            }
            // Both texts go back together, for MealChangeUnderLock to write as one change.
            return CMealFiles{recipes.Text(), std::move(food.bytes)};
        },
        &catalogueChanged);
    // A failure to lock, read or write is told first. The window stays open with what was typed,
    // so the user can try again.
    if (result.Failed()) {
        AfxMessageBox(NotWrittenText("De maaltijd is niet bewaard", result, catalogueChanged),
                      MB_OK | MB_ICONEXCLAMATION);
        // The food database on disk is no longer the one in memory, even though the save failed.
        if (catalogueChanged)
            ReloadCatalogueKeepingChoice();
        return MealOutcome::Retry;
    }
    // The callback leaves at a cycle before it sets the other two reasons, so this one is tested
    // first.
    if (!cycle.empty())
        return refuse(cycleText(cycle), MealOutcome::FixIngredients);
    if (IsNameError(foodError))
        return refuse(NameErrorText(foodError), MealOutcome::FixName);
    // From here on no other name or number of portions would help, so the outcome is Failed and
    // the window ends.
    if (noRoom)
        return refuse("De maaltijd is niet bewaard: er is geen categorie \"Maaltijden\", en het bestand met "
                      "voedingsmiddelen heeft al de 100 categorie\xC3\xABn die Minvaro leest.",
                      MealOutcome::Failed);
    if (foodError == OwnFoodError::CategoryFull)
        return refuse(
            "De maaltijd is niet bewaard: \"Maaltijden\" heeft al de 1000 voedingsmiddelen die Minvaro van een "
            "categorie leest.",
            MealOutcome::Failed);
    if (foodError != OwnFoodError::None)
        return refuse("De maaltijd is niet bewaard: hij kan niet veilig in \"Maaltijden\" worden gezet, want een regel "
                      "van het bestand met voedingsmiddelen is te lang om in zijn geheel te worden ingelezen.",
                      MealOutcome::Failed);
    // Both files are loaded anew instead of patching the copies in memory: they may also hold
    // changes another program made before the lock was taken.
    ReloadCatalogueKeepingChoice();
    ReadMeals();
    AfxAnnounce("Maaltijd bewaard: " + meal.name + ", " + PointsText(MealPortionHundredths(meal)) +
                " punten per portie");
    return MealOutcome::Saved;
}

// Checks that there are rows to make a meal of, then sends the command of ID_MEAL_FROM_ROWS as a
// button click would. SendMessage returns only when that command has been handled.
void CDietDlg::OnSaveRowsAsMeal()
{
    if (SelectedRows().empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce("Er is geen maaltijd gemaakt: selecteer eerst de regels van de maaltijd (Ctrl+A: alle regels)");
        return;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_MEAL_FROM_ROWS, BN_CLICKED), 0);
}

// Starts from nothing, so there is no selection to check first.
void CDietDlg::OnNewMeal()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_MEAL_NEW, BN_CLICKED), 0);
}

namespace {

// Shared by the three commands that need a chosen meal: change, add as loose rows, and remove.
constexpr const char* kNoMealText = "Dit is geen maaltijd: kies een maaltijd in \"Maaltijden\"";

} // namespace

void CDietDlg::OnEditMeal()
{
    // Tested before the command is sent, so that a food without a recipe gives a sound and an
    // announcement instead of a window.
    if (!ChosenMeal()) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce(kNoMealText);
        return;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_MEAL_EDIT, BN_CLICKED), 0);
}

void CDietDlg::OnAddMealRows()
{
    const std::optional<CMeal> meal = ChosenMeal();
    if (!meal) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce(kNoMealText);
        return;
    }
    // A recipe read from the file can have a number of portions below the minimum. One portion's
    // share cannot be worked out from that, so this stops before MealLooseRows.
    if (meal->portions < kMealMinPortions) {
        AfxMessageBox("De porties van " + Quoted(meal->name) + " in " + CString(FileBaseNameOf(m_mealsPath.Str())) +
                          " zijn geen heel getal van 1 tot 100, dus de ingredi\xC3\xABnten van een portie zijn niet "
                          "bekend.\n\nVerbeter de porties met \"Maaltijd wijzigen...\" (Ctrl+E).",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::vector<CLogRow> rows = MealLooseRows(*meal);
    if (rows.empty()) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce("Er is niets toegevoegd: " + meal->name + " heeft geen ingredi\xC3\xABnten");
        return;
    }
    CString added;
    // The word follows the number: "1 regel van", but "3 regels van".
    added.Format(rows.size() == 1 ? "Toegevoegd: %zu regel van " : "Toegevoegd: %zu regels van ", rows.size());
    AfxAnnounce(added + meal->name);
    AppendRows(rows);
}

// Removes the food and the recipe in one change after asking. Meals that hold this one are named
// in the question but not altered.
void CDietDlg::OnRemoveMeal()
{
    const std::optional<CMeal> meal = ChosenMeal();
    if (!meal) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce(kNoMealText);
        return;
    }
    // Only meals that list this one directly are found; a meal that holds one of those is not
    // named. MealIngredientFood first brings an ingredient's text back to the name of its food.
    std::vector<CString> holders;
    for (const CMeal& other : m_meals.Meals())
        if (std::any_of(other.ingredients.begin(), other.ingredients.end(), [&](const CLogRow& row) {
                return MealSameName(MealIngredientFood(row.description).View(), meal->name.View());
            }))
            holders.push_back(other.name);
    CString question = "Maaltijd " + Quoted(meal->name) +
                       " verwijderen?\n\nHet voedingsmiddel in \"Maaltijden\" en het recept gaan weg. De dagen "
                       "waarop je de maaltijd at, houden hun punten.";
    if (!holders.empty())
        question += "\n\nHij zit ook in " + Names(holders) + "; daar blijft hij staan met de punten van nu.";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    OwnFoodError foodError = OwnFoodError::None;
    bool catalogueChanged = false;
    const CFileResult result = MealChangeUnderLock(
        m_mealsPath, m_cataloguePath, m_logPath, kCatalogueMaxFileBytes,
        [&](const CMealFiles& old) -> std::optional<CMealFiles> {
            // The food goes first. If that is refused, the callback returns nothing and the recipe
            // stays too, so the two do not part.
            CMealFood food = MealFoodRemove(old.catalogue, meal->name.View());
            foodError = food.error;
            if (foodError != OwnFoodError::None)
                return std::nullopt;
            CMealFile recipes(old.meals);
            // Unlike a save, no FollowMeal comes after this: the meals that hold it keep their
            // points, as the question promised.
            recipes.Remove(meal->name.View());
            return CMealFiles{recipes.Text(), std::move(food.bytes)};
        },
        &catalogueChanged);
    if (result.Failed()) {
        AfxMessageBox(NotWrittenText("De maaltijd is niet verwijderd", result, catalogueChanged),
                      MB_OK | MB_ICONEXCLAMATION);
        // As in SaveMeal, the list is loaded again when the database was changed although the
        // removal failed.
        if (catalogueChanged)
            ReloadCatalogueKeepingChoice();
        return;
    }
    if (foodError != OwnFoodError::None) {
        AfxMessageBox("De maaltijd is niet verwijderd: een regel van het bestand met voedingsmiddelen is te lang om "
                      "in zijn geheel te worden ingelezen.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Taken before the reload, while it is still the row of the removed meal. With five foods and
    // the last one removed, row 4 becomes min(4, 3) = 3; with none left it becomes -1, which is no
    // selection.
    const int row = m_foodList.GetCurSel();
    ReloadCatalogueKeepingChoice();
    ReadMeals();
    // The food after it takes its place, as a removed row's does in the day list.
    m_foodList.SetCurSel(std::min(row, m_foodList.GetCount() - 1));
    AfxAnnounce("Verwijderd: " + meal->name);
}
