// Choosing foods: the food list of the selected category, the day list that shows the shown day,
// its keys and menu, undo and redo, and its total; a row's amount, from a quarter to twenty
// portions: "+" and "-" step by one portion, "Aantal..." sets any amount (daylog/Portion.h).
#include "diet/Diet.h"
#include "planner/DietDlg.h"
#include "toolkit/Desktop.h"

#include <algorithm>

void CDietDlg::OnSelectCategory()
{
    m_foodList.ResetContent();
    // "Gevonden" and "Vaak gegeten" list foods of any category.
    const bool found = FoundChosen();
    const std::vector<int>* foods = found ? &m_foundFoods : OftenEatenChosen() ? &m_oftenFoods : nullptr;
    if (foods) {
        for (const int food : *foods)
            AddFoodRow(food, found);
        return;
    }
    const int category = ChosenCategory();
    if (category < 0 || category >= kMaxCategories)
        return;
    for (int i = 0; i < m_foodTable.FoodCount(category); ++i)
        AddFoodRow(CFoodTable::IndexOf(category, i), false);
}

void CDietDlg::AddFoodRow(int food, bool withCategory)
{
    const int item = m_foodList.AddString(m_foodTable.FoodAt(food));
    CString points;
    points.Format("%.2f", m_foodTable.Points(food));
    m_foodList.SetItemRightText(item, points);
    // The tip's numbers, for those who never see the tip.
    CString description = FoodTip(food, withCategory);
    description.Replace("\n", ", ");
    m_foodList.SetItemAccessibleDescription(item, description);
}

int CDietDlg::CategoryOfItem(int item) const
{
    const int category = item - OftenItem() - (m_oftenFoods.empty() ? 0 : 1);
    return item < 0 || category < 0 || category >= m_foodTable.CategoryCount() ? -1 : category;
}

int CDietDlg::FoodOfRow(int row) const
{
    if (row < 0)
        return -1;
    const std::vector<int>* foods = FoundChosen() ? &m_foundFoods : OftenEatenChosen() ? &m_oftenFoods : nullptr;
    if (foods)
        return row < static_cast<int>(foods->size()) ? (*foods)[static_cast<std::size_t>(row)] : -1;
    const int category = ChosenCategory();
    if (category < 0 || category >= kMaxCategories || row >= m_foodTable.FoodCount(category))
        return -1;
    return CFoodTable::IndexOf(category, row);
}

CString CDietDlg::FoodTip(int food, bool withCategory) const
{
    CString text;
    if (food < 0)
        return text;
    const double points = m_foodTable.Points(food);
    text.Format("%.2f punten\n%.2f kCal", points, points * kDietKcalPerPoint);
    // A meal's recipe in a word: Shift+Enter adds its ingredients.
    if (const CMeal* meal = MealOfFood(food)) {
        CString recipe;
        if (meal->portions >= kMealMinPortions)
            recipe.Format("\nMaaltijd: %d %s, %zu %s", meal->portions, meal->portions == 1 ? "portie" : "porties",
                          meal->ingredients.size(),
                          meal->ingredients.size() == 1 ? "ingredi\xC3\xABnt" : "ingredi\xC3\xABnten");
        else
            recipe = "\nMaaltijd: porties onbekend";
        text += recipe;
    }
    if (withCategory)
        text = m_foodTable.Category(CFoodTable::CategoryOfIndex(food)) + ": " + text;
    return text;
}

CString CDietDlg::FoodTipText(int item)
{
    const CDietDlg* dlg = g_pMainDlg;
    // The matches of many categories say which one a food is from: "Appel" is fruit, or a pie.
    return dlg ? dlg->FoodTip(dlg->FoodOfRow(item), dlg->FoundChosen()) : CString();
}

CString CDietDlg::FoodDescription(int item)
{
    // The tip as one phrase: "2.50 punten, 62.50 kCal".
    CString text = FoodTipText(item);
    text.Replace("\n", ", ");
    return text;
}

void CDietDlg::OnAdd()
{
    const int index = FoodOfRow(m_foodList.GetCurSel());
    if (index < 0)
        return;
    // The new row is selected (OnDayChanged), so that "+" or F2 next acts on it.
    m_shownDay.Add(CString(m_foodTable.FoodAt(index).View()), m_foodTable.Points(index), SelectedRows());
}

void CDietDlg::OnRemove()
{
    const std::vector<int> rows = SelectedRows();
    // Nothing removed: the total is shown again all the same, as after every removal.
    if (rows.empty()) {
        UpdateTotal();
        return;
    }
    // Said, as the focus goes on to a row that stays: which row went, or how many.
    CString removed;
    if (rows.size() == 1)
        removed = "Verwijderd: " + m_shownDay.Row(rows.front()).description;
    else
        removed.Format("Verwijderd: %zu rijen", rows.size());
    AfxAnnounce(removed);
    m_shownDay.Remove(rows);
}

void CDietDlg::OnDayListDblClk(NMHDR*, LRESULT* result)
{
    OnRemove();
    *result = 0;
}

