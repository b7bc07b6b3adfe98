/*
 * Runs the window where the weight of one day is entered, the weighings are seen as a chart, a
 * table and a summary, and a goal weight is set. A change of the weighings, made here or followed
 * from the file, goes through Take, which works out m_trend anew and redraws by way of ShowPeriod,
 * Select and ShowSummary. m_shown marks the part of m_trend on display; chart indexes and table
 * rows both count from its beginning. m_goal and m_goalText belong together: the number in tenths,
 * and the text the field got for it, by which typing is noticed.
 */
#include "WeightDlg.h"

#include "WeightTexts.h"
#include "planner/Messages.h"
#include "planner/Settings.h"
#include "toolkit/Desktop.h"
#include "toolkit/FileWatch.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

namespace {

// Indexed by what OverviewWeekday returns, so Monday is 0.
const char* const kWeekdays[] = {"ma", "di", "wo", "do", "vr", "za", "zo"};
const char* const kMonths[] = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                               "juli",    "augustus", "september", "oktober", "november", "december"};

// Days and months are padded to two digits, so the dates in the table are equally long: 3 March
// 2027 gives "03-03-2027".
CString ShortDate(int dayNumber)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    CString text;
    text.Format("%02d-%02d-%04d", day, month, year);
    return text;
}

// "3 maart 2027".
CString LongDate(int dayNumber)
{
    // Months count from 1, hence the month - 1 in the lookup below: month 3 takes kMonths[2],
    // "maart".
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    CString text;
    text.Format("%d %s %d", day, kMonths[month - 1], year);
    return text;
}

// Strips spaces and tabs at both ends only. Text of nothing but blanks gives an empty string,
// which OnEnterGoal takes as "no goal".
std::string Trimmed(const CString& text)
{
    const std::string& s = text.Str();
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The goal as the settings keep it: kg with "." and one decimal, whatever the locale.
std::string GoalSetting(int tenths)
{
    // Whole-number arithmetic keeps the locale and rounding out of it: 825 gives "82.5" and 750
    // gives "75.0". It holds for tenths of 0 and up; a negative value would get a second minus
    // sign after the point.
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

// ---- the goal field -----------------------------------------------------------------------

const CMessageTable& CWeightGoalEdit::GetMessageMap() const
{
    // Built once, at the first call, and shared by all instances. It starts from the base's
    // entries, so that the edit control's own handlers keep working.
    static const CMessageTable table =
        CMessageTable::Of(CEdit::GetMessageMap()).On(WM_KILLFOCUS, &CWeightGoalEdit::OnKillFocus);
    return table;
}

// Tells the parent that the field was left, as a WM_COMMAND with the control's id and the code
// kLeft; CWeightDlg's message map takes that to OnGoalKillFocus.
void CWeightGoalEdit::OnKillFocus(CWnd*)
{
    // The edit control handles the loss of focus first, so that its own state is settled before
    // the parent reads or rewrites the text.
    Default();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), kLeft),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- the window ---------------------------------------------------------------------------

CWeightDlg::CWeightDlg(CString weightPath, CString logPath, const CTime& day, CWnd* parent)
    : CDialog(IDD_WEIGHT, parent), m_weightPath(std::move(weightPath)), m_logPath(std::move(logPath)),
      m_day(OverviewDayNumber(day.GetYear(), day.GetMonth(), day.GetDay()))
{
}

// The chart, the table and the goal field report here with their own codes. Return, Escape and the
// Delete key are not in this table: they come in through OnOK, OnCancel and PreTranslateMessage.
const CMessageTable& CWeightDlg::GetMessageMap() const
{
    static const CMessageTable table =
        CMessageTable::Of(CDialog::GetMessageMap())
            .On(WM_FOLLOW_FILES, &CWeightDlg::OnFollowFiles)
            .OnCommand(BN_CLICKED, IDC_PERIOD_4WEEKS, &CWeightDlg::OnFourWeeks)
            .OnCommand(BN_CLICKED, IDC_PERIOD_8WEEKS, &CWeightDlg::OnEightWeeks)
            .OnCommand(BN_CLICKED, IDC_PERIOD_YEAR, &CWeightDlg::OnYear)
            .OnCommand(BN_CLICKED, IDC_PERIOD_ALL, &CWeightDlg::OnAll)
            .OnCommand(BN_CLICKED, IDC_WEIGHT_DELETE, &CWeightDlg::OnDelete)
            .OnCommand(CWeightChart::kSelChange, IDC_WEIGHT_CHART, &CWeightDlg::OnChartSelChange)
            .OnCommand(CWeightGoalEdit::kLeft, IDC_WEIGHT_GOAL, &CWeightDlg::OnGoalKillFocus)
            .OnNotify(LVN_ITEMCHANGED, IDC_WEIGHT_LIST, &CWeightDlg::OnTableChange);
    return table;
}

// Ties the four members to their controls. The other texts of the window have no member and are
// set by id with SetDlgItemText.
void CWeightDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_WEIGHT_DAY, m_weightEdit);
    DDX_Control(dx, IDC_WEIGHT_GOAL, m_goalEdit);
    DDX_Control(dx, IDC_WEIGHT_CHART, m_chart);
    DDX_Control(dx, IDC_WEIGHT_LIST, m_table);
}

