// A row for the shown day only: a snack that is not in the food database is typed in the
// own-food window with "Alleen op deze dag" (Insert in the day list) and goes onto the day as
// it is; the food database is not touched.
#include "catalogue/OwnFood.h"
#include "planner/DietDlg.h"
#include "planner/Messages.h"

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
