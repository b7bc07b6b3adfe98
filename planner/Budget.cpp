// Where the day stands against the diet's 40 points: the total turns red above them, and its
// tip says how many points are left or how many too many, so colour is not the only sign.
#include "diet/Diet.h"
#include "planner/DietDlg.h"
#include "toolkit/CommCtrl.h"
#include "toolkit/Desktop.h"

namespace {

constexpr COLORREF kOverBudgetColor = RGB(204, 0, 0);

CString Standing(double points)
{
    CString standing;
    if (points > kDietDailyPoints)
        standing.Format("%.2f punten te veel", points - kDietDailyPoints);
    else
        standing.Format("Nog %.2f punten", kDietDailyPoints - points);
    return standing;
}

} // namespace

LRESULT CDietDlg::OnCtlColorStatic(WPARAM wParam, LPARAM lParam)
{
    if (!m_totalLabel.m_hWnd || reinterpret_cast<HWND>(lParam) != m_totalLabel.m_hWnd)
        return 0;
    auto* dc = reinterpret_cast<CDC*>(wParam);
    // Both colours every time: the label keeps the last colour it was given. The red is made
    // darker or lighter where the face of a light or dark palette needs it to be read.
    dc->SetTextColor(m_shownDay.TotalPoints() > kDietDailyPoints
                         ? AfxReadableColor(kOverBudgetColor, GetSysColor(COLOR_BTNFACE))
                         : GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockBrush(NULL_BRUSH));
}

CString CDietDlg::TotalTipText() const
{
    CString explanation;
    AfxLoadString(IDS_TIP_TOTAL, explanation);
    return explanation + "\n" + Standing(m_shownDay.TotalPoints());
}

void CDietDlg::OnTotalTipText(NMHDR* header, LRESULT* result)
{
    m_totalTip = TotalTipText();
    reinterpret_cast<TOOLTIPTEXTA*>(header)->lpszText = m_totalTip.GetString();
    *result = 0;
}

void CDietDlg::DescribeTotal()
{
    // A screen reader hears the tip as one sentence, where the day stands included: the colour
    // says nothing to it.
    m_totalLabel.SetAccessibleDescription(CTipWindow::SpokenText(TotalTipText()));
    // And hears each new total wherever the focus is (a reader speaks a changed text only of the
    // control with the focus, which a label never has), above the budget with how far above.
    CString total;
    m_totalLabel.GetWindowText(total);
    total.TrimRight();
    AfxAnnounce(total);
    if (m_shownDay.TotalPoints() > kDietDailyPoints)
        AfxAnnounce(Standing(m_shownDay.TotalPoints()));
}
