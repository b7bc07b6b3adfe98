// Moving between days: every change of day saves the day that was shown, then loads the new
// one from the day log.
#include "daylog/LogReader.h"
#include "planner/DateWords.h"
#include "planner/DietDlg.h"
#include "planner/Messages.h"
#include "toolkit/Desktop.h"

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
    if (SaveDay(SaveCause::Leaving) != SaveOutcome::Done) {
        // The day's rows are not in the log, or the user is now shown the log's version of the
        // day instead: stay on it rather than lose rows from the screen or hide that version.
        m_datePicker.SetTime(m_date);
        return;
    }
    m_datePicker.GetTime(m_date);
    m_dateLabel.SetWindowText(DayKey());
    LoadDay();
    FollowWeights();
}

void CDietDlg::LoadDay()
{
    CLogReader reader;
    reader.SetPath(m_logPath);
    CLogDay day;
    const bool found = reader.ReadDay(DayKey(), day);
    if (reader.Failed())
        AfxMessageBox(LogProblemText(reader.Problem()), MB_OK | MB_ICONERROR);
    // The day now shown is said, then its total (DescribeTotal says that), wherever the focus is.
    AfxAnnounce(DateInWords(m_date));
    // The week's other days first, so that the total's description has the week as it is.
    ReadWeek();
    // What a later save compares with: a failed read is remembered as such, so that the day is
    // never written over a section the user has not seen. Changes of another day have no place
    // in this one: the model forgets its undo steps.
    m_shownDay.Load(day, reader.Failed() ? CLogDayVersion{}
                                         : CLogDayVersion::Of(found ? reader.Section() : CLogSectionText{}));
    ShowOftenEaten();
}

void CDietDlg::ShowAverage()
{
    m_averagedLog = LogIdentity(m_logPath);
    CLogReader reader;
    reader.SetPath(m_logPath);
    const double average = reader.AveragePoints(&m_loggedFoods);
    if (reader.Failed())
        AfxMessageBox(LogProblemText(reader.Problem()), MB_OK | MB_ICONERROR);
    CString text;
    text.Format("%.2f", average);
    m_avgLabel.SetWindowText(text);
    ShowOftenEaten();
}
