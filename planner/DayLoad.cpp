// Moving between days: every change of day saves the day that was shown, then loads the new
// one from the day log.
#include "app/DietDlg.h"
#include "daylog/LogReader.h"

namespace {

// The same time of day, days later or earlier by the calendar: a change of daylight saving
// time in between neither skips nor repeats a date.
CTime AddDays(const CTime& t, int days)
{
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay() + days, t.GetHour(), t.GetMinute(), t.GetSecond());
}

} // namespace

void CDietDlg::OnDayForward()
{
    CTime shown;
    m_datePicker.GetTime(shown);
    m_datePicker.SetTime(AddDays(shown, 1));
    LRESULT result = 0;
    OnDateChange(nullptr, &result);
}

void CDietDlg::OnDayBack()
{
    CTime shown;
    m_datePicker.GetTime(shown);
    m_datePicker.SetTime(AddDays(shown, -1));
    LRESULT result = 0;
    OnDateChange(nullptr, &result);
}

void CDietDlg::OnToday()
{
    m_datePicker.SetTime(CTime::GetCurrentTime());
    LRESULT result = 0;
    OnDateChange(nullptr, &result);
}

void CDietDlg::OnDateChange(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    if (!SaveDay()) {
        // The day's rows are not in the log: stay on it rather than lose them from the screen.
        m_datePicker.SetTime(m_date);
        return;
    }
    m_datePicker.GetTime(m_date);
    m_dateLabel.SetWindowText(m_date.Format("%m/%d/%Y"));
    LoadDay();
}

void CDietDlg::LoadDay()
{
    m_dayList.DeleteAllItems();
    CLogReader reader;
    reader.SetPath(m_logPath);
    if (reader.FindDay(m_date.Format("%m/%d/%Y"))) {
        CString description;
        double points = 0;
        while (reader.ReadEntry(description, points)) {
            const int row = m_dayList.GetItemCount();
            m_dayList.InsertItem(row, description);
            CString text;
            text.Format("%.2f", points);
            m_dayList.SetItemText(row, 1, text);
        }
    }
    UpdateTotal();
}

void CDietDlg::ShowAverage()
{
    CLogReader reader;
    reader.SetPath(m_logPath);
    CString text;
    text.Format("%.2f", reader.AveragePoints());
    m_avgLabel.SetWindowText(text);
}
