// Portions: a row of the day list stands for an amount of a food, from a quarter to twenty
// portions; "+" and "-" step by one portion, "Aantal..." sets any amount (daylog/Portion.h).
#include "planner/DietDlg.h"

#include <algorithm>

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
    m_shownDay.ChangeAmounts(SelectedRows(), amountOf);
}
