/*
 * Runs the budget window: settings, day log and weight file are read into members, the Show
 * methods turn those into text, and the Enter and Take methods carry input back to the settings.
 * Return comes in through OnOK and leaving a field through CBudgetEdit's WM_COMMAND, and both end
 * in the same Enter methods. m_budgetText and m_tempoText hold the text last shown; a field that
 * differs from them counts as typed in, both when it is left and when the settings change.
 */
#include "BudgetDlg.h"

#include "BudgetTexts.h"
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "planner/Settings.h"
#include "toolkit/Desktop.h"
#include "toolkit/core/ProfileFile.h"

#include <string>
#include <utility>

namespace {

// The tempo as the settings keep it: kg with "." and two decimals, whatever the locale.
std::string TempoSetting(int hundredths)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    return text;
}

constexpr const char* kBudgetDescription = "Punten per dag, van 10 tot 200, zoals 45. Enter bewaart het.";

} // namespace

// ---- the fields ---------------------------------------------------------------------------

const CMessageTable& CBudgetEdit::GetMessageMap() const
{
    static const CMessageTable table =
        CMessageTable::Of(CEdit::GetMessageMap()).On(WM_KILLFOCUS, &CBudgetEdit::OnKillFocus);
    return table;
}

void CBudgetEdit::OnKillFocus(CWnd*)
{
    // The edit control handles the loss of focus first; SendMessage then waits until the dialog
    // has taken or refused the text.
    Default();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID()), kLeft),
                            reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- the window ---------------------------------------------------------------------------

CBudgetDlg::CBudgetDlg(CString logPath, CString weightPath, const CTime& day, CWnd* parent)
    : CDialog(IDD_BUDGET, parent), m_logPath(std::move(logPath)), m_weightPath(std::move(weightPath)),
      m_day(OverviewDayNumber(day.GetYear(), day.GetMonth(), day.GetDay()))
{
}

const CMessageTable& CBudgetDlg::GetMessageMap() const
{
    static const CMessageTable table =
        CMessageTable::Of(CDialog::GetMessageMap())
            .On(WM_FOLLOW_FILES, &CBudgetDlg::OnFollowFiles)
            .OnCommand(BN_CLICKED, IDC_BUDGET_TAKE, &CBudgetDlg::OnTake)
            .OnCommand(CBudgetEdit::kLeft, IDC_BUDGET_POINTS, &CBudgetDlg::OnBudgetKillFocus)
            .OnCommand(CBudgetEdit::kLeft, IDC_BUDGET_TEMPO, &CBudgetDlg::OnTempoKillFocus);
    return table;
}

void CBudgetDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BUDGET_POINTS, m_budgetEdit);
    DDX_Control(dx, IDC_BUDGET_TEMPO, m_tempoEdit);
    DDX_Control(dx, IDC_BUDGET_TAKE, m_takeButton);
}

int CBudgetDlg::Today() const
{
    // Asked of the clock at each call, so a window left open past midnight uses the new day at its
    // next reading.
    const CTime now = CTime::GetCurrentTime();
    return OverviewDayNumber(now.GetYear(), now.GetMonth(), now.GetDay());
}

BOOL CBudgetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_budgetEdit.SetAccessibleName("Dagbudget");
    m_budgetEdit.SetAccessibleDescription(kBudgetDescription);
    m_tempoEdit.SetAccessibleName("Tempo");
    m_tempoEdit.SetAccessibleDescription("Hoeveel kg per week je wilt afvallen, van 0 tot 2, zoals 0,5.");
    m_takeButton.SetAccessibleName("Als dagbudget nemen");
    SetDlgItemText(IDC_BUDGET_FROM, "punten per dag, vanaf " + BudgetDayText(m_day));

    // The reads come first, as ShowBudget and ShowAdvice work from the members they fill.
    ReadHistory();
    ReadTempo();
    ReadData();
    ShowBudget();
    m_tempoText = BudgetNumberText(m_tempo);
    m_tempoEdit.SetWindowText(m_tempoText);
    ShowAdvice(false);

    // OnFollowFiles compares the number it gets with FollowedFile, so the order here must be that
    // of the enum: log 0, weights 1, settings 2. The settings go last because they can be absent,
    // which then shifts no other file.
    std::vector<CString> followed = {m_logPath, m_weightPath};
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszProfileName && *app->m_pszProfileName)
        followed.push_back(app->m_pszProfileName);
    AfxWatchFiles(this, WM_FOLLOW_FILES, followed);
    // Ctrl+B, the budget, Return: the field is where the window starts.
    m_budgetEdit.SetFocus();
    m_budgetEdit.SetSel(0, -1);
    // FALSE tells the dialog code that the focus was already set here, so it does not move it to
    // the first control.
    return FALSE;
}

