// Taking back changes of the shown day and doing them again: a slip (a double-click on the wrong
// row, a food added twice, a wrong amount) costs nothing. Each step is the whole day list as it
// was before a change, its selection included, so every kind of change is undone the same way.
#include "planner/DietDlg.h"
#include "toolkit/Desktop.h"

CDietDlg::CDayListState CDietDlg::DayListState() const
{
    CDayListState state{ShownDay(), m_unitPoints, {}};
    for (int row = m_dayList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_dayList.GetNextItem(row, LVNI_SELECTED))
        state.selected.push_back(row);
    return state;
}

void CDietDlg::RestoreDayList(const CDayListState& state)
{
    m_dayList.DeleteAllItems();
    for (const CLogRow& row : state.day.rows) {
        const int item = m_dayList.InsertItem(m_dayList.GetItemCount(), row.description);
        CString points;
        points.Format("%.2f", row.points);
        m_dayList.SetItemText(item, 1, points);
    }
    m_unitPoints = state.unitPoints;
    for (const int row : state.selected)
        m_dayList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    UpdateTotal();
}

void CDietDlg::KeepUndoStep(CDayListState before)
{
    m_undoSteps.push_back(std::move(before));
    m_redoSteps.clear();
}

void CDietDlg::ForgetUndoSteps()
{
    m_undoSteps.clear();
    m_redoSteps.clear();
}

void CDietDlg::OnUndo()
{
    if (m_undoSteps.empty())
        return;
    m_redoSteps.push_back(DayListState());
    const CDayListState step = std::move(m_undoSteps.back());
    m_undoSteps.pop_back();
    AfxAnnounce("Ongedaan gemaakt");
    RestoreDayList(step);
}

void CDietDlg::OnRedo()
{
    if (m_redoSteps.empty())
        return;
    m_undoSteps.push_back(DayListState());
    const CDayListState step = std::move(m_redoSteps.back());
    m_redoSteps.pop_back();
    AfxAnnounce("Opnieuw gedaan");
    RestoreDayList(step);
}
