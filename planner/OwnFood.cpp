// Own foods: the user adds a food to the chosen category of the food database, which is
// rewritten in one checked step under the data folder's lock and read again, so the food shows
// at once.
#include "DietDlg.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/OwnFood.h"
#include "daylog/AtomicFile.h"
#include "planner/Messages.h"
#include "toolkit/Desktop.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

COwnFoodOutcome Refused(OwnFoodError error)
{
    AfxMessageBox(OwnFoodErrorText(error), MB_OK | MB_ICONEXCLAMATION);
    switch (error) {
    case OwnFoodError::EmptyDescription:
    case OwnFoodError::ShortDescription:
    case OwnFoodError::LongDescription:
    case OwnFoodError::QuoteInDescription:
    case OwnFoodError::ControlInDescription:
    case OwnFoodError::NotRepresentable:
        return COwnFoodOutcome::FixDescription;
    case OwnFoodError::PointsNotNumber:
    case OwnFoodError::PointsNegative:
    case OwnFoodError::PointsTooHigh:
        return COwnFoodOutcome::FixPoints;
    default:
        return COwnFoodOutcome::Failed;
    }
}

} // namespace

void CDietDlg::OnOwnFood()
{
    // "Vaak gegeten" and "Gevonden" are no categories of the file to add to.
    if (OftenEatenChosen() || FoundChosen()) {
        MessageBeep(MB_ICONEXCLAMATION);
        AfxAnnounce("Kies eerst een andere categorie: een nieuw voedingsmiddel komt niet in \"Vaak gegeten\"");
        return;
    }
    const int category = ChosenCategory();
    if (category < 0) {
        AfxMessageBox(OwnFoodErrorText(OwnFoodError::NoCategory), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(ID_OWN_FOOD, BN_CLICKED), 0);
}

COwnFoodOutcome CDietDlg::AddOwnFood(int category, const CString& description, const CString& points)
{
    if (category < 0 || category >= m_foodTable.CategoryCount())
        return COwnFoodOutcome::Failed;
    const CString name = m_foodTable.Category(category);
    const CString& path = m_cataloguePath;
    // Read again under the lock a day's save takes, added and written: another copy of the
    // program adding a food meanwhile would otherwise lose it to this one's write. No message
    // is shown while the lock is held, as that would keep another copy's save waiting on the user.
    COwnFood added;
    OwnFoodError error = OwnFoodError::None;
    const CFileResult result = FileChangeUnderLock(
        path, m_logPath, [&](std::string& bytes) { return FileReadWhole(path, bytes, kCatalogueMaxFileBytes); },
        [&](const std::string& file) -> std::optional<std::string> {
            error = OwnFoodAdd(file, category, name.View(), description.View(), points.View(), added);
            if (error != OwnFoodError::None)
                return std::nullopt;
            return added.bytes;
        });
    if (result.problem == FileProblem::Busy || result.problem == FileProblem::NotLocked) {
        AfxMessageBox(OwnFoodNotLockedText(result), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::Retry;
    }
    if (result.problem == FileProblem::NotRead) {
        AfxMessageBox(OwnFoodNotReadText(result.error), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::Failed;
    }
    if (error == OwnFoodError::CategoryChanged) {
        // Show the file as it is now, so that the user chooses among its categories.
        ReloadCatalogue();
        OnSelectCategory();
    }
    if (error != OwnFoodError::None)
        return Refused(error);
    if (result.Failed()) {
        AfxMessageBox(OwnFoodNotSavedText(result.error), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::Retry;
    }
    ReloadCatalogue();
    m_categoryList.SetCurSel(ItemOfCategory(category));
    OnSelectCategory();
    // The new food is the category's last.
    m_foodList.SetCurSel(m_foodList.GetCount() - 1);
    return COwnFoodOutcome::Added;
}

void CDietDlg::ShowFoodMenu(POINT at)
{
    CMenu menu;
    menu.CreatePopupMenu();
    AppendActions(menu, ActionMenu::FoodList);
    OnAction(menu.TrackPopupMenu(at));
}

// A right click on the food list or the day list opens the list's own menu; anywhere else the
// window's menu.
LRESULT CDietDlg::OnContextMenu(WPARAM, LPARAM lParam)
{
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    CRect list;
    if (lParam != -1 && m_foodList.m_hWnd) {
        m_foodList.GetWindowRect(&list);
        if (list.PtInRect(at)) {
            ShowFoodMenu(at);
            return 0;
        }
    }
    if (lParam != -1 && m_dayList.m_hWnd) {
        m_dayList.GetWindowRect(&list);
        if (list.PtInRect(at)) {
            ShowDayListMenu(at);
            return 0;
        }
    }
    return Default();
}