// Used for table rows and the caption of the weight field alike, for instance "wo 03-03-2027".
CString CWeightDlg::DateText(int dayNumber)
{
    return CString(kWeekdays[OverviewWeekday(dayNumber)]) + " " + ShortDate(dayNumber);
}

// Without a pace the text says what is still needed: a number of weighings, or, when that number
// is 0, a weighing on a later day. With one, a rise gets a plus sign, which "%.1f" does not give:
// 0.32 becomes "+0,3", -0.32 stays "-0,3", and 0.04 becomes "0,0" without a sign.
CString CWeightDlg::PaceText(const std::vector<CWeightTrendPoint>& trend, int today)
{
    const std::optional<CWeightPace> pace = WeightPaceOf(trend, today);
    if (!pace) {
        const CWeightPaceNeed need = WeightPaceNeedOf(trend, today);
        if (need.weighings > 0)
            return "Tempo: nog " + std::to_string(need.weighings) + (need.weighings == 1 ? " weging" : " wegingen") +
                   " nodig in de laatste 4 weken.";
        return "Tempo: nog een weging op een latere dag nodig.";
    }
    // The sign is judged on the rounded text and not on the number, so that a pace that rounds to
    // nothing is never shown as "+0,0".
    const CString kg = KgText(pace->kgPerWeek);
    CString text = "Tempo: " + (kg[0] == '-' || kg == "0,0" ? kg : "+" + kg) + " kg per week";
    if (!pace->Sure())
        text += " (nog onzeker: " + std::to_string(pace->weighings) + " wegingen in " + std::to_string(pace->days) +
                " dagen)";
    return text;
}

// One decimal with a decimal comma: 82.46 gives "82,5".
CString CWeightDlg::KgText(double kg)
{
    CString text;
    text.Format("%.1f", kg);
    std::string s = text.Str();
    std::replace(s.begin(), s.end(), '.', ',');
    // A small negative number rounds to a zero with a minus sign: -0.04 is formatted as "-0.0".
    // PaceText also relies on this when it compares with "0,0".
    if (s == "-0,0")
        s = "0,0";
    return CString(std::move(s));
}

// Asked anew at each use and not kept, so a window left open past midnight counts from the new day
// at its next redraw. m_day, the day being weighed, stays as it was given.
int CWeightDlg::Today() const
{
    const CTime now = CTime::GetCurrentTime();
    return OverviewDayNumber(now.GetYear(), now.GetMonth(), now.GetDay());
}

