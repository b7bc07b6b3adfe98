// The item tip of the food list.
#include "planner/DietDlg.h"

CString CDietDlg::FoodTipText(int item)
{
    CString text;
    const CDietDlg* dlg = g_pMainDlg;
    const int food = dlg ? dlg->FoodOfRow(item) : -1;
    if (food < 0)
        return text;
    const double points = dlg->m_points[food];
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
