// Copy and paste of the day list's rows: a day, or a meal, logged once is put on another day
// with Ctrl+A, Ctrl+C, the day forward, Ctrl+V; the text also goes to and comes from a
// spreadsheet (daylog/DayRowsText.h). And a row for the shown day only: a snack that is not in
// the food database is typed in the own-food window with "Alleen op deze dag" (Insert in the
// day list) and goes onto the day as it is; the food database is not touched.
#include "catalogue/OwnFood.h"
#include "daylog/DayRowsText.h"
#include "planner/DietDlg.h"
#include "planner/Messages.h"
#include "toolkit/Clipboard.h"
#include "toolkit/Desktop.h"

#include <string>

namespace {

// A pasted line as the message shows it: a tab named, as it cannot be seen, and a long line cut.
CString ShownLine(std::string_view line)
{
    constexpr std::size_t kMostBytes = 80;
    std::string shown;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (shown.size() >= kMostBytes) {
            // Not inside a character of several bytes.
            while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80)
                shown.pop_back();
            if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0)
                shown.pop_back();
            shown += "...";
            break;
        }
        if (line[i] == '\t')
            shown += " [tab] ";
        else
            shown += line[i];
    }
    return CString(shown);
}

const std::string kTooHighText = "meer dan " + std::to_string(kDietMaxPortionPoints) + " punten per portie";

const char* ReasonText(DayRowsError error)
{
    switch (error) {
    case DayRowsError::None:
        break;
    case DayRowsError::NoTab:
        return "er staat geen tab tussen de omschrijving en de punten";
    case DayRowsError::ExtraColumn:
        return "er staan meer dan twee kolommen in";
    case DayRowsError::EmptyDescription:
        return "de omschrijving is leeg";
    case DayRowsError::QuoteInDescription:
        return "de omschrijving bevat een dubbel aanhalingsteken (\")";
    case DayRowsError::ControlInDescription:
        return "de omschrijving bevat een stuurteken";
    case DayRowsError::LongDescription:
        return "de omschrijving is langer dan 1024 bytes";
    case DayRowsError::PointsNotNumber:
        return "de punten zijn geen getal";
    case DayRowsError::PointsNegative:
        return "de punten zijn negatief";
    case DayRowsError::PointsTooHigh:
        return kTooHighText.c_str();
    }
    return "";
}

} // namespace

CString CDietDlg::PasteRefusedText(const CDayRowsProblem& problem)
{
    CString text;
    text.Format("Er is niets geplakt: regel %zu is geen rij met een omschrijving, een tab en punten (%s).\n\n"
                "Regel %zu: %s",
                problem.line, ReasonText(problem.error), problem.line, ShownLine(problem.text).GetString());
    return text;
}

void CDietDlg::OnSelectAllRows()
{
    m_dayList.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
}

void CDietDlg::OnCopyRows()
{
    std::vector<CLogRow> rows;
    for (const int row : SelectedRows()) {
        const CShownRow& shown = m_shownDay.Row(row);
        rows.push_back({shown.description, shown.points});
    }
    // Nothing selected: the clipboard keeps what it holds.
    if (rows.empty() || !OpenClipboard(m_hWnd)) {
        MessageBeep(MB_OK);
        AfxAnnounce(rows.empty() ? "Er is niets gekopieerd: geen rij geselecteerd"
                                 : "Er is niets gekopieerd: het klembord is niet beschikbaar");
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, CString(DayRowsText(rows)));
    CloseClipboard();
}

void CDietDlg::OnPasteRows()
{
    CString text;
    if (OpenClipboard(m_hWnd)) {
        GetClipboardData(CF_UNICODETEXT, text);
        CloseClipboard();
    }
    std::vector<CLogRow> rows;
    CDayRowsProblem problem;
    if (!DayRowsParse(text.View(), rows, problem)) {
        AfxMessageBox(PasteRefusedText(problem), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // An empty clipboard, or only empty lines: there is nothing to add, which a beep tells.
    if (rows.empty()) {
        MessageBeep(MB_OK);
        AfxAnnounce("Er is niets geplakt: het klembord heeft geen rijen");
        return;
    }
    CString pasted;
    pasted.Format(rows.size() == 1 ? "Geplakt: %zu rij" : "Geplakt: %zu rijen", rows.size());
    AfxAnnounce(pasted);
    AppendRows(rows);
}

void CDietDlg::AppendRows(const std::vector<CLogRow>& rows)
{
    // The new rows are selected as they come (OnDayChanged).
    m_shownDay.Append(rows, SelectedRows());
}

void CDietDlg::OnQuickEntry()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_QUICK_ENTRY, BN_CLICKED), 0);
}

COwnFoodOutcome CDietDlg::AddQuickEntry(const CString& description, const CString& points)
{
    // The description as the day log can hold it; the points (or kcal) as for an own food.
    std::string text;
    switch (DayRowsCheckDescription(description.View(), text)) {
    case DayRowsError::None:
        break;
    case DayRowsError::QuoteInDescription:
        AfxMessageBox(OwnFoodErrorText(OwnFoodError::QuoteInDescription), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::FixDescription;
    case DayRowsError::ControlInDescription:
        AfxMessageBox(OwnFoodErrorText(OwnFoodError::ControlInDescription), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::FixDescription;
    case DayRowsError::LongDescription:
        AfxMessageBox("De omschrijving is te lang: ze mag ten hoogste 1024 bytes beslaan.", MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::FixDescription;
    default:
        AfxMessageBox(OwnFoodErrorText(OwnFoodError::EmptyDescription), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::FixDescription;
    }
    long hundredths = 0;
    if (const OwnFoodError error = OwnFoodParsePoints(points.View(), hundredths); error != OwnFoodError::None) {
        AfxMessageBox(OwnFoodErrorText(error), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::FixPoints;
    }
    AppendRows({{CString(text), static_cast<double>(hundredths) / 100}});
    return COwnFoodOutcome::Added;
}