// Fills the window in a fixed order: columns and names, then goal and period from the settings,
// then the weighings. Take draws with m_goal, m_period and m_readFailed, so these must be set
// before it.
BOOL CWeightDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // In dialog units, so that the columns grow with the desktop's font (100, 56 and 46 pixels at a
    // 9-point font).
    const auto units = [this](int width) {
        // MapDialogRect converts a whole rectangle, so the width travels in its left edge and is
        // read back from there.
        CRect r(width, 0, 0, 0);
        MapDialogRect(&r);
        return static_cast<int>(r.left);
    };
    m_table.InsertColumn(0, "Datum", LVCFMT_LEFT, units(57));
    m_table.InsertColumn(1, "Gewicht", LVCFMT_RIGHT, units(32));
    m_table.InsertColumn(2, "Trend", LVCFMT_RIGHT, units(26));

    // The caption has "&" for the access key, Alt+G, while the name given to a screen reader goes
    // without it.
    const CString dayName = "Gewicht op " + DateText(m_day);
    SetDlgItemText(IDC_WEIGHT_DAY_CAPTION, "&" + dayName);
    m_weightEdit.SetAccessibleName(dayName);
    m_weightEdit.SetAccessibleDescription("In kg, zoals 82,5. Enter bewaart het.");
    m_goalEdit.SetAccessibleName("Streefgewicht");
    m_goalEdit.SetAccessibleDescription("In kg, zoals 75. Leeg: geen streefgewicht.");
    m_table.SetAccessibleName("Wegingen");
    m_chart.SetAccessibleName("Grafiek van de wegingen en de trend");

    // The goal and the period as they were left.
    CWinApp* app = AfxGetApp();
    // A goal that does not parse and a period name that is not known leave the members' starting
    // values as they are.
    if (app) {
        int goal = 0;
        const CString goalSetting = app->GetProfileString(kSettingsWeightSection, kSettingsGoalKey, "");
        if (WeightParseInput(goalSetting.View(), goal) == WeightInputError::None)
            m_goal = goal;
        const CString period = app->GetProfileString(kSettingsPeriodSection, kSettingsWeightKey, "");
        m_period = ChartPeriodOfName(period).value_or(m_period);
    }
    // From here on, a field text that differs from m_goalText means that the user has typed
    // something not yet taken.
    m_goalText = m_goal > 0 ? KgText(m_goal / 10.0) : CString();
    m_goalEdit.SetWindowText(m_goalText);
    m_chart.SetGoal(m_goal);

    // One read; the trend is worked out once from it, whatever period is chosen later.
    CWeightFile file;
    const CFileResult read = WeightReadFile(m_weightPath, file);
    // Set before Take, because ShowSummary uses it to tell a file that could not be read from one
    // without weighings.
    m_readFailed = read.Failed();
    if (m_readFailed)
        AfxMessageBox(WeightProblemText(m_weightPath, WeightAction::Reading, read), MB_OK | MB_ICONEXCLAMATION);
    Take(file);
    ShowDayWeight();
    std::vector<CString> followed = {m_weightPath};
    if (app && app->m_pszProfileName && *app->m_pszProfileName)
        followed.push_back(app->m_pszProfileName);
    // A change in one of these files arrives at OnFollowFiles, with the file's number as WPARAM.
    AfxWatchFiles(this, WM_FOLLOW_FILES, followed);
    // Ctrl+G, the weight, Return: the field is where the window starts.
    m_weightEdit.SetFocus();
    m_weightEdit.SetSel(0, -1);
    // FALSE tells the dialog that the focus has been placed by hand; with TRUE it would go to the
    // first control instead.
    return FALSE;
}

// m_shown holds indexes into m_trend, which mean nothing once the trend is replaced. ShowPeriod
// therefore follows at once and works them out again.
void CWeightDlg::Take(const CWeightFile& file)
{
    m_trend = WeightTrendOf(file.Weighings());
    ShowPeriod(m_period);
}

