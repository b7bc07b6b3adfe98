// Saving the shown day into the day log.
#include "app/DietDlg.h"
#include "daylog/LogWriter.h"

void CDietDlg::OnSave() { SaveDay(); }

bool CDietDlg::SaveDay()
{
    const CString key = DayKey();
    CLogWriter writer;
    writer.SetPath(m_logPath);
    const bool hadSection = writer.CopyUntilDay(key);
    if (writer.Failed())
        return false; // the user has been told; the rows stay on the screen
    const int rows = m_dayList.GetItemCount();
    if (!hadSection && rows == 0) {
        // A day only looked at: nothing to keep, and no empty day to drag the average down.
        writer.Abandon();
        return true;
    }
    writer.WriteHeader(key);
    writer.WriteTotal(m_totalPoints);
    for (int row = 0; row < rows; ++row)
        writer.WriteEntry(m_dayList.GetItemText(row, 0), AfxAtof(m_dayList.GetItemText(row, 1).View()));
    if (!writer.Commit())
        return false;
    ShowAverage();
    return true;
}