void CBudgetDlg::ReadHistory()
{
    CWinApp* app = AfxGetApp();
    std::string bytes;
    // A file that cannot be read now leaves what was read before.
    if (app && app->m_pszProfileName && *app->m_pszProfileName && AfxReadProfileFile(app->m_pszProfileName, bytes))
        m_history = BudgetHistoryOfSettings(bytes, kSettingsBudgetSection);
}

void CBudgetDlg::ReadTempo()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    int tempo = 0;
    // BudgetParseTempo leaves tempo alone when it refuses the text. The default replaces a missing
    // or refused setting, such as "3.00", which is over the 2 kg limit.
    const CString setting = app->GetProfileString(kSettingsWeightSection, kSettingsTempoKey, "");
    // What the window wrote ("0.50"), or a hand edit with a comma: either way a tempo it takes.
    m_tempo = !setting.IsEmpty() && BudgetParseTempo(setting.View(), tempo) == BudgetTempoError::None
                  ? tempo
                  : kBudgetTempoDefaultHundredths;
}

void CBudgetDlg::ReadData()
{
    // The range ends at yesterday, so a half-logged today does not pull the average down: with 28
    // days and today as day 1000 it asks for 972 to 999.
    const int today = Today();
    std::vector<CLogDatedDay> days;
    m_logFailed =
        !m_logPath.IsEmpty() && LogReadDaysBetween(m_logPath, today - kBudgetAdviceDays, today - 1, days).Failed();
    m_days = std::move(days);
    CWeightFile weights;
    // An empty path is not a failure, here as for the log: the list simply stays empty.
    m_weightsFailed = !m_weightPath.IsEmpty() && WeightReadFile(m_weightPath, weights).Failed();
    m_trend = WeightTrendOf(weights.Weighings());
}

void CBudgetDlg::ShowBudget()
{
    m_budgetText = BudgetNumberText(m_history.HundredthsOn(m_day));
    m_budgetEdit.SetWindowText(m_budgetText);
    SetDlgItemText(IDC_BUDGET_HISTORY, BudgetHistoryText(m_history, m_day));
}

void CBudgetDlg::ShowAdvice(bool announce)
{
    // Worked out even after a failed read; the failure flags then decide the text and keep the
    // button off, so a budget based on partial data cannot be taken.
    m_advice = BudgetAdviceOf(m_days, m_trend, Today(), m_tempo);
    CString text;
    if (m_logFailed)
        text = "Geen voorstel: je log kon niet gelezen worden.";
    else if (m_weightsFailed)
        text = "Geen voorstel: het gewichtsbestand kon niet gelezen worden.";
    else
        text = BudgetAdviceText(m_advice, m_tempo);
    const bool ready = m_advice.Ready() && !m_logFailed && !m_weightsFailed;
    SetDlgItemText(IDC_BUDGET_ADVICE, text);
    // A screen reader on the button hears what it would take, and why.
    m_takeButton.SetAccessibleDescription(text);
    m_takeButton.EnableWindow(ready);
    if (announce)
        AfxAnnounce(text);
}

void CBudgetDlg::OnOK()
{
    // CDialog::OnOK is not called, so Return does not close the window. The focus decides what it
    // does; with the focus elsewhere nothing happens.
    CWnd* focus = GetFocus();
    if (!focus)
        return;
    if (focus->m_hWnd == m_budgetEdit.m_hWnd)
        OnEnterBudget();
    else if (focus->m_hWnd == m_tempoEdit.m_hWnd)
        OnEnterTempo();
    else if (focus->m_hWnd == m_takeButton.m_hWnd)
        OnTake();
}

void CBudgetDlg::OnCancel()
{
    // Escape is a cancel: what was typed in a field and not taken is dropped.
    m_ending = true;
    // Closing can take the focus from a field, which sends kLeft; m_ending has to be set before
    // this call for the handlers to ignore it.
    CDialog::OnCancel();
}

void CBudgetDlg::OnBudgetKillFocus()
{
    if (!m_ending && !IsEnded())
        OnEnterBudget();
}

void CBudgetDlg::OnTempoKillFocus()
{
    if (!m_ending && !IsEnded())
        OnEnterTempo();
}