std::vector<int> CDietDlg::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = m_dayList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_dayList.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CDietDlg::SelectRows(const std::vector<int>& rows)
{
    m_dayList.SetItemState(-1, 0, LVIS_SELECTED);
    for (const int row : rows)
        m_dayList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void CDietDlg::ShowRow(int row, bool added)
{
    const CShownRow& shown = m_shownDay.Row(row);
    // A row joins the list with its description, so that a screen reader hears of it once.
    if (added)
        m_dayList.InsertItem(row, shown.description);
    else
        m_dayList.SetItemText(row, 0, shown.description);
    CString points;
    points.Format("%.2f", shown.points);
    m_dayList.SetItemText(row, 1, points);
}

void CDietDlg::OnDayChanged(const CShownDay::CChange& change)
{
    switch (change.kind) {
    case CShownDay::CChange::Kind::Reset:
        m_dayList.DeleteAllItems();
        for (int row = 0; row < m_shownDay.Count(); ++row)
            ShowRow(row, true);
        break;
    case CShownDay::CChange::Kind::Inserted:
        for (const int row : change.rows)
            ShowRow(row, true);
        // The new rows alone are selected and in view: "+", "-", F2 and Delete act on what was
        // just added, and a wrong paste goes again with Delete as well as with Ctrl+Z.
        if (!change.rows.empty()) {
            SelectRows(change.rows);
            m_dayList.SetItemState(change.rows.back(), LVIS_FOCUSED, LVIS_FOCUSED);
            m_dayList.EnsureVisible(change.rows.back(), FALSE);
        }
        break;
    case CShownDay::CChange::Kind::Removed:
        for (auto row = change.rows.rbegin(); row != change.rows.rend(); ++row)
            m_dayList.DeleteItem(*row);
        break;
    case CShownDay::CChange::Kind::Changed:
        for (const int row : change.rows)
            ShowRow(row, false);
        break;
    }
    UpdateTotal();
}

// The menu key or Shift+F10 opens the menu of the list that has the focus.
BOOL CDietDlg::OnListMenuKey(UINT key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || !(key == VK_APPS || (key == VK_F10 && shift)))
        return FALSE;
    const CWnd* focus = GetFocus();
    CRect list;
    if (focus && m_foodList.m_hWnd && focus->m_hWnd == m_foodList.m_hWnd) {
        m_foodList.GetWindowRect(&list);
        ShowFoodMenu({list.left, list.top});
        return TRUE;
    }
    if (focus && m_dayList.m_hWnd && focus->m_hWnd == m_dayList.m_hWnd) {
        m_dayList.GetWindowRect(&list);
        ShowDayListMenu({list.left, list.top});
        return TRUE;
    }
    return FALSE;
}

void CDietDlg::ShowDayListMenu(POINT at)
{
    CMenu menu;
    menu.CreatePopupMenu();
    AppendActions(menu, ActionMenu::DayList);
    OnAction(menu.TrackPopupMenu(at));
}

// Taking back changes of the shown day and doing them again: a slip (a double-click on the wrong
// row, a food added twice, a wrong amount) costs nothing; the rows selected then are selected
// again.
void CDietDlg::OnUndo()
{
    if (!m_shownDay.CanUndo())
        return;
    // Said before the total the change brings.
    AfxAnnounce("Ongedaan gemaakt");
    std::vector<int> selected;
    m_shownDay.Undo(SelectedRows(), selected);
    SelectRows(selected);
}

void CDietDlg::OnRedo()
{
    if (!m_shownDay.CanRedo())
        return;
    AfxAnnounce("Opnieuw gedaan");
    std::vector<int> selected;
    m_shownDay.Redo(SelectedRows(), selected);
    SelectRows(selected);
}

void CDietDlg::UpdateTotal()
{
    // The model's sum of the rows' points as shown, not of the catalogue's unrounded points, so
    // the total always agrees with the rows and with what saving writes.
    const double sum = m_shownDay.TotalPoints();
    CString text;
    text.Format("Totaal aantal punten: %.2f = %.2f kCal  ", sum, sum * kDietKcalPerPoint);
    m_totalLabel.SetWindowText(text);
    DescribeTotal();
}

void CDietDlg::OnPortionMore()
{
    ChangeSelectedAmounts(
        [](int quarters) { return std::min(quarters + kPortionQuartersPerOne, kPortionMaxQuarters); });
}

// Not below one portion: at one, or below it (a half), the row stays as it is.
void CDietDlg::OnPortionLess()
{
    ChangeSelectedAmounts([](int quarters) {
        return quarters <= kPortionQuartersPerOne ? quarters
                                                  : std::max(quarters - kPortionQuartersPerOne, kPortionQuartersPerOne);
    });
}

void CDietDlg::OnPortionAmount()
{
    if (SelectedPortion().quarters == 0)
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_PORTION, BN_CLICKED), 0);
}

CPortion CDietDlg::SelectedPortion() const
{
    const int row = m_dayList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_shownDay.Count())
        return {0, {}};
    return PortionOfDescription(m_shownDay.Row(row).description.View());
}

void CDietDlg::SetSelectedAmount(int quarters)
{
    if (quarters < kPortionMinQuarters || quarters > kPortionMaxQuarters)
        return;
    ChangeSelectedAmounts([quarters](int) { return quarters; });
}

void CDietDlg::ChangeSelectedAmounts(const std::function<int(int quarters)>& amountOf)
{
    const std::vector<int> rows = SelectedRows();
    // A reader does not say a row's new text by itself, not even of the row it is on: said
    // before the total the change brings.
    int changed = 0;
    CString said;
    for (const int row : rows) {
        if (row >= m_shownDay.Count())
            continue;
        CPortion portion = PortionOfDescription(m_shownDay.Row(row).description.View());
        const int quarters = amountOf(portion.quarters);
        if (quarters == portion.quarters)
            continue;
        portion.quarters = quarters;
        said = PortionDescription(portion);
        ++changed;
    }
    if (changed == 0)
        return;
    if (changed > 1)
        said.Format("Aantal aangepast in %d rijen", changed);
    AfxAnnounce(said);
    m_shownDay.ChangeAmounts(rows, amountOf);
}
