// Finding a food as the user types (catalogue/FoodMatch.h): at every change of the search
// field's text its matches are listed under "Gevonden (N)", the first item of the category list,
// chosen, the best first and selected, so that Down and Return add it. "Zoek" and "Reset" go on
// as before, through the categories of the file; the list stays above them for the next key.
#include "catalogue/FoodMatch.h"
#include "planner/DietDlg.h"

namespace {

CString FoundName(int count)
{
    CString name;
    name.Format("Gevonden (%d)", count);
    return name;
}

} // namespace

void CDietDlg::OnSearchTextChange()
{
    // What was chosen before typing, to be chosen again when the field is empty once more.
    if (!m_foundShown)
        m_beforeFound = {OftenEatenChosen(), ChosenCategory(), FoodOfRow(m_foodList.GetCurSel())};
    ShowFound(true);
}

void CDietDlg::ShowFound(bool choose)
{
    CString text;
    if (m_searchEdit.m_hWnd)
        m_searchEdit.GetWindowText(text);
    // Blanks alone are no text to find.
    if (CFoodMatch::Words(text.View()).empty()) {
        RemoveFound();
        return;
    }
    CFoodMatch match = CFoodMatch::Find(m_foodTable, text.View(), m_eatenCounts);
    const int chosen = m_categoryList.GetCurSel();
    const bool wasShown = m_foundShown;
    // The list box has no new text for an item: the old one goes and the new one takes its place.
    if (wasShown)
        m_categoryList.DeleteString(0);
    m_categoryList.InsertString(0, FoundName(match.count));
    m_foundShown = true;
    m_foundFoods = std::move(match.foods);
    if (!choose) {
        m_categoryList.SetCurSel(chosen < 0 ? -1 : wasShown ? chosen : chosen + 1);
        return;
    }
    m_categoryList.SetCurSel(0);
    OnSelectCategory();
    m_foodList.SetCurSel(m_foundFoods.empty() ? -1 : 0);
}

void CDietDlg::RemoveFound()
{
    if (!m_foundShown)
        return;
    const bool chosen = FoundChosen();
    const int item = m_categoryList.GetCurSel();
    m_categoryList.DeleteString(0);
    m_foundShown = false;
    m_foundFoods.clear();
    const CChoice before = m_beforeFound;
    m_beforeFound = {};
    if (!chosen) {
        // A category chosen since, by a click or by "Zoek", stays chosen with its food.
        m_categoryList.SetCurSel(item < 0 ? -1 : item - 1);
        return;
    }
    // As before the first key: the category chosen then, and its food.
    if (before.often && !m_oftenFoods.empty())
        m_categoryList.SetCurSel(OftenItem());
    else if (before.category >= 0 && before.category < m_foodTable.CategoryCount())
        m_categoryList.SetCurSel(ItemOfCategory(before.category));
    else
        m_categoryList.SetCurSel(-1);
    OnSelectCategory();
    for (int row = 0; row < m_foodList.GetCount() && before.food >= 0; ++row)
        if (FoodOfRow(row) == before.food) {
            m_foodList.SetCurSel(row);
            break;
        }
}

void CDietDlg::OnSearchFocus()
{
    // Folding a large food database for the search takes longer than a key may (14 ms for
    // 100,000 foods); done while the user starts to type, the first key lists as fast as the
    // others.
    m_foodTable.PrepareSearch();
}
