// The overview of the weeks ("Overzicht"): a bar chart of the logged days of a period with a
// table of the same days beside it, for the keyboard and screen readers; the period's average;
// and the export of the whole log as CSV. Choosing a day (a click on its bar, Return, a
// double-click in the table) ends the window with IDOK and ChosenDay set; the caller shows it.
//
// The weight trend of the weight file is drawn over the bars, and the table tells it on the
// logged days that were weighed. Each day is weighed against the budget in force on it (the
// diet's 40, or the user's own), and each week's total against the budgets of its days. The
// period chosen is kept in the settings for the next opening.
#pragma once

#include "controls/DayChart.h"
#include "daylog/LogDays.h"
#include "daylog/Overview.h"
#include "daylog/WeightTrend.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"
#include "toolkit/FileWatch.h"
#include "toolkit/core/Time.h"

#include <vector>

class COverviewDlg : public CDialog {
public:
    // weightPath: the weight file, for the trend. dataFiles: the data folder's files, which the
    // export never writes over. budgets: the budget of each day.
    COverviewDlg(CString logPath, CString weightPath, std::vector<CString> dataFiles, CBudgetHistory budgets = {},
                 CWnd* parent = nullptr);

    // The text that tells a day, as the label shows it: "za 12-05-2002: 23.50 punten".
    static CString DayText(const COverviewDay& day);
    // What the chart's colours stand for in a period: its budget when it has one, the palette's
    // text colour for the budget's line ("zwart", or "wit" when light).
    static CString LegendText(const COverview& overview, bool lightText);

    // The period the window opens with: the one the user chose last, else the one that shows the
    // whole diary as large as it can (OverviewFirstPeriod).
    static OverviewPeriod OpeningPeriod(const std::vector<CLogDatedDay>& days, int today);

    void ShowPeriod(OverviewPeriod period);
    OverviewPeriod GetPeriod() const { return m_period; }
    // Saves the whole log as CSV where the user chooses, but never over one of the data files.
    void OnExport();
    // "Afdrukken..." (Ctrl+P): the report ("Rapport") of the period shown.
    void OnReport();
    static constexpr UINT IDM_REPORT = 0x0010; // its item in the window's menu

    // The day chosen to be shown, valid when the window ended with one.
    bool HasChosenDay() const { return m_hasChosen; }
    CTime ChosenDay() const { return m_chosen; }

    CDayChart m_chart;
    CListCtrl m_table;

    // The log and the weight file changed while the window is open (by a save behind it, or a
    // sync tool): the days and the trend are read again, the selected day kept by its date.
    static constexpr UINT WM_FOLLOW_FILES = WM_APP + 31;
    LRESULT OnFollowFiles(WPARAM file, LPARAM watch);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Return chooses the selected day.
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnSysCommand(UINT id, LPARAM lParam);
    const CMessageTable& GetMessageMap() const override;

    void OnFourWeeks() { ChoosePeriod(OverviewPeriod::FourWeeks); }
    void OnEightWeeks() { ChoosePeriod(OverviewPeriod::EightWeeks); }
    void OnYear() { ChoosePeriod(OverviewPeriod::Year); }
    void OnAll() { ChoosePeriod(OverviewPeriod::All); }
    // The user's choice: shown, and kept in the settings.
    void ChoosePeriod(OverviewPeriod period);
    void OnChartSelChange();
    void OnChartHotChange();
    void OnChartActivate();
    void OnTableChange(NMHDR* header, LRESULT* result);
    void OnTableDblClk(NMHDR* header, LRESULT* result);

private:
    void Select(int index);
    void ShowDayText();
    void Choose(int index);

    CString m_logPath;
    CString m_weightPath;
    std::vector<CString> m_dataFiles;
    CBudgetHistory m_budgets;
    std::vector<CLogDatedDay> m_days;
    // The trend of every weighing, read once at the opening.
    std::vector<CWeightTrendPoint> m_trend;
    bool m_readFailed = false;
    OverviewPeriod m_period = OverviewPeriod::EightWeeks;
    bool m_hasChosen = false;
    CTime m_chosen;
};
