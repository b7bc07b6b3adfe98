// The main window's table of actions, and how a key or a menu item finds its row.
#include "planner/Actions.h"

#include "planner/DietDlg.h"
#include "toolkit/Desktop.h"

namespace {

// Short names for the modifier states, so that a key in the table below fits on its row.
constexpr ActionMod No = ActionMod::No;
constexpr ActionMod Yes = ActionMod::Yes;
constexpr ActionMod Any = ActionMod::Any;

// Modifiers left out must be up: Key(VK_F1) does not fit Shift+F1, and Key('N', Yes) fits Ctrl+N
// but not Ctrl+Shift+N. A row that should tolerate a modifier has to say Any.
constexpr CActionKey Key(UINT vk, ActionMod ctrl = No, ActionMod shift = No, ActionMod alt = No)
{
    return {vk, ctrl, shift, alt};
}

// Whether one modifier's actual state meets what the key asks of it.
bool Fits(ActionMod mod, bool down)
{
    // Past Any only Yes and No are left, so the comparison covers both: Yes fits when down is
    // true, No when it is false.
    return mod == ActionMod::Any || (mod == ActionMod::Yes) == down;
}

} // namespace

// Built on the first call and kept, so the reference stays valid for later callers. Row order
// matters twice: menus show their rows in it, and a key runs the first row that fits. Rows sharing
// a key must therefore differ in where it works or in modifiers, or reach the same handler, as the
// two Ctrl+N rows do.
const std::vector<CAction>& DietActions()
{
    using D = CDietDlg;
    using M = ActionMenu;
    using W = ActionKeys;
    // One action a row or two, as the table reads best (the formatter would give each field a line).
    // clang-format off
    static const std::vector<CAction> actions = {
        // The window's menu, after the desktop's own items.
        {IDM_OVERVIEW, M::Window, "&Overzicht...", 0, "Ctrl+O", W::Anywhere, {Key('O', Yes, Any, Any)},
         &D::OnOverview, true},
        {IDM_WEIGHT, M::Window, "&Gewicht...", 0, "Ctrl+G", W::Anywhere, {Key('G', Yes, Any, Any)}, &D::OnWeight,
         false},
        {IDM_BUDGET, M::Window, "&Budget...", 0, "Ctrl+B", W::Anywhere, {Key('B', Yes, Any, Any)}, &D::OnBudget,
         false},
        {IDM_REPORT, M::Window, "&Rapport afdrukken...", 0, "Ctrl+P", W::Anywhere, {Key('P', Yes, Any, Any)},
         &D::OnReport, false},
        {IDM_NEW_FOOD, M::Window, "N&ieuw voedingsmiddel...", 0, "Insert", W::FoodList, {Key(VK_INSERT)},
         &D::OnOwnFood, false},
        {IDM_NEW_MEAL, M::Window, "Nieuwe &maaltijd...", 0, "Ctrl+N", W::Anywhere, {Key('N', Yes)}, &D::OnNewMeal,
         false},
        {IDM_HELP, M::Window, "&Help", 0, "F1", W::Anywhere, {Key(VK_F1)}, &D::OnHelp, false},
        {IDM_ABOUTBOX, M::Window, nullptr, IDS_ABOUTBOX, "", W::Anywhere, {}, &D::OnAbout, true},
        // The food list's menu.
        {IDM_ADD, M::FoodList, "Toevoegen", 0, "Enter", W::FoodList, {Key(VK_RETURN)}, &D::OnAdd, false},
        {IDM_OWN_FOOD, M::FoodList, "Nieuw voedingsmiddel...", 0, "Insert", W::FoodList, {Key(VK_INSERT)},
         &D::OnOwnFood, false},
        // Meals: a meal is a food of "Maaltijden"; these act on the one chosen (Shift+Enter adds
        // its ingredients instead of the meal).
        {IDM_MEAL_ROWS, M::FoodList, "Als losse regels toevoegen", 0, "Shift+Enter", W::FoodList,
         {Key(VK_RETURN, No, Yes)}, &D::OnAddMealRows, true},
        {IDM_MEAL_NEW, M::FoodList, "Nieuwe maaltijd...", 0, "Ctrl+N", W::Anywhere, {Key('N', Yes)}, &D::OnNewMeal,
         false},
        {IDM_MEAL_EDIT, M::FoodList, "Maaltijd wijzigen...", 0, "Ctrl+E", W::FoodList, {Key('E', Yes)},
         &D::OnEditMeal, false},
        {IDM_MEAL_REMOVE, M::FoodList, "Maaltijd verwijderen", 0, "Delete", W::FoodList, {Key(VK_DELETE)},
         &D::OnRemoveMeal, false},
        // The day list's menu. An amount also from the food list, for the row just added there
        // (it is the one selected).
        {IDM_PORTION_MORE, M::DayList, "Portie erbij", 0, "+", W::DayOrFoodList,
         {Key(VK_ADD, No, Any), Key(VK_OEM_PLUS, No, Any)}, &D::OnPortionMore, false},
        {IDM_PORTION_LESS, M::DayList, "Portie eraf", 0, "-", W::DayOrFoodList,
         {Key(VK_SUBTRACT, No, Any), Key(VK_OEM_MINUS, No, Any)}, &D::OnPortionLess, false},
        {IDM_PORTION_AMOUNT, M::DayList, "Aantal...", 0, "F2", W::DayOrFoodList, {Key(VK_F2)}, &D::OnPortionAmount,
         false},
        {IDM_QUICK_ENTRY, M::DayList, "Alleen op deze dag...", 0, "Insert", W::DayList, {Key(VK_INSERT)},
         &D::OnQuickEntry, true},
        {IDM_REMOVE, M::DayList, "Verwijderen", 0, "Delete", W::DayList, {Key(VK_DELETE)}, &D::OnRemove, false},
        {IDM_SELECT_ALL, M::DayList, "Alles selecteren", 0, "Ctrl+A", W::DayList, {Key('A', Yes)},
         &D::OnSelectAllRows, true},
        {IDM_COPY, M::DayList, "Kopi\xC3\xABren", 0, "Ctrl+C", W::DayList, {Key('C', Yes)}, &D::OnCopyRows, false},
        {IDM_PASTE, M::DayList, "Plakken", 0, "Ctrl+V", W::DayList, {Key('V', Yes)}, &D::OnPasteRows, false},
        {IDM_MEAL_FROM_ROWS, M::DayList, "Als maaltijd bewaren...", 0, "Ctrl+M", W::DayList, {Key('M', Yes)},
         &D::OnSaveRowsAsMeal, false},
        {IDM_UNDO, M::DayList, "Ongedaan maken", 0, "Ctrl+Z", W::OutsideText, {Key('Z', Yes, No, Any)}, &D::OnUndo,
         true},
        {IDM_REDO, M::DayList, "Opnieuw", 0, "Ctrl+Y", W::OutsideText,
         {Key('Y', Yes, Any, Any), Key('Z', Yes, Yes, Any)}, &D::OnRedo, false},
    };
    // clang-format on
    return actions;
}

