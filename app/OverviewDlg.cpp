#include "OverviewDlg.h"

#include "ReportDlg.h"

#include "daylog/AtomicFile.h"
#include "daylog/Export.h"
#include "planner/Messages.h"
#include "planner/Settings.h"
#include "toolkit/Desktop.h"
#include "toolkit/FileDialog.h"
#include "toolkit/FileWatch.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const char* const kWeekdays[] = {"ma", "di", "wo", "do", "vr", "za", "zo"};
// The period the user chose last time; none when nothing (valid) is kept.
std::optional<OverviewPeriod> KeptPeriod()
{
    return ChartPeriodOfName(AfxGetApp()->GetProfileString(kSettingsPeriodSection, kSettingsOverviewKey));
}

// A trend in kilograms with one decimal, the Dutch way: "82,3".
CString TrendText(double kg)
{
    CString text;
    text.Format("%.1f", kg);
    text.Replace(".", ",");
    return text;
}

// A budget as the table writes points: "45", or "45.50" with decimals.
CString BudgetText(double budget)
{
    CString text;
    if (budget == static_cast<int>(budget))
        text.Format("%d", static_cast<int>(budget));
    else
        text.Format("%.2f", budget);
    return text;
}

CString DateText(int dayNumber)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(dayNumber, year, month, day);
    CString text;
    text.Format("%s %02d-%02d-%04d", kWeekdays[OverviewWeekday(dayNumber)], day, month, year);
    return text;
}

} // namespace

COverviewDlg::COverviewDlg(CString logPath, CString weightPath, std::vector<CString> dataFiles, CBudgetHistory budgets,
                           CWnd* parent)
    : CDialog(IDD_OVERVIEW, parent), m_logPath(std::move(logPath)), m_weightPath(std::move(weightPath)),
      m_dataFiles(std::move(dataFiles)), m_budgets(std::move(budgets))
{
}

const CMessageTable& COverviewDlg::GetMessageMap() const
{
    static const CMessageTable table =
        CMessageTable::Of(CDialog::GetMessageMap())
            .On(WM_FOLLOW_FILES, &COverviewDlg::OnFollowFiles)
            .OnCommand(BN_CLICKED, IDC_PERIOD_4WEEKS, &COverviewDlg::OnFourWeeks)
            .OnCommand(BN_CLICKED, IDC_PERIOD_8WEEKS, &COverviewDlg::OnEightWeeks)
            .OnCommand(BN_CLICKED, IDC_PERIOD_YEAR, &COverviewDlg::OnYear)
            .OnCommand(BN_CLICKED, IDC_PERIOD_ALL, &COverviewDlg::OnAll)
            .On(WM_SYSCOMMAND, &COverviewDlg::OnSysCommand)
            .OnCommand(BN_CLICKED, IDC_EXPORT, &COverviewDlg::OnExport)
            .OnCommand(BN_CLICKED, IDC_OVERVIEW_REPORT, &COverviewDlg::OnReport)
            .OnCommand(CDayChart::kSelChange, IDC_OVERVIEW_CHART, &COverviewDlg::OnChartSelChange)
            .OnCommand(CDayChart::kHotChange, IDC_OVERVIEW_CHART, &COverviewDlg::OnChartHotChange)
            .OnCommand(CDayChart::kActivate, IDC_OVERVIEW_CHART, &COverviewDlg::OnChartActivate)
            .OnNotify(LVN_ITEMCHANGED, IDC_OVERVIEW_LIST, &COverviewDlg::OnTableChange)
            .OnNotify(NM_DBLCLK, IDC_OVERVIEW_LIST, &COverviewDlg::OnTableDblClk);
    return table;
}

void COverviewDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_OVERVIEW_CHART, m_chart);
    DDX_Control(dx, IDC_OVERVIEW_LIST, m_table);
}