// The binary search needs m_trend in order of day. Without a weighing on m_day the field is
// emptied, and text being typed there is lost, so callers decide when this may run.
void CWeightDlg::ShowDayWeight()
{
    const auto at = std::lower_bound(m_trend.begin(), m_trend.end(), m_day,
                                     [](const CWeightTrendPoint& point, int day) { return point.day < day; });
    m_weightEdit.SetWindowText(at != m_trend.end() && at->day == m_day ? KgText(at->tenths / 10.0) : CString());
}

// For the user's own choice; ShowPeriod alone redraws without writing to the settings, as Take
// needs.
void CWeightDlg::ChoosePeriod(OverviewPeriod period)
{
    ShowPeriod(period);
    // Chosen again at the next opening; a settings file that cannot be written only loses that.
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSettingsPeriodSection, kSettingsWeightKey, ChartPeriodName(period));
}

// Shows one period in the chart, the table and the line that names it. The trend values come from
// the whole history, so the same weighing has the same trend in a short period as in a long one.
void CWeightDlg::ShowPeriod(OverviewPeriod period)
{
    m_period = period;
    // A half-open range: begin 40 and end 52 show twelve weighings, and row 3 is m_trend[43]. The
    // members first and last are the period's days, which need not have a weighing.
    m_shown = WeightPeriodOf(m_trend, period, Today());
    m_chart.SetData(std::vector<CWeightTrendPoint>(m_trend.begin() + static_cast<std::ptrdiff_t>(m_shown.begin),
                                                   m_trend.begin() + static_cast<std::ptrdiff_t>(m_shown.end)),
                    m_shown.first, m_shown.last);

    // Rows are added in the order of the chart's points, so that one index fits both; Select
    // depends on it.
    m_table.DeleteAllItems();
    for (std::size_t i = m_shown.begin; i < m_shown.end; ++i) {
        const CWeightTrendPoint& point = m_trend[i];
        const int row = m_table.InsertItem(m_table.GetItemCount(), DateText(point.day));
        m_table.SetItemText(row, 1, KgText(point.tenths / 10.0));
        m_table.SetItemText(row, 2, KgText(point.trend));
    }

    SetDlgItemText(IDC_WEIGHT_PERIOD, CString(ChartPeriodName(period)) + ": " + ShortDate(m_shown.first) + " t/m " +
                                          ShortDate(m_shown.last));
    // The newest weighing is selected, so that the keys in the table and the chart start there.
    Select(m_chart.GetCount() - 1);
    ShowSummary();
}

// Writes the four lines under the chart. The texts start empty and are set in any case, so a line
// that no longer applies is cleared instead of keeping its old words.
void CWeightDlg::ShowSummary()
{
    CString trendText, paceText, bmiText, goalText;
    const int today = Today();
    // Without a value although there are weighings, these are all later than today; then neither
    // pace, BMI nor goal can be worked out.
    const std::optional<CWeightTrendPoint> now = WeightTrendNow(m_trend, today);
    if (m_trend.empty()) {
        trendText = m_readFailed ? "Het gewichtsbestand kon niet gelezen worden."
                                 : "Nog geen wegingen: typ je gewicht bovenaan en druk op Enter om te beginnen.";
    } else if (!now) {
        trendText = "Trend: nog geen weging op of voor vandaag.";
    } else {
        trendText = "Trend: " + KgText(now->trend) + " kg";
        paceText = PaceText(m_trend, today);

        // from_chars reads a "." as the decimal sign whatever the locale, but does not skip
        // leading blanks, hence the trimming. When there is no number in the text, height stays 0.
        double height = 0;
        const CString heightSetting =
            AfxGetApp() ? AfxGetApp()->GetProfileString(kSettingsWeightSection, kSettingsHeightKey, "") : CString();
        const std::string h = Trimmed(heightSetting);
        std::from_chars(h.data(), h.data() + h.size(), height);
        const std::optional<double> bmi = WeightBmi(now->trend, height);
        bmiText = bmi ? "BMI bij de trend: " + KgText(*bmi)
                      : CString("Vul je lengte in bij de BMI om de BMI bij de trend te zien.");

        // 0 stands for no goal, here and in m_chart.SetGoal.
        if (m_goal == 0) {
            goalText = "Vul een streefgewicht in om te zien wanneer je het bereikt.";
        } else {
            const CWeightProjection projection = WeightProjectionOf(m_trend, today, m_goal);
            switch (projection.state) {
            case WeightGoalState::Reached:
                goalText = "Streefgewicht bereikt.";
                break;
            case WeightGoalState::Towards:
                goalText = "Bij dit tempo: streefgewicht op " + LongDate(projection.day);
                break;
            case WeightGoalState::Later:
                goalText = "Bij dit tempo: streefgewicht later dan over een jaar.";
                break;
            case WeightGoalState::Flat:
                goalText = "De trend staat stil.";
                break;
            case WeightGoalState::Away:
                goalText = "De trend gaat van je streefgewicht af.";
                break;
            case WeightGoalState::Unknown:
                goalText = "Nog te weinig wegingen om te zeggen wanneer je je streefgewicht bereikt.";
                break;
            }
        }
    }
    SetDlgItemText(IDC_WEIGHT_TREND, trendText);
    SetDlgItemText(IDC_WEIGHT_PACE, paceText);
    SetDlgItemText(IDC_WEIGHT_BMI, bmiText);
    SetDlgItemText(IDC_WEIGHT_GOAL_TEXT, goalText);
}

