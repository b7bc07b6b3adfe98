// The "Vaak gegeten" category: the foods of the database logged most in the eight weeks up to
// the shown day, ranked from what the average's pass kept of the log.
#include "planner/DietDlg.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char* kOftenEatenName = "Vaak gegeten";

} // namespace

std::vector<int> CDietDlg::RankOftenEaten()
{
    const std::vector<COftenEaten::CCount> counts =
        m_loggedFoods.Window(LogDayNumber(m_date.GetYear(), m_date.GetMonth(), m_date.GetDay()));
    m_eatenCounts.clear();
    if (counts.empty())
        return {};
    // Where each food of the span stands in the database: the first food with its description,
    // in the file's order.
    std::vector<std::string_view> foods;
    foods.reserve(counts.size());
    for (const COftenEaten::CCount& count : counts)
        foods.push_back(count.food);
    const std::unordered_map<std::string_view, int> where = m_foodTable.FirstOfEach(foods);
    // The same counts put the foods eaten first among the matches as the user types.
    for (const COftenEaten::CCount& count : counts)
        if (const auto at = where.find(count.food); at != where.end())
            m_eatenCounts[at->second] = count.rows;
    std::vector<int> ranked;
    for (std::string_view food : LogRankOftenEaten(counts, [&](std::string_view text) { return where.contains(text); }))
        ranked.push_back(where.at(food));
    return ranked;
}

void CDietDlg::ShowOftenEaten()
{
    // What the user has chosen, read before the list changes under it.
    const bool foundChosen = FoundChosen();
    const bool oftenChosen = OftenEatenChosen();
    const int category = ChosenCategory();
    const int food = oftenChosen ? FoodOfRow(m_foodList.GetCurSel()) : -1;

    std::vector<int> ranked = RankOftenEaten();
    const bool wasShown = !m_oftenFoods.empty();
    const bool unchanged = ranked == m_oftenFoods;
    m_oftenFoods = std::move(ranked);
    if (wasShown && m_oftenFoods.empty())
        m_categoryList.DeleteString(OftenItem());
    else if (!wasShown && !m_oftenFoods.empty())
        m_categoryList.InsertString(OftenItem(), kOftenEatenName);

    if (foundChosen) {
        // The matches stay as they are; the next key typed ranks them with the new counts.
        m_categoryList.SetCurSel(0);
        return;
    }
    if (!oftenChosen) {
        // The same category of the file, wherever it now stands; its food list is unchanged.
        m_categoryList.SetCurSel(category >= 0 ? ItemOfCategory(category) : -1);
        return;
    }
    if (m_oftenFoods.empty()) {
        // The chosen category is gone: nothing is chosen, rather than a category the user did not
        // pick.
        m_categoryList.SetCurSel(-1);
        m_foodList.ResetContent();
        return;
    }
    m_categoryList.SetCurSel(OftenItem());
    if (unchanged)
        return;
    OnSelectCategory();
    // The chosen food stays chosen while it is in the list, wherever it now ranks.
    const auto at = std::find(m_oftenFoods.begin(), m_oftenFoods.end(), food);
    if (food >= 0 && at != m_oftenFoods.end())
        m_foodList.SetCurSel(static_cast<int>(at - m_oftenFoods.begin()));
}