// "&Help" with "F1" gives "&Help\tF1"; a row with an empty key text gets no tab. If the string
// table yields nothing, the result is empty or starts with the tab, which AppendActions tests for.
std::string ActionMenuText(const CAction& action)
{
    CString text;
    if (action.text)
        text = action.text;
    else
        AfxLoadString(action.textId, text);
    if (action.keyText && *action.keyText)
        text += CString("\t") + action.keyText;
    return text.Str();
}

// Adds the rows of one menu to whatever the given menu already holds, in table order.
void CDietDlg::AppendActions(CMenu& menu, ActionMenu which) const
{
    // Stays true until an item is really added; rows of other menus and rows without text do not
    // count.
    bool first = true;
    for (const CAction& action : DietActions()) {
        if (action.menu != which)
            continue;
        const std::string text = ActionMenuText(action);
        if (text.empty() || text.front() == '\t')
            continue; // a text the resources do not have: no item
        // A list's menu must not open with a separator, but the window's menu already has the
        // desktop's items above, so there even the first row may have one. Coming after the text
        // check, a row left out leaves no separator behind.
        if (action.separatorBefore && (!first || which == ActionMenu::Window))
            menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, action.id, CString(text));
        first = false;
    }
}

// Runs the handler of a chosen menu item. TRUE means only that the id has a row, not that the
// handler changed anything; FALSE means the table does not know the id.
BOOL CDietDlg::OnAction(UINT id)
{
    for (const CAction& action : DietActions())
        if (action.id == id) {
            (this->*action.handler)();
            return TRUE;
        }
    return FALSE;
}

// Runs the first row whose place and modifiers fit the key, and tells whether there was one.
BOOL CDietDlg::OnActionKey(UINT key)
{
    const CWnd* focus = GetFocus();
    // Compares window handles; without a focus, or for a control that has no window yet, the
    // answer is no. With no focus at all, the Anywhere and OutsideText rows still work.
    const auto focused = [focus](const CWnd& control) {
        return focus && control.m_hWnd && focus->m_hWnd == control.m_hWnd;
    };
    // The date field counts as text here too, so Ctrl+Z and Ctrl+Y are not taken from it.
    const bool inText =
        focused(m_searchEdit) || focused(m_heightEdit) || focused(m_weightEdit) || focused(m_datePicker);
    // GetKeyState sets the high bit of its signed result while a key is down, hence the test for a
    // negative value.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const CAction& action : DietActions()) {
        // The place is tested before the keys, which lets one key serve both lists: Delete removes
        // a meal in the food list and a row in the day list.
        const bool here = action.where == ActionKeys::Anywhere ||
                          (action.where == ActionKeys::OutsideText && !inText) ||
                          (action.where == ActionKeys::FoodList && focused(m_foodList)) ||
                          (action.where == ActionKeys::DayList && focused(m_dayList)) ||
                          (action.where == ActionKeys::DayOrFoodList && (focused(m_dayList) || focused(m_foodList)));
        if (!here)
            continue;
        // An unused second slot has vk 0 and is passed over. With Ctrl+Shift+Z the undo row fails
        // on Shift, which it wants up, and the search goes on to the redo row, whose second key
        // fits.
        for (const CActionKey& k : action.keys)
            if (k.vk != 0 && k.vk == key && Fits(k.ctrl, ctrl) && Fits(k.shift, shift) && Fits(k.alt, alt)) {
                (this->*action.handler)();
                // Stopping here keeps it to one handler a key press: Insert in the food list fits
                // two rows, and going on would run OnOwnFood twice.
                return TRUE;
            }
    }
    // Reached also for a key that has a row but not at this focus, such as Ctrl+Z in the search
    // field.
    return FALSE;
}