bool CBudgetDlg::SetBudget(int hundredths)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return false;
    // From the settings as they stand: another copy of the program may have changed them.
    ReadHistory();
    bool kept = true;
    // The write stands left of "&& kept", so every line is tried even after one has failed, while
    // a single failure still makes the result false.
    for (const CBudgetLine& line : m_history.Set(m_day, hundredths))
        kept = app->WriteProfileString(kSettingsBudgetSection, line.key.c_str(),
                                       line.value ? line.value->c_str() : nullptr) &&
               kept;
    // Set even when a write failed, because other lines may have been written by then.
    m_changed = true;
    if (!kept) {
        AfxMessageBox(CString("Het dagbudget is niet bewaard: het instellingenbestand kan niet worden geschreven."),
                      MB_OK | MB_ICONEXCLAMATION);
        // m_history already holds the new budget after Set; reading again brings back what the
        // settings file has.
        ReadHistory();
    }
    ShowBudget();
    ShowAdvice(false);
    return kept;
}

void CBudgetDlg::OnEnterBudget()
{
    CString text;
    m_budgetEdit.GetWindowText(text);
    // Unchanged text stops here, so merely passing through the field sets no budget for this day.
    if (text == m_budgetText)
        return;
    int hundredths = 0;
    const BudgetInputError error = BudgetParseInput(text.View(), hundredths);
    SetDlgItemText(IDC_BUDGET_PROBLEM, BudgetInputText(error));
    m_budgetEdit.SetAccessibleDescription(error == BudgetInputError::None ? kBudgetDescription
                                                                          : BudgetInputText(error));
    if (error != BudgetInputError::None) {
        // The text stays for the user to correct; the reason is said, as a reader does not read
        // the line beside the field by itself.
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce(BudgetInputText(error));
        return;
    }
    if (SetBudget(hundredths))
        AfxAnnounce("Dagbudget " + BudgetNumberText(hundredths) + " punten per dag, vanaf " + BudgetDayText(m_day));
    // ShowBudget has replaced the text, perhaps in a shorter form ("45,50" becomes "45,5"), so it
    // is selected anew for overtyping.
    m_budgetEdit.SetSel(0, -1);
}

void CBudgetDlg::OnEnterTempo()
{
    CString text;
    m_tempoEdit.GetWindowText(text);
    if (text == m_tempoText)
        return;
    int hundredths = 0;
    const BudgetTempoError error = BudgetParseTempo(text.View(), hundredths);
    SetDlgItemText(IDC_BUDGET_TEMPO_PROBLEM, BudgetTempoInputText(error));
    if (error != BudgetTempoError::None) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce(BudgetTempoInputText(error));
        return;
    }
    // From here the new tempo holds in this window, also when writing it fails below. m_tempoText
    // is up to date before the message box comes, so losing the focus to that box finds an
    // unchanged field.
    m_tempo = hundredths;
    m_tempoText = BudgetNumberText(hundredths);
    m_tempoEdit.SetWindowText(m_tempoText);
    // The suggestion for the new tempo, said wherever the focus is.
    ShowAdvice(true);
    CWinApp* app = AfxGetApp();
    // An emptied field means the default: null is passed instead of "0.50", so no number is
    // written for it.
    const bool byDefault = AfxTrim(text.View()).empty();
    if (app && !app->WriteProfileString(kSettingsWeightSection, kSettingsTempoKey,
                                        byDefault ? nullptr : TempoSetting(hundredths).c_str()))
        AfxMessageBox(CString(BudgetNotSavedText()), MB_OK | MB_ICONEXCLAMATION);
}

void CBudgetDlg::OnTake()
{
    if (!m_advice.Ready() || m_logFailed || m_weightsFailed) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce("Er is nog geen voorstel");
        return;
    }
    // The advice is in whole points and SetBudget takes hundredths: 43 becomes 4300.
    const int hundredths = m_advice.budget * 100;
    if (SetBudget(hundredths))
        AfxAnnounce("Dagbudget " + BudgetNumberText(hundredths) + " punten per dag, vanaf " + BudgetDayText(m_day));
    m_budgetEdit.SetFocus();
    m_budgetEdit.SetSel(0, -1);
}

LRESULT CBudgetDlg::OnFollowFiles(WPARAM file, LPARAM)
{
    if (file == kFollowSettings) {
        // The budget follows unless one is being typed; so does the tempo.
        CString budget, tempo;
        m_budgetEdit.GetWindowText(budget);
        m_tempoEdit.GetWindowText(tempo);
        ReadHistory();
        if (budget == m_budgetText)
            ShowBudget();
        else
            SetDlgItemText(IDC_BUDGET_HISTORY, BudgetHistoryText(m_history, m_day));
        // While a tempo is being typed m_tempo also stays as it was, so the advice below still
        // goes with the last tempo taken.
        if (tempo == m_tempoText) {
            ReadTempo();
            m_tempoText = BudgetNumberText(m_tempo);
            m_tempoEdit.SetWindowText(m_tempoText);
        }
    } else {
        ReadData();
    }
    ShowAdvice(false);
    return 0;
}
