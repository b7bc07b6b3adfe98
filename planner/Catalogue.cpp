// The food database in the main window: loaded into the food table (catalogue/FoodTable.h) and
// its categories listed; read again from scratch after the program or another one changed it.
//
// A missing database leaves the lists empty without a word; one that is there but cannot be
// read (no permission, a folder or a pipe in its place, a read error) is named in a message.
#include "daylog/AtomicFile.h"
#include "planner/DietDlg.h"
#include "planner/Messages.h"

BOOL CDietDlg::LoadCatalogue()
{
    const std::string& path = m_cataloguePath.Str();
    const int before = m_foodTable.CategoryCount();
    const CFoodTableLoad load = m_foodTable.Load(path, &FileDigest);
    if (load.status == CFoodTableLoad::Status::Unreadable)
        AfxMessageBox(CatalogueUnreadableText(path, load.error, load.type).c_str(), MB_OK | MB_ICONEXCLAMATION);
    // What was read before a read error still counts, as with a line-by-line read.
    if (load.readError != 0)
        AfxMessageBox(CatalogueUnreadableText(path, load.readError, 0).c_str(), MB_OK | MB_ICONEXCLAMATION);
    for (int c = before; c < m_foodTable.CategoryCount(); ++c)
        m_categoryList.AddString(m_foodTable.Category(c));
    return load.status == CFoodTableLoad::Status::Loaded ? TRUE : FALSE;
}

void CDietDlg::ReloadCatalogue()
{
    m_foodList.ResetContent();
    m_categoryList.ResetContent();
    // They point into the tables that go.
    m_oftenFoods.clear();
    m_foundShown = false;
    m_foundFoods.clear();
    m_beforeFound = {};
    m_foodTable.Clear();
    LoadCatalogue();
    ShowOftenEaten();
    // The matches of the text still in the search field, in the new tables.
    ShowFound(false);
}

void CDietDlg::ReloadCatalogueKeepingChoice()
{
    // By name: foods added or removed before them move the chosen ones.
    const bool found = FoundChosen();
    const bool often = OftenEatenChosen();
    const int chosen = ChosenCategory();
    const CString category = chosen >= 0 ? m_foodTable.Category(chosen) : CString();
    const int food = FoodOfRow(m_foodList.GetCurSel());
    const CString description = food >= 0 ? CString(m_foodTable.FoodAt(food).View()) : CString();

    ReloadCatalogue();

    int categoryNow = -1;
    for (int c = 0; c < m_foodTable.CategoryCount() && !often && !found && !category.IsEmpty(); ++c)
        if (m_foodTable.Category(c) == category) {
            categoryNow = c;
            break;
        }
    if (found && m_foundShown)
        m_categoryList.SetCurSel(0);
    else if (often && !m_oftenFoods.empty())
        m_categoryList.SetCurSel(OftenItem());
    else if (categoryNow >= 0)
        m_categoryList.SetCurSel(ItemOfCategory(categoryNow));
    else
        return;
    OnSelectCategory();
    for (int row = 0; row < m_foodList.GetCount() && !description.IsEmpty(); ++row) {
        const int at = FoodOfRow(row);
        if (at >= 0 && m_foodTable.FoodAt(at) == description) {
            m_foodList.SetCurSel(row);
            break;
        }
    }
}