BOOL COverviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // In dialog units, so that the columns grow with the desktop's font (105, 53, 53, 72 and 109
    // pixels at a 9-point font: "ma 14-12-2026" and a day of 123.45 points fit, and a week of
    // "864.50 / 1400.00").
    const auto units = [this](int width) {
        CRect r(width, 0, 0, 0);
        MapDialogRect(&r);
        return static_cast<int>(r.left);
    };
    m_table.InsertColumn(0, "Datum", LVCFMT_LEFT, units(60));
    m_table.InsertColumn(1, "Punten", LVCFMT_RIGHT, units(30));
    m_table.InsertColumn(2, "Trend", LVCFMT_RIGHT, units(30));
    m_table.InsertColumn(3, "Gem. week", LVCFMT_RIGHT, units(41));
    m_table.InsertColumn(4, "Week", LVCFMT_RIGHT, units(62));
    // One pass over the log, whatever period is chosen later.
    const CFileResult read = LogReadAllDays(m_logPath, m_days);
    m_readFailed = read.Failed();
    if (m_readFailed)
        AfxMessageBox(LogProblemText(read), MB_OK | MB_ICONEXCLAMATION);
    // The same for the weights. A weight file that cannot be read shows no trend, without a
    // box: the weight window is where it is told.
    CWeightFile weights;
    if (!m_weightPath.IsEmpty() && !WeightReadFile(m_weightPath, weights).Failed())
        m_trend = WeightTrendOf(weights.Weighings());
    const CTime today = CTime::GetCurrentTime();
    ShowPeriod(OpeningPeriod(m_days, OverviewDayNumber(today.GetYear(), today.GetMonth(), today.GetDay())));
    // The report of the period shown, in the window's menu too.
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, IDM_REPORT, "Af&drukken...\tCtrl+P");
    }
    std::vector<CString> followed = {m_logPath};
    if (!m_weightPath.IsEmpty())
        followed.push_back(m_weightPath);
    AfxWatchFiles(this, WM_FOLLOW_FILES, followed);
    // The table is where the keyboard starts: the arrow keys walk the days, and the chart follows.
    m_table.SetFocus();
    return FALSE;
}

OverviewPeriod COverviewDlg::OpeningPeriod(const std::vector<CLogDatedDay>& days, int today)
{
    // A period the user chose wins; else the one that shows the whole diary as large as it can.
    const std::optional<OverviewPeriod> kept = KeptPeriod();
    return kept ? *kept : OverviewFirstPeriod(days, today);
}

void COverviewDlg::ShowPeriod(OverviewPeriod period)
{
    m_period = period;
    const CTime today = CTime::GetCurrentTime();
    COverview overview = OverviewOf(m_days, period, today.GetYear(), today.GetMonth(), today.GetDay(), m_budgets);
    const CWeightPeriod weighed =
        WeightPeriodOf(m_trend, period, OverviewDayNumber(today.GetYear(), today.GetMonth(), today.GetDay()));
    const std::vector<CWeightTrendPoint> trend(m_trend.begin() + static_cast<std::ptrdiff_t>(weighed.begin),
                                               m_trend.begin() + static_cast<std::ptrdiff_t>(weighed.end));
    // "Alles" reaches as far as the weighings do, too.
    if (period == OverviewPeriod::All && !trend.empty()) {
        overview.first = std::min(overview.first, trend.front().day);
        overview.last = std::max(overview.last, trend.back().day);
    }
    m_chart.SetData(overview);
    m_chart.SetTrend(trend);

    // The table has the logged days only, row for bar; a day weighed but not logged shows in
    // the line alone.
    m_table.DeleteAllItems();
    auto weighing = trend.begin();
    auto week = overview.weeks.begin();
    for (const COverviewDay& day : overview.days) {
        const int row = m_table.InsertItem(m_table.GetItemCount(), DateText(day.number));
        CString points;
        points.Format("%.2f", day.total);
        m_table.SetItemText(row, 1, points);
        // The chart shows such a day red; a screen reader hears it said.
        if (BudgetIsOver(day.total, day.budget))
            m_table.SetItemAccessibleText(row, 1, points + ", meer dan je budget van " + BudgetText(day.budget));
        while (weighing != trend.end() && weighing->day < day.number)
            ++weighing;
        if (weighing != trend.end() && weighing->day == day.number)
            m_table.SetItemText(row, 2, TrendText(weighing->trend));
        // Each row holds the average of its week, Monday to Sunday, as the chart's week stroke.
        while (week != overview.weeks.end() && week->monday + 7 <= day.number)
            ++week;
        if (week != overview.weeks.end()) {
            CString average;
            average.Format("%.2f", week->average);
            m_table.SetItemText(row, 3, average);
            // And the week's total against the budgets of its days, as the main window's tip.
            CString total, spoken;
            total.Format("%.2f / %.2f", week->total, week->budget);
            spoken.Format("%.2f van %.2f punten", week->total, week->budget);
            m_table.SetItemText(row, 4, total);
            m_table.SetItemAccessibleText(row, 4, spoken);
        }
    }
    // The newest day first in sight: it is the one most often looked for.
    if (m_table.GetItemCount() > 0)
        m_table.EnsureVisible(m_table.GetItemCount() - 1);

    int y = 0, m = 0, d = 0;
    OverviewDateOfDayNumber(overview.first, y, m, d);
    CString text;
    text.Format("%s: %02d-%02d-%04d t/m ", ChartPeriodName(period), d, m, y);
    OverviewDateOfDayNumber(overview.last, y, m, d);
    CString last;
    last.Format("%02d-%02d-%04d", d, m, y);
    SetDlgItemText(IDC_OVERVIEW_PERIOD, text + last);

    if (overview.days.empty()) {
        text = m_readFailed ? "De log kon niet gelezen worden." : "Geen dagen gelogd in deze periode.";
    } else {
        text.Format("Gemiddelde van de periode: %.2f punten per dag, over %d %s.", overview.average,
                    static_cast<int>(overview.days.size()), overview.days.size() == 1 ? "dag" : "dagen");
    }
    SetDlgItemText(IDC_OVERVIEW_AVERAGE, text);
    // The budget's line is in the palette's text colour, black on a light background and white on
    // a dark one, and the legend says which.
    SetDlgItemText(IDC_OVERVIEW_LEGEND, LegendText(overview, AfxRelativeLuminance(CDayChart::Colors().text) > 0.5));
    ShowDayText();
}

