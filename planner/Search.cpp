// Finding foods by a piece of their description, across all categories, match after match
// (catalogue/FoodSearch.h): a match is shown as if the user had clicked it.
#include "catalogue/FoodSearch.h"
#include "planner/DietDlg.h"
#include "toolkit/Desktop.h"
#include "toolkit/core/Encoding.h"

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
