// "Budget" (Ctrl+B): the daily budget of one's own ("Dagbudget"), from the day the main window
// shows on; where the budget in force comes from; and below it what the weight says the budget
// should be, for the tempo wanted ("Tempo"), with its reasons, and "Als dagbudget nemen", which
// sets the suggestion as the budget from the shown day. Nothing is ever set without the user's
// press. Every change goes to the settings at once (daylog/Budget.h holds the rules); the window
// stays open until Escape or "Sluiten".
//
// "Now" for the suggestion is the clock's today (CTime::GetCurrentTime), as in the weight window,
// whatever day the main window shows.
#pragma once

#include "daylog/Budget.h"
#include "daylog/BudgetAdvice.h"
#include "daylog/LogDays.h"
#include "daylog/WeightTrend.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"
#include "toolkit/FileWatch.h"
#include "toolkit/core/Time.h"

#include <vector>

// A field that tells its parent when it loses the focus (WM_COMMAND, kLeft), so that a value
// typed and left without Return is taken too.
class CBudgetEdit : public CEdit {
public:
    enum : UINT { kLeft = 0x0200 };

protected:
    const CMessageTable& GetMessageMap() const override;
    void OnKillFocus(CWnd* next);
};

class CBudgetDlg : public CDialog {
public:
    // day: the main window's day, from which a budget set here applies; logPath and weightPath:
    // the day log and the weight file the suggestion is worked out from (the log's folder lock
    // guards the settings' writes, as the application's).
    CBudgetDlg(CString logPath, CString weightPath, const CTime& day, CWnd* parent = nullptr);

    // Whether the window changed the budget, so that the caller can follow it.
    bool Changed() const { return m_changed; }
    // The suggestion as last worked out.
    const CBudgetAdvice& Advice() const { return m_advice; }

    // Takes the field's budget from the day on (Return in it, or leaving it).
    void OnEnterBudget();
    // Takes the tempo field's tempo and works the suggestion out again (Return in it, or leaving it).
    void OnEnterTempo();
    // "Als dagbudget nemen": the suggestion becomes the budget from the day on.
    void OnTake();

    CBudgetEdit m_budgetEdit;
    CBudgetEdit m_tempoEdit;
    CButton m_takeButton;

    // The log, the weight file or the settings changed while the window is open (a sync tool):
    // the suggestion and the budget follow; what is being typed in a field stays.
    static constexpr UINT WM_FOLLOW_FILES = WM_APP + 33;
    enum FollowedFile : WPARAM { kFollowLog, kFollowWeights, kFollowSettings };
    LRESULT OnFollowFiles(WPARAM file, LPARAM watch);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Return takes what was typed in the field that has the focus, or presses the button.
    void OnOK() override;
    void OnCancel() override;
    const CMessageTable& GetMessageMap() const override;

    void OnBudgetKillFocus();
    void OnTempoKillFocus();

private:
    // The budget's history and the tempo from the settings, as they now stand.
    void ReadHistory();
    void ReadTempo();
    // The log's 28 days before today and the weighings, as they now stand.
    void ReadData();
    void ShowBudget();
    // Works the suggestion out and shows it; said as well when announce.
    void ShowAdvice(bool announce);
    // Writes the budget from the day on; false (and the user told) when it could not be kept.
    bool SetBudget(int hundredths);
    int Today() const;

    CString m_logPath;
    CString m_weightPath;
    int m_day = 0; // the main window's day, a day number
    CBudgetHistory m_history;
    int m_tempo = kBudgetTempoDefaultHundredths;
    std::vector<CLogDatedDay> m_days;
    std::vector<CWeightTrendPoint> m_trend;
    bool m_logFailed = false;
    bool m_weightsFailed = false;
    CBudgetAdvice m_advice;
    // The fields as last shown or taken, so that leaving one unchanged writes nothing.
    CString m_budgetText;
    CString m_tempoText;
    bool m_changed = false;
    bool m_ending = false;
};
