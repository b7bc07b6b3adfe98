// Own foods: the user adds a food to the chosen category of the food database, which is
// rewritten in one checked step under the data folder's lock and read again, so the food shows
// at once.
#include "DietDlg.h"

#include "catalogue/OwnFood.h"
#include "daylog/AtomicFile.h"
#include "daylog/FolderLock.h"
#include "planner/Messages.h"
#include "toolkit/Desktop.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest food database the loader reads whole; a bigger file is not ours to rewrite.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;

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
    // The lock a day's save takes, held from the read to the replacement: another copy of the
    // program adding a food meanwhile would otherwise lose it to this one's write.
    const std::string target = FileFollowLinks(m_logPath.Str());
    CFolderLock lock;
    if (const CFileResult locked = lock.Acquire(FileDirectoryOf(target), FileBaseNameOf(target)); locked.Failed()) {
        AfxMessageBox(OwnFoodNotLockedText(locked), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::Retry;
    }
    // Read again under the lock, added and written; no message is shown while it is held, as
    // that would keep another copy's save waiting on the user.
    std::string file;
    const bool read = FileReadWhole(path, file, kMaxFileBytes);
    const int readError = errno;
    COwnFood added;
    OwnFoodError error = OwnFoodError::None;
    CFileResult written;
    if (read) {
        error = OwnFoodAdd(file, category, name.View(), description.View(), points.View(), added);
        if (error == OwnFoodError::None)
            written = FileReplace(path, added.bytes);
    }
    lock.Release();
    if (!read) {
        AfxMessageBox(OwnFoodNotReadText(readError), MB_OK | MB_ICONEXCLAMATION);
        return COwnFoodOutcome::Failed;
    }
    if (error == OwnFoodError::CategoryChanged) {
        // Show the file as it is now, so that the user chooses among its categories.
        ReloadCatalogue();
        OnSelectCategory();
    }
    if (error != OwnFoodError::None)
        return Refused(error);
    if (written.Failed()) {
        AfxMessageBox(OwnFoodNotSavedText(written.error), MB_OK | MB_ICONEXCLAMATION);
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
