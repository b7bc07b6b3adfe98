// Moving between days: every change of day saves the day that was shown, then loads the new
// one from the day log.
#include "app/DietDlg.h"
#include "daylog/LogReader.h"

namespace {

// The picker's date at the same time of day, days later or earlier by the calendar: a change of
// daylight saving time in between neither skips nor repeats a date.
CTime PickedDayPlus(CDateTimeCtrl& picker, int days)
{
    CTime t;
    picker.GetTime(t);
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay() + days, t.GetHour(), t.GetMinute(), t.GetSecond());
}

} // namespace

void CDietDlg::OnDayForward()
{
    GoToDay(PickedDayPlus(m_datePicker, 1));
}

void CDietDlg::OnDayBack()
{
    GoToDay(PickedDayPlus(m_datePicker, -1));
}

void CDietDlg::OnToday()
{
    GoToDay(CTime::GetCurrentTime());
}

void CDietDlg::GoToDay(const CTime& day)
{
    m_datePicker.SetTime(day);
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
    m_dateLabel.SetWindowText(DayKey());
    LoadDay();
}

void CDietDlg::LoadDay()
{
    m_dayList.DeleteAllItems();
    CLogReader reader;
    reader.SetPath(m_logPath);
    if (reader.FindDay(DayKey())) {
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
