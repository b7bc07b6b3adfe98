// The item tip of the food list.
#include "planner/DietDlg.h"

CString CDietDlg::FoodTipText(int item)
{
    CString text;
    const CDietDlg* dlg = g_pMainDlg;
    if (!dlg || item < 0 || item >= kMaxFoods)
        return text;
    const int category = dlg->m_categoryList.GetCurSel();
    if (category < 0 || category >= kMaxCategories)
        return text;
    const double points = dlg->m_points[category * kMaxFoods + item];
    text.Format("%.2f punten\n%.2f kCal", points, points * kKcalPerPoint);
    return text;
}

CString CDietDlg::FoodDescription(int item)
{
    // The tip as one phrase: "2.50 punten, 62.50 kCal".
    CString text = FoodTipText(item);
    text.Replace("\n", ", ");
    return text;
}
