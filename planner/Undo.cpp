// Taking rows off the day and bringing them back: a slip of the mouse (a double-click on the
// wrong row) costs nothing, as Ctrl+Z puts the rows removed last back where they were.
#include "planner/DietDlg.h"

#include <algorithm>

void CDietDlg::RemoveSelectedRows()
{
    std::vector<CRemovedRow> removed;
    const int count = m_dayList.GetItemCount();
    for (int row = 0; row < count; ++row)
        if (m_dayList.GetItemState(row, LVIS_SELECTED))
            removed.push_back({row, m_dayList.GetItemText(row, 0), m_dayList.GetItemText(row, 1)});
    if (removed.empty())
        return;
    // From the end, so the rows still to be removed keep their numbers.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        m_dayList.DeleteItem(it->index);
    m_removedRows.push_back(std::move(removed));
}

void CDietDlg::OnUndo()
{
    if (m_removedRows.empty())
        return;
    const std::vector<CRemovedRow> step = std::move(m_removedRows.back());
    m_removedRows.pop_back();
    // In ascending order each row lands at its old number; rows added since then move down.
    for (const CRemovedRow& row : step) {
        const int at = std::min(row.index, m_dayList.GetItemCount());
        m_dayList.InsertItem(at, row.description);
        m_dayList.SetItemText(at, 1, row.points);
    }
    UpdateTotal();
}
