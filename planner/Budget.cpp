// Where the day stands against its budget (the diet's 40 points, or the user's own budget in
// force on the day): the total turns red above it, and its tip says how many points are left or
// how many too many, so colour is not the only sign; and how the week so far stands against the
// budgets of its seven days.
#include "daylog/LogDays.h"
#include "daylog/Overview.h"
#include "diet/Diet.h"
#include "planner/DietDlg.h"
#include "planner/Settings.h"
#include "toolkit/CommCtrl.h"
#include "toolkit/Desktop.h"
#include "toolkit/core/ProfileFile.h"

namespace {

constexpr COLORREF kOverBudgetColor = RGB(204, 0, 0);

CString Standing(double points, double budget)
{
    CString standing;
    if (BudgetIsOver(points, budget))
        standing.Format("%.2f punten te veel", points - budget);
    else
        standing.Format("Nog %.2f punten", budget - points);
    return standing;
}

} // namespace

int CDietDlg::ShownDayNumber() const
{
    return OverviewDayNumber(m_date.GetYear(), m_date.GetMonth(), m_date.GetDay());
}

double CDietDlg::DayBudget() const
{
    return m_budget.On(ShownDayNumber());
}

void CDietDlg::ReadBudget()
{
    const CWinApp* app = AfxGetApp();
    std::string bytes;
    // A settings file that cannot be read now (another program halfway through replacing it)
    // leaves the budget as it was; at the start that is the diet's.
    if (!app || !app->m_pszProfileName || !*app->m_pszProfileName || !AfxReadProfileFile(app->m_pszProfileName, bytes))
        return;
    m_budget = BudgetHistoryOfSettings(bytes, kSettingsBudgetSection);
}

void CDietDlg::ReadWeek()
{
    const int day = ShownDayNumber();
    const int monday = day - OverviewWeekday(day);
    std::vector<CLogDatedDay> days;
    m_weekOthers = 0;
    // A log that cannot be read is told of where the shown day is read; the week then counts
    // the shown day alone.
    if (m_logPath.IsEmpty() || LogReadDaysBetween(m_logPath, monday, monday + 6, days).Failed())
        return;
    for (const CLogDatedDay& other : days)
        if (OverviewDayNumber(other.year, other.month, other.day) != day)
            m_weekOthers += other.total;
}

void CDietDlg::FollowBudget()
{
    ReadBudget();
    ShowBudget();
}

void CDietDlg::ShowBudget()
{
    // The label asks for its colour again when it paints.
    if (m_totalLabel.m_hWnd)
        m_totalLabel.Invalidate();
    ShowTotalDescription();
}

LRESULT CDietDlg::OnCtlColorStatic(WPARAM wParam, LPARAM lParam)
{
    if (!m_totalLabel.m_hWnd || reinterpret_cast<HWND>(lParam) != m_totalLabel.m_hWnd)
        return 0;
    auto* dc = reinterpret_cast<CDC*>(wParam);
    // Both colours every time: the label keeps the last colour it was given. The red is made
    // darker or lighter where the face of a light or dark palette needs it to be read.
    dc->SetTextColor(BudgetIsOver(m_shownDay.TotalPoints(), DayBudget())
                         ? AfxReadableColor(kOverBudgetColor, GetSysColor(COLOR_BTNFACE))
                         : GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockBrush(NULL_BRUSH));
}

CString CDietDlg::TotalTipText() const
{
    CString text;
    for (const CString& line : TotalTipLines())
        text += (text.IsEmpty() ? "" : "\n") + line;
    return text;
}

std::vector<CString> CDietDlg::TotalTipLines() const
{
    CString explanation;
    AfxLoadString(IDS_TIP_TOTAL, explanation);
    std::vector<CString> lines = {explanation};
    const int day = ShownDayNumber();
    const double budget = m_budget.On(day);
    // The explanation is the diet's own; a budget of one's own is said after it.
    if (m_budget.HundredthsOn(day) != kBudgetDietHundredths) {
        CString own;
        own.Format("Je eigen dagbudget op deze dag: %.2f punten.", budget);
        lines.push_back(own);
    }
    lines.push_back(Standing(m_shownDay.TotalPoints(), budget));
    CString week;
    week.Format("Deze week: %.2f van %.2f punten", m_weekOthers + m_shownDay.TotalPoints(),
                m_budget.Week(day - OverviewWeekday(day)));
    lines.push_back(week);
    return lines;
}

void CDietDlg::OnTotalTipText(NMHDR* header, LRESULT* result)
{
    m_totalTip = TotalTipText();
    reinterpret_cast<TOOLTIPTEXTA*>(header)->lpszText = m_totalTip.GetString();
    *result = 0;
}

void CDietDlg::ShowTotalDescription()
{
    // A screen reader hears the tip as one sentence, where the day stands included: the colour
    // says nothing to it.
    if (!m_totalLabel.m_hWnd)
        return;
    // One sentence a line, so that the figures are not read as one.
    CString spoken;
    for (CString line : TotalTipLines()) {
        line = CTipWindow::SpokenText(line);
        line.TrimRight();
        if (!line.IsEmpty() && line[line.GetLength() - 1] != '.')
            line += ".";
        spoken += (spoken.IsEmpty() ? "" : " ") + line;
    }
    m_totalLabel.SetAccessibleDescription(spoken);
}

void CDietDlg::DescribeTotal()
{
    // The colour depends on the day's budget too: another day with the same total shows the same
    // text, which alone would not paint the label again.
    if (m_totalLabel.m_hWnd)
        m_totalLabel.Invalidate();
    ShowTotalDescription();
    // And hears each new total wherever the focus is (a reader speaks a changed text only of the
    // control with the focus, which a label never has), above the budget with how far above.
    CString total;
    m_totalLabel.GetWindowText(total);
    total.TrimRight();
    AfxAnnounce(total);
    if (BudgetIsOver(m_shownDay.TotalPoints(), DayBudget()))
        AfxAnnounce(Standing(m_shownDay.TotalPoints(), DayBudget()));
}