CString COverviewDlg::LegendText(const COverview& overview, bool lightText)
{
    // One budget through the period is named; budgets that change in it are the days' own.
    const bool one = overview.budgets.size() <= 1;
    const CString budget =
        one ? BudgetText(overview.budgets.empty() ? kDietDailyPoints : overview.budgets.front().Points()) + " punten"
            : CString();
    return CString("Rood: meer dan ") + (one ? budget : CString("het budget van de dag")) +
           ". Lijnen: " + (lightText ? "wit " : "zwart ") + (one ? budget : CString("het dagbudget")) +
           ", groen het gemiddelde, oranje het gemiddelde van de week.\n"
           "Paars: de gewichtstrend, in kg op de schaal rechts.";
}

void COverviewDlg::ChoosePeriod(OverviewPeriod period)
{
    ShowPeriod(period);
    // Written only when it changes: a click on the period already kept leaves the file alone.
    const char* name = ChartPeriodName(period);
    CWinApp* app = AfxGetApp();
    if (!(app->GetProfileString(kSettingsPeriodSection, kSettingsOverviewKey) == name))
        app->WriteProfileString(kSettingsPeriodSection, kSettingsOverviewKey, name);
}

CString COverviewDlg::DayText(const COverviewDay& day)
{
    CString text;
    text.Format("%s: %.2f punten", DateText(day.number).GetString(), day.total);
    return text;
}

// The bar under the mouse is told while the mouse is there, else the selected one.
void COverviewDlg::ShowDayText()
{
    const int index = m_chart.GetHot() >= 0 ? m_chart.GetHot() : m_chart.GetCurSel();
    CString text = "Wijs een staaf aan of kies een dag in de tabel.";
    if (index >= 0)
        text = DayText(m_chart.GetData().days[static_cast<std::size_t>(index)]);
    SetDlgItemText(IDC_OVERVIEW_DAY, text);
}

void COverviewDlg::Select(int index)
{
    m_chart.SetCurSel(index);
    m_table.SetItemState(-1, 0, LVIS_SELECTED);
    if (index >= 0)
        m_table.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ShowDayText();
}

void COverviewDlg::OnChartSelChange()
{
    Select(m_chart.GetCurSel());
}

