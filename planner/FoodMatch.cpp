// Finding a food as the user types (catalogue/FoodMatch.h): at every change of the search
// field's text its matches are listed under "Gevonden (N)", the first item of the category list,
// chosen, the best first and selected, so that Down and Return add it. "Zoek" and "Reset" go on
// as before, through the categories of the file (catalogue/FoodSearch.h), a match shown as if the
// user had clicked it; the list stays above them for the next key.
#include "catalogue/FoodMatch.h"
#include "catalogue/FoodSearch.h"
#include "planner/DietDlg.h"
#include "toolkit/Desktop.h"
#include "toolkit/core/Encoding.h"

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

void CDietDlg::OnSearch()
{
    CString text;
    m_searchEdit.GetWindowText(text);
    const bool goingOn = CString(AfxFoldForSearch(text.View())) == CFoodSearch::s_lastSearch &&
                         (CFoodSearch::s_searchCategory > 0 || CFoodSearch::s_searchFood > 0);
    // The categories of the file only: "Vaak gegeten" holds nothing they do not.
    const CFoodSearch::CMatch match = CFoodSearch::Next(m_foodTable, text.View());
    if (match.Found()) {
        // Shown as if the user had clicked them, so the food can be added at once.
        m_categoryList.SetCurSel(ItemOfCategory(match.category));
        OnSelectCategory();
        m_foodList.SetCurSel(match.food);
        return;
    }
    // Nothing (more) found: a sound, and the text selected so that the next one is typed over
    // it. The lists keep what they show.
    MessageBeep(MB_ICONEXCLAMATION);
    m_searchEdit.SetFocus();
    m_searchEdit.SetSel(0, -1);
    // A screen reader reads the selected text itself.
    AfxAnnounce(goingOn ? "Niets meer gevonden" : "Niets gevonden");
}

BOOL CDietDlg::OnSearchKey(UINT key)
{
    const CWnd* focus = GetFocus();
    const auto focused = [focus](const CWnd& control) {
        return focus && control.m_hWnd && focus->m_hWnd == control.m_hWnd;
    };
    const bool inField = focused(m_searchEdit);
    const bool inFoods = focused(m_foodList);
    if (!inField && !inFoods)
        return FALSE;
    if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    const bool holdsText = m_searchEdit.GetWindowTextLength() > 0;
    if (inField && key == VK_ESCAPE) {
        // Escape pressed to clear the field must not end the program; in an empty field it does,
        // as everywhere else in the window.
        if (!holdsText)
            return FALSE;
        m_searchEdit.SetWindowText("");
        return TRUE;
    }
    if (inField && (key == VK_DOWN || key == VK_TAB)) {
        // From the text into its matches, the best one selected: Return then adds it.
        if (!m_foundShown || m_foodList.GetCount() == 0)
            return FALSE;
        if (m_foodList.GetCurSel() < 0)
            m_foodList.SetCurSel(0);
        m_foodList.SetFocus();
        return TRUE;
    }
    if (inFoods && key == VK_ESCAPE && holdsText) {
        // Back to the field for the next food, its text selected to be typed over; Escape there
        // empties it, and once more ends the program.
        m_searchEdit.SetFocus();
        m_searchEdit.SetSel(0, -1);
        return TRUE;
    }
    return FALSE;
}

void CDietDlg::OnResetSearch()
{
    CFoodSearch::Reset();
    m_categoryList.SetCurSel(ItemOfCategory(0));
    OnSelectCategory();
    m_foodList.SetCurSel(0);
}
