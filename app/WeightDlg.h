// "Gewicht": the weight journey. The field at the top takes the weight of the day the main
// window shows (Ctrl+G, the weight, Return); below it the weighings of a period as a chart with
// their trend, and as a table for the keyboard and screen readers, the trend's pace, the BMI at
// the trend and the goal ("Streefgewicht") with when the trend reaches it. Every change goes to
// the weight file at once (daylog/WeightFile.h); the window stays open until Escape or "Sluiten".
//
// "Now" for the trend, the pace, the projection and the period's end is the clock's today
// (CTime::GetCurrentTime, the clock seam), whatever day the field is for.
#pragma once

#include "controls/WeightChart.h"
#include "daylog/WeightFile.h"
#include "daylog/WeightTrend.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"
#include "toolkit/FileWatch.h"
#include "toolkit/core/Time.h"

#include <vector>

// The goal field tells its parent when it loses the focus (WM_COMMAND, kLeft), so that a goal
// typed and left without Return is taken too.
class CWeightGoalEdit : public CEdit {
public:
    enum : UINT { kLeft = 0x0200 };

protected:
    const CMessageTable& GetMessageMap() const override;
    void OnKillFocus(CWnd* next);
};

class CWeightDlg : public CDialog {
public:
    // day: the day the field is for; logPath: the day log, whose folder lock guards the writes.
    CWeightDlg(CString weightPath, CString logPath, const CTime& day, CWnd* parent = nullptr);

    // Whether the window changed the weight file, so that the caller can follow it.
    bool Changed() const { return m_changed; }

    // A date as the table and the field's caption show it: "ma 14-12-2026".
    static CString DateText(int dayNumber);
    // Kilograms to one decimal with the Dutch comma: "82,5", "-0,4".
    static CString KgText(double kg);
    // The pace of the weighings up to today as the window says it: "Tempo: -0,8 kg per week (nog
    // onzeker: 5 wegingen in 6 dagen)", or what it still needs.
    static CString PaceText(const std::vector<CWeightTrendPoint>& trend, int today);

    void ShowPeriod(OverviewPeriod period);
    OverviewPeriod GetPeriod() const { return m_period; }
    // Takes the field's weight for the day (Return in the field).
    void OnEnterWeight();
    // Takes the goal field's goal (Return in it, or leaving it).
    void OnEnterGoal();
    // Removes the selected weighing (Delete in the table or the chart, "Verwijderen").
    void OnDelete();

    CEdit m_weightEdit;
    CWeightGoalEdit m_goalEdit;
    CWeightChart m_chart;
    CListCtrl m_table;

    // The weight file and the settings changed while the window is open (a sync tool): the
    // weighings and the goal follow, the selected weighing kept by its day; what is being typed
    // in a field stays.
    static constexpr UINT WM_FOLLOW_FILES = WM_APP + 32;
    enum FollowedFile : WPARAM { kFollowWeights, kFollowSettings };
    LRESULT OnFollowFiles(WPARAM file, LPARAM watch);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Return takes what was typed in the field that has the focus.
    void OnOK() override;
    void OnCancel() override;
    const CMessageTable& GetMessageMap() const override;

    void OnFourWeeks() { ChoosePeriod(OverviewPeriod::FourWeeks); }
    void OnEightWeeks() { ChoosePeriod(OverviewPeriod::EightWeeks); }
    void OnYear() { ChoosePeriod(OverviewPeriod::Year); }
    void OnAll() { ChoosePeriod(OverviewPeriod::All); }
    void OnChartSelChange();
    void OnTableChange(NMHDR* header, LRESULT* result);
    void OnGoalKillFocus();

private:
    void ChoosePeriod(OverviewPeriod period);
    // Takes the file as it now stands: one pass over its weighings for the trend.
    void Take(const CWeightFile& file);
    void ShowDayWeight();
    void ShowSummary();
    void Select(int index);
    int Today() const;

    CString m_weightPath;
    CString m_logPath;
    int m_day = 0; // the field's day, a day number
    std::vector<CWeightTrendPoint> m_trend;
    CWeightPeriod m_shown;
    OverviewPeriod m_period = OverviewPeriod::EightWeeks;
    int m_goal = 0;     // tenths; 0 for none
    CString m_goalText; // the goal field as last taken, so that leaving it unchanged writes nothing
    bool m_readFailed = false;
    bool m_changed = false;
    bool m_ending = false;
};
