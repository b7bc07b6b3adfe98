// Portions: a row of the day list stands for an amount of a food, from a quarter to twenty
// portions; "+" and "-" step by one portion, "Aantal..." sets any amount (daylog/Portion.h).
#include "planner/DietDlg.h"
#include "toolkit/Desktop.h"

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