void COverviewDlg::OnChartHotChange()
{
    ShowDayText();
}

void COverviewDlg::OnChartActivate()
{
    Choose(m_chart.GetCurSel());
}

void COverviewDlg::OnTableChange(NMHDR* header, LRESULT*)
{
    Select(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
}

void COverviewDlg::OnTableDblClk(NMHDR* header, LRESULT*)
{
    Choose(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
}

void COverviewDlg::OnOK()
{
    Choose(m_chart.GetCurSel());
}

void COverviewDlg::Choose(int index)
{
    if (index < 0 || index >= m_chart.GetCount())
        return;
    const COverviewDay& day = m_chart.GetData().days[static_cast<std::size_t>(index)];
    // Noon, so that no change of daylight saving time moves the date.
    m_chosen = CTime(day.year, day.month, day.day, 12, 0, 0);
    m_hasChosen = true;
    EndDialog(IDOK);
}

void COverviewDlg::OnExport()
{
    CFileDialog dialog(FALSE, "csv", "minvaro.csv", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "CSV-bestanden (*.csv)|*.csv|Alle bestanden (*)|*||", this);
    dialog.m_title = "Log exporteren als CSV";
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // An export over one of the data files would lose the user's days or foods; read again
    // rather than reuse the days shown, as the export is of the log as it is now.
    std::vector<CLogDatedDay> days;
    CFileResult result = ExportTargetIn(path, m_dataFiles);
    if (!result.Failed())
        result = LogReadAllDays(m_logPath, days);
    if (!result.Failed())
        result = FileReplace(path, ExportCsvOf(days));
    if (result.Failed())
        AfxMessageBox(ExportProblemText(path, result), MB_OK | MB_ICONEXCLAMATION);
}

void COverviewDlg::OnReport()
{
    CWinApp* app = AfxGetApp();
    CReportSources sources{m_logPath, m_weightPath,
                           app && app->m_pszProfileName ? CString(app->m_pszProfileName) : CString()};
    CReportDlg report(std::move(sources), m_dataFiles, COverviewSpan{m_chart.GetData().first, m_chart.GetData().last},
                      this);
    report.DoModal();
}

void COverviewDlg::OnSysCommand(UINT id, LPARAM)
{
    if ((id & 0xFFF0) == IDM_REPORT)
        OnReport();
    else
        Default(); // the desktop's own items are the layer's
}

BOOL COverviewDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == 'P' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        OnReport();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT COverviewDlg::OnFollowFiles(WPARAM, LPARAM)
{
    // Unreadable now: what is shown stays, rather than a box at every notice.
    std::vector<CLogDatedDay> days;
    if (LogReadAllDays(m_logPath, days).Failed())
        return 0;
    std::vector<CWeightTrendPoint> trend = m_trend;
    CWeightFile weights;
    if (!m_weightPath.IsEmpty() && !WeightReadFile(m_weightPath, weights).Failed())
        trend = WeightTrendOf(weights.Weighings());
    const auto sameDay = [](const CLogDatedDay& a, const CLogDatedDay& b) {
        return a.key == b.key && a.content == b.content;
    };
    const auto samePoint = [](const CWeightTrendPoint& a, const CWeightTrendPoint& b) {
        return a.day == b.day && a.tenths == b.tenths;
    };
    // A save of a day as it was, or a change elsewhere in the file: nothing moves.
    if (std::equal(days.begin(), days.end(), m_days.begin(), m_days.end(), sameDay) &&
        std::equal(trend.begin(), trend.end(), m_trend.begin(), m_trend.end(), samePoint))
        return 0;
    const int selected = m_chart.GetCurSel();
    const int number = selected >= 0 ? m_chart.GetData().days[static_cast<std::size_t>(selected)].number : -1;
    m_days = std::move(days);
    m_trend = std::move(trend);
    m_readFailed = false;
    ShowPeriod(m_period);
    const std::vector<COverviewDay>& shown = m_chart.GetData().days;
    const auto at =
        std::find_if(shown.begin(), shown.end(), [number](const COverviewDay& d) { return d.number == number; });
    Select(at == shown.end() ? -1 : static_cast<int>(at - shown.begin()));
    return 0;
}
