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
    if (row < 0)
        return {0, {}};
    return PortionOfDescription(m_dayList.GetItemText(row, 0).View());
}

void CDietDlg::SetSelectedAmount(int quarters)
{
    if (quarters < kPortionMinQuarters || quarters > kPortionMaxQuarters)
        return;
    ChangeSelectedAmounts([quarters](int) { return quarters; });
}

void CDietDlg::ChangeSelectedAmounts(const std::function<int(int quarters)>& amountOf)
{
    CDayListState before = DayListState();
    int changed = 0;
    CString changedRow;
    const int count = std::min(m_dayList.GetItemCount(), static_cast<int>(m_unitPoints.size()));
    for (int row = 0; row < count; ++row) {
        if (!m_dayList.GetItemState(row, LVIS_SELECTED))
            continue;
        CPortion portion = PortionOfDescription(m_dayList.GetItemText(row, 0).View());
        const int quarters = amountOf(portion.quarters);
        if (quarters == portion.quarters)
            continue;
        portion.quarters = quarters;
        changedRow = PortionDescription(portion);
        m_dayList.SetItemText(row, 0, changedRow);
        CString points;
        points.Format("%.2f", PortionPoints(m_unitPoints[static_cast<std::size_t>(row)], quarters));
        m_dayList.SetItemText(row, 1, points);
        ++changed;
    }
    if (changed == 0)
        return;
    KeepUndoStep(std::move(before));
    // A reader does not say a row's new text by itself, not even of the row it is on.
    CString said = changedRow;
    if (changed > 1)
        said.Format("Aantal aangepast in %d rijen", changed);
    AfxAnnounce(said);
    UpdateTotal();
}
