// Choosing foods: the food list of the selected category, the day list and its total.
#include "planner/DietDlg.h"

void CDietDlg::OnSelectCategory()
{
    const int category = m_categoryList.GetCurSel();
    m_foodList.ResetContent();
    if (category < 0 || category >= kMaxCategories)
        return;
    const CPackedStringArray& foods = m_foods[category];
    for (int i = 0; i < foods.GetSize(); ++i)
        m_foodList.AddString(foods[i]);
}

void CDietDlg::OnAdd()
{
    const int food = m_foodList.GetCurSel();
    const int category = m_categoryList.GetCurSel();
    if (food < 0 || category < 0 || food >= kMaxFoods || category >= kMaxCategories)
        return;
    CString description;
    m_foodList.GetText(food, description);
    const int row = m_dayList.InsertItem(m_dayList.GetItemCount(), description);
    CString points;
    points.Format("%.2f", m_points[category * kMaxFoods + food]);
    m_dayList.SetItemText(row, 1, points);
    UpdateTotal();
}

void CDietDlg::OnRemove()
{
    RemoveSelectedRows();
    UpdateTotal();
}

void CDietDlg::OnDayListDblClk(NMHDR*, LRESULT* result)
{
    OnRemove();
    *result = 0;
}

void CDietDlg::UpdateTotal()
{
    // The sum of the texts shown, not of the catalogue's unrounded points, so the total always
    // agrees with the rows and with what saving writes.
    double sum = 0;
    for (int row = 0; row < m_dayList.GetItemCount(); ++row)
        sum += AfxAtof(m_dayList.GetItemText(row, 1).View());
    m_totalPoints = sum;
    CString text;
    text.Format("Totaal aantal punten: %.2f = %.2f kCal  ", sum, sum * kKcalPerPoint);
    m_totalLabel.SetWindowText(text);
    DescribeTotal();
}