// Keeps the chart and the table on the same weighing. The index counts within the period shown; -1
// leaves both without a selection, which is what ShowPeriod passes for an empty period.
void CWeightDlg::Select(int index)
{
    m_chart.SetCurSel(index);
    // Item -1 addresses all rows at once, so the old selection goes before the new one is set.
    m_table.SetItemState(-1, 0, LVIS_SELECTED);
    if (index >= 0)
        m_table.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The chart has already moved; Select brings the table along.
void CWeightDlg::OnChartSelChange()
{
    Select(m_chart.GetCurSel());
}

// The row number needs no conversion, as row and chart index are the same.
void CWeightDlg::OnTableChange(NMHDR* header, LRESULT*)
{
    Select(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
}

// Delete removes a weighing only from the table or the chart. In the edit fields it goes on to the
// control and erases a character as usual.
BOOL CWeightDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE &&
        (msg->hwnd == m_table.m_hWnd || msg->hwnd == m_chart.m_hWnd)) {
        OnDelete();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

// The base's OnOK is not called, so Return takes what is in the field that has the focus and
// leaves the window open. With the focus elsewhere it does nothing.
void CWeightDlg::OnOK()
{
    CWnd* focus = GetFocus();
    if (!focus)
        return;
    if (focus->m_hWnd == m_weightEdit.m_hWnd)
        OnEnterWeight();
    else if (focus->m_hWnd == m_goalEdit.m_hWnd)
        OnEnterGoal();
}

void CWeightDlg::OnCancel()
{
    // Escape leaves the goal field as a cancel: what was typed there and not taken is dropped.
    m_ending = true;
    // Comes after the flag, since closing can take the focus from the goal field, and
    // OnGoalKillFocus then looks at m_ending.
    CDialog::OnCancel();
}

// Checks, saves and shows the weight typed for m_day. "82,5" becomes 825 tenths, is written by
// WeightSetDay, and comes back in now, the file's new content, from which the window is redrawn.
void CWeightDlg::OnEnterWeight()
{
    CString text;
    m_weightEdit.GetWindowText(text);
    int tenths = 0;
    const WeightInputError error = WeightParseInput(text.View(), tenths);
    // Written for good input too, so that the message of an earlier attempt does not stay.
    SetDlgItemText(IDC_WEIGHT_PROBLEM, WeightInputText(error));
    m_weightEdit.SetAccessibleDescription(error == WeightInputError::None ? "In kg, zoals 82,5. Enter bewaart het."
                                                                          : WeightInputText(error));
    if (error != WeightInputError::None) {
        // The text stays for the user to correct.
        MessageBeep(MB_ICONEXCLAMATION);
        // Said as well: a reader does not say the field's new description by itself.
        AfxAnnounce(WeightInputText(error));
        m_weightEdit.SetFocus();
        return;
    }
    CWeightFile now;
    const CFileResult result = WeightSetDay(m_weightPath, m_logPath, CWeighing{m_day, tenths}, &now);
    // On failure the typed text is left alone, so that Return can try again; Take does not touch
    // this field.
    if (result.Failed()) {
        AfxMessageBox(WeightProblemText(m_weightPath, WeightAction::Saving, result), MB_OK | MB_ICONEXCLAMATION);
        if (result.problem == FileProblem::NotWritten) // the file as it stands, which another copy may have changed
            Take(now);
        m_weightEdit.SetFocus();
        return;
    }
    m_changed = true;
    m_readFailed = false;
    Take(now);
    // Take has selected the newest weighing; this moves the selection to the one just entered.
    // When m_day lies outside the period no row matches and the newest stays selected.
    for (std::size_t i = m_shown.begin; i < m_shown.end; ++i)
        if (m_trend[i].day == m_day)
            Select(static_cast<int>(i - m_shown.begin));
    // Puts the value in the window's own notation. OnFollowFiles compares the field with that
    // notation to see whether something is being typed.
    m_weightEdit.SetWindowText(KgText(tenths / 10.0));
    m_weightEdit.SetFocus();
    m_weightEdit.SetSel(0, -1);
}

// Leaving the field takes the goal just as Return does, except while the window is closing.
void CWeightDlg::OnGoalKillFocus()
{
    if (!m_ending && !IsEnded())
        OnEnterGoal();
}

// Reached by Return and by leaving the field. After Return the field holds m_goalText again, so
// leaving it afterwards stops at the comparison below and nothing is saved twice.
void CWeightDlg::OnEnterGoal()
{
    CString text;
    m_goalEdit.GetWindowText(text);
    if (text == m_goalText)
        return;
    int tenths = 0;
    // A blank field is a valid answer that removes the goal; tenths then stays 0.
    const bool none = Trimmed(text).empty();
    const WeightInputError error = none ? WeightInputError::None : WeightParseInput(text.View(), tenths);
    SetDlgItemText(IDC_WEIGHT_GOAL_PROBLEM, WeightInputText(error));
    if (error != WeightInputError::None) {
        MessageBeep(MB_ICONEXCLAMATION);
        // The reason shows beside the field, which a reader does not read by itself.
        AfxAnnounce(WeightInputText(error));
        return;
    }
    // The goal counts in the window before it is saved, so a failed save costs only the setting.
    // For 750 tenths the field shows "75,0" and the settings get "75.0".
    m_goal = tenths;
    m_goalText = none ? CString() : KgText(tenths / 10.0);
    m_goalEdit.SetWindowText(m_goalText);
    m_chart.SetGoal(m_goal);
    ShowSummary();
    CWinApp* app = AfxGetApp();
    // For an empty field a null pointer is passed instead of this text, which removes the key from
    // the settings.
    const std::string setting = GoalSetting(tenths);
    if (app && !app->WriteProfileString(kSettingsWeightSection, kSettingsGoalKey, none ? nullptr : setting.c_str()))
        AfxMessageBox(WeightGoalNotSavedText(), MB_OK | MB_ICONEXCLAMATION);
}

// Removes the selected weighing, for the button as well as the Delete key. The selection is read
// from the chart, which Select keeps level with the table.
void CWeightDlg::OnDelete()
{
    const int index = m_chart.GetCurSel();
    if (index < 0 || index >= m_chart.GetCount()) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce("Er is niets verwijderd: kies eerst een weging");
        return;
    }
    // The day is taken before the write, because Take replaces the chart's data and the index then
    // points at another weighing.
    const int day = m_chart.GetData()[static_cast<std::size_t>(index)].day;
    CWeightFile now;
    const CFileResult result = WeightRemoveDay(m_weightPath, m_logPath, day, &now);
    if (result.Failed()) {
        AfxMessageBox(WeightProblemText(m_weightPath, WeightAction::Removing, result), MB_OK | MB_ICONEXCLAMATION);
        if (result.problem == FileProblem::NotWritten)
            Take(now);
        return;
    }
    m_changed = true;
    // Take selects the newest, so the place is restored below. Of five weighings, removing index 2
    // selects index 2 again, the next one; removing index 4 gives min(4, 3) = 3; removing the only
    // one gives -1, no selection.
    Take(now);
    // The selection moves to the next weighing, or to the one before when it was the last.
    Select(std::min(index, m_chart.GetCount() - 1));
    // Only when the day in the field was removed; for another day, text being typed there is kept.
    if (day == m_day)
        ShowDayWeight();
}

// Brings in changes made to the settings or the weight file while the window is open, without
// disturbing what the user is typing or has selected.
LRESULT CWeightDlg::OnFollowFiles(WPARAM file, LPARAM)
{
    if (file == kFollowSettings) {
        // The goal follows unless one is being typed; the BMI at the trend takes the height anew.
        int goal = 0;
        const CString setting = AfxGetApp()->GetProfileString(kSettingsWeightSection, kSettingsGoalKey, "");
        // A goal that is gone or does not parse counts as no goal here, whatever the parser left
        // in the variable.
        if (WeightParseInput(setting.View(), goal) != WeightInputError::None)
            goal = 0;
        CString field;
        m_goalEdit.GetWindowText(field);
        // With typed text in the field the old goal stays in force, until OnEnterGoal takes or
        // refuses that text.
        if (goal != m_goal && field == m_goalText) {
            m_goal = goal;
            m_goalText = goal > 0 ? KgText(goal / 10.0) : CString();
            m_goalEdit.SetWindowText(m_goalText);
            m_chart.SetGoal(m_goal);
        }
        ShowSummary();
        return 0;
    }
    // Unreadable now: what is shown stays; the next write tells what is wrong.
    CWeightFile now;
    if (WeightReadFile(m_weightPath, now).Failed())
        return 0;
    // Compared on day and weight, over the full length of both lists. Stopping here when they are
    // equal spares the redraw, which would move the selection to the newest weighing.
    const std::vector<CWeighing> weighings = now.Weighings();
    const bool same = std::equal(
        weighings.begin(), weighings.end(), m_trend.begin(), m_trend.end(),
        [](const CWeighing& w, const CWeightTrendPoint& p) { return w.day == p.day && w.tenths == p.tenths; });
    // Our own write, or one that changed nothing shown.
    if (same)
        return 0;
    // The selection is remembered by day and not by index, as weighings added or removed earlier
    // shift the indexes.
    const int selected = m_chart.GetCurSel();
    const int day = selected >= 0 ? m_chart.GetData()[static_cast<std::size_t>(selected)].day : -1;
    CString before;
    m_weightEdit.GetWindowText(before);
    // What the weight field would show for m_day according to m_trend. It has to be asked before
    // Take, which replaces the trend it reads.
    const auto dayWeight = [this] {
        const auto at =
            std::find_if(m_trend.begin(), m_trend.end(), [this](const CWeightTrendPoint& p) { return p.day == m_day; });
        return at == m_trend.end() ? CString() : KgText(at->tenths / 10.0);
    };
    const CString shownBefore = dayWeight();
    m_readFailed = false;
    Take(now);
    const std::vector<CWeightTrendPoint>& shown = m_chart.GetData();
    const auto at =
        std::find_if(shown.begin(), shown.end(), [day](const CWeightTrendPoint& p) { return p.day == day; });
    // When the selected weighing is no longer shown, the newest stays selected, as ShowPeriod left
    // it.
    if (at != shown.end())
        Select(static_cast<int>(at - shown.begin()));
    // The field held just what the old file gave, so nothing was being typed and it may follow the
    // new weight.
    if (before == shownBefore)
        ShowDayWeight();
    return 0;
}
