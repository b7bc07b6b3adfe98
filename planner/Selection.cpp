// Choosing foods: the food list of the selected category, the day list, its keys and menu, and
// its total.
#include "planner/DietDlg.h"
#include "toolkit/Desktop.h"

void CDietDlg::OnSelectCategory()
{
    m_foodList.ResetContent();
    if (OftenEatenChosen()) {
        for (const int food : m_oftenFoods)
            m_foodList.AddString(m_foods[food / kMaxFoods][food % kMaxFoods]);
        return;
    }
    const int category = ChosenCategory();
    if (category < 0 || category >= kMaxCategories)
        return;
    const CPackedStringArray& foods = m_foods[category];
    for (int i = 0; i < foods.GetSize(); ++i) {
        const int item = m_foodList.AddString(foods[i]);
        // The tip's numbers, for those who never see the tip.
        m_foodList.SetItemAccessibleDescription(item, FoodDescription(item));
    }
}

void CDietDlg::OnAdd()
{
    const int food = m_foodList.GetCurSel();
    const int index = FoodOfRow(food);
    if (index < 0)
        return;
    KeepUndoStep(DayListState());
    CString description;
    m_foodList.GetText(food, description);
    const int row = m_dayList.InsertItem(m_dayList.GetItemCount(), description);
    CString points;
    points.Format("%.2f", m_points[index]);
    m_dayList.SetItemText(row, 1, points);
    // One portion of the points as shown, as a row loaded from the log has them.
    m_unitPoints.push_back(AfxAtof(points.View()));
    UpdateTotal();
}

void CDietDlg::OnRemove()
{
    RemoveSelectedRows();
    UpdateTotal();
}

void CDietDlg::RemoveSelectedRows()
{
    if (m_dayList.GetSelectedCount() == 0)
        return;
    KeepUndoStep(DayListState());
    // Said, as the focus goes on to a row that stays: which row went, or how many.
    CString removed;
    if (m_dayList.GetSelectedCount() == 1)
        removed = "Verwijderd: " + m_dayList.GetItemText(m_dayList.GetNextItem(-1, LVNI_SELECTED), 0);
    else
        removed.Format("Verwijderd: %u rijen", m_dayList.GetSelectedCount());
    AfxAnnounce(removed);
    // From the end, so the rows still to be removed keep their numbers.
    for (int row = m_dayList.GetItemCount() - 1; row >= 0; --row) {
        if (!m_dayList.GetItemState(row, LVIS_SELECTED))
            continue;
        m_dayList.DeleteItem(row);
        if (static_cast<std::size_t>(row) < m_unitPoints.size())
            m_unitPoints.erase(m_unitPoints.begin() + row);
    }
}

void CDietDlg::OnDayListDblClk(NMHDR*, LRESULT* result)
{
    OnRemove();
    *result = 0;
}

// In the day list: Delete removes the selected rows, "+" and "-" (the main keyboard's and the
// keypad's) change their amount, F2 asks for it, Insert types a row for this day only, and the
// menu key or Shift+F10 opens the list's menu.
BOOL CDietDlg::OnDayListKey(UINT key)
{
    const CWnd* focus = GetFocus();
    if (!focus || !m_dayList.m_hWnd || focus->m_hWnd != m_dayList.m_hWnd)
        return FALSE;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (ctrl || alt)
        return FALSE;
    switch (key) {
    case VK_ADD:
    case VK_OEM_PLUS:
        // Shift is allowed: it is how "+" is typed on many keyboards.
        OnPortionMore();
        return TRUE;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        OnPortionLess();
        return TRUE;
    case VK_DELETE:
        if (shift)
            return FALSE;
        OnRemove();
        return TRUE;
    case VK_F2:
        if (shift)
            return FALSE;
        OnPortionAmount();
        return TRUE;
    case VK_INSERT:
        if (shift)
            return FALSE;
        OnQuickEntry();
        return TRUE;
    case VK_APPS:
        break;
    case VK_F10:
        if (!shift)
            return FALSE;
        break;
    default:
        return FALSE;
    }
    CRect list;
    m_dayList.GetWindowRect(&list);
    ShowDayListMenu({list.left, list.top});
    return TRUE;
}

void CDietDlg::ShowDayListMenu(POINT at)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDM_PORTION_MORE, "Portie erbij\t+");
    menu.AppendMenu(MF_STRING, IDM_PORTION_LESS, "Portie eraf\t-");
    menu.AppendMenu(MF_STRING, IDM_PORTION_AMOUNT, "Aantal...\tF2");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, IDM_QUICK_ENTRY, "Alleen op deze dag...\tIns");
    menu.AppendMenu(MF_STRING, IDM_REMOVE, "Verwijderen\tDel");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, IDM_SELECT_ALL, "Alles selecteren\tCtrl+A");
    menu.AppendMenu(MF_STRING, IDM_COPY,
                    "Kopi\xC3\xAB"
                    "ren\tCtrl+C");
    menu.AppendMenu(MF_STRING, IDM_PASTE, "Plakken\tCtrl+V");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, IDM_UNDO, "Ongedaan maken\tCtrl+Z");
    menu.AppendMenu(MF_STRING, IDM_REDO, "Opnieuw\tCtrl+Y");
    switch (menu.TrackPopupMenu(at)) {
    case IDM_PORTION_MORE:
        OnPortionMore();
        break;
    case IDM_PORTION_LESS:
        OnPortionLess();
        break;
    case IDM_PORTION_AMOUNT:
        OnPortionAmount();
        break;
    case IDM_REMOVE:
        OnRemove();
        break;
    case IDM_QUICK_ENTRY:
        OnQuickEntry();
        break;
    case IDM_SELECT_ALL:
        OnSelectAllRows();
        break;
    case IDM_COPY:
        OnCopyRows();
        break;
    case IDM_PASTE:
        OnPasteRows();
        break;
    case IDM_UNDO:
        OnUndo();
        break;
    case IDM_REDO:
        OnRedo();
        break;
    default:
        break;
    }
}

void CDietDlg::UpdateTotal()
{
    // The sum of the texts shown, not of the catalogue's unrounded points, so the total always
    // agrees with the rows and with what saving writes.
    double sum = 0;
    for (int row = 0; row < m_dayList.GetItemCount(); ++row)
        sum += AfxAtof(m_dayList.GetItemText(row, 1).View());
    ShowTotal(sum);
}

void CDietDlg::ShowTotal(double sum)
{
    m_totalPoints = sum;
    CString text;
    text.Format("Totaal aantal punten: %.2f = %.2f kCal  ", sum, sum * kKcalPerPoint);
    m_totalLabel.SetWindowText(text);
    DescribeTotal();
}
