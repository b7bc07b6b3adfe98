/*
 * Scans the folded descriptions from a saved position shared by all callers, so repeating a text
 * steps through its matches.
 */
#include "FoodSearch.h"

#include "toolkit/core/Encoding.h"

#include <algorithm>

CString CFoodSearch::s_lastSearch;
int CFoodSearch::s_searchCategory = 0;
int CFoodSearch::s_searchFood = 0;

CFoodSearch::CMatch CFoodSearch::Next(CFoodTable& table, std::string_view text)
{
    const CString wanted(AfxFoldForSearch(text));
    if (!(wanted == s_lastSearch)) {
        s_lastSearch = wanted;
        Reset();
    }
    const int categories = std::min(table.CategoryCount(), CFoodTable::kMaxCategories);
    for (int c = s_searchCategory; c < categories; ++c) {
        const CPackedStringArray& foods = table.FoldedFoods(c);
        // Only the category resumed in starts partway; later ones start at food 0.
        for (int i = c == s_searchCategory ? s_searchFood : 0; i < foods.GetSize(); ++i) {
            if (foods[i].View().find(wanted.View()) == std::string_view::npos)
                continue;
            s_searchCategory = c;
            // After a match at food 5 this holds 6; if that is past the category's end, the loop
            // moves on.
            s_searchFood = i + 1;
            return {c, i};
        }
    }
    s_searchCategory = categories;
    s_searchFood = 0;
    return {};
}

void CFoodSearch::Reset()
{
    s_searchCategory = 0;
    s_searchFood = 0;
}
