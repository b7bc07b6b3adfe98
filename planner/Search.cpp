// Finding foods by a piece of their description, across all categories, match after match.
#include "app/DietDlg.h"

#include "toolkit/Encoding.h"

#include <algorithm>

CString CDietDlg::s_lastSearch;
int CDietDlg::s_searchCategory = 0;
int CDietDlg::s_searchFood = 0;

namespace {

// Descriptions and search texts are compared in one form: UTF-8 in upper case, so that "crème"
// finds "CRÈME BRÛLÉE" whether the food database was written in UTF-8 or in Windows-1252.
CString Folded(const CString& text)
{
    CString folded(AfxToUtf8(text.View()));
    folded.MakeUpper();
    return folded;
}

} // namespace

const CStringArray& CDietDlg::FoldedFoods(int category)
{
    const CStringArray& foods = m_foods[category];
    CStringArray& folded = m_foldedFoods[category];
    if (folded.GetSize() != foods.GetSize()) {
        folded.RemoveAll();
        folded.Reserve(foods.GetSize());
        for (int i = 0; i < foods.GetSize(); ++i)
            folded.Add(Folded(foods[i]));
    }
    return folded;
}

void CDietDlg::PrepareSearch()
{
    for (int c = 0; c < m_categories.GetSize(); ++c)
        FoldedFoods(c);
}

void CDietDlg::OnSearch()
{
    CString text;
    m_searchEdit.GetWindowText(text);
    const CString wanted = Folded(text);
    // The same text, in whatever case, goes on from the last match; another text starts over.
    if (!(wanted == s_lastSearch)) {
        s_lastSearch = wanted;
        s_searchCategory = 0;
        s_searchFood = 0;
    }

    const int categories = std::min(m_categoryList.GetCount(), kMaxCategories);
    for (int c = s_searchCategory; c < categories; ++c) {
        const CStringArray& foods = FoldedFoods(c);
        for (int i = c == s_searchCategory ? s_searchFood : 0; i < foods.GetSize(); ++i) {
            if (foods[i].View().find(wanted.View()) == std::string_view::npos)
                continue;
            // Shown as if the user had clicked them, so the food can be added at once.
            m_categoryList.SetCurSel(c);
            OnSelectCategory();
            m_foodList.SetCurSel(i);
            s_searchCategory = c;
            s_searchFood = i + 1;
            return;
        }
    }
    // No wrap-around: the same text finds nothing more until it changes or Reset is pressed.
    s_searchCategory = categories;
    s_searchFood = 0;
}

void CDietDlg::OnResetSearch()
{
    s_searchCategory = 0;
    s_searchFood = 0;
    m_categoryList.SetCurSel(0);
    OnSelectCategory();
    m_foodList.SetCurSel(0);
}
