// The "Vaak gegeten" category: the foods of the database logged most in the eight weeks up to
// the shown day, ranked from what the average's pass kept of the log.
#include "planner/DietDlg.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char* kOftenEatenName = "Vaak gegeten";

} // namespace

int CDietDlg::CategoryOfItem(int item) const
{
    const int category = item - (m_oftenFoods.empty() ? 0 : 1);
    return item < 0 || category < 0 || category >= m_categories.GetSize() ? -1 : category;
}

int CDietDlg::FoodOfRow(int row) const
{
    if (row < 0)
        return -1;
    if (OftenEatenChosen())
        return row < static_cast<int>(m_oftenFoods.size()) ? m_oftenFoods[static_cast<std::size_t>(row)] : -1;
    const int category = ChosenCategory();
    if (category < 0 || category >= kMaxCategories || row >= kMaxFoods)
        return -1;
    return category * kMaxFoods + row;
}

std::vector<int> CDietDlg::RankOftenEaten() const
{
    const std::vector<COftenEaten::CCount> counts =
        m_loggedFoods.Window(LogDayNumber(m_date.GetYear(), m_date.GetMonth(), m_date.GetDay()));
    if (counts.empty())
        return {};
    // Where each food of the span stands in the database: the first food with its description,
    // in the file's order. One look at the database, and only at descriptions of a length some
    // food of the span has.
    std::unordered_map<std::string_view, int> where;
    std::vector<bool> lengths;
    for (const COftenEaten::CCount& count : counts) {
        where.emplace(count.food, -1);
        if (lengths.size() <= count.food.size())
            lengths.resize(count.food.size() + 1);
        lengths[count.food.size()] = true;
    }
    std::size_t unplaced = where.size();
    for (int c = 0; c < std::min(m_categories.GetSize(), kMaxCategories) && unplaced > 0; ++c) {
        const CPackedStringArray& foods = m_foods[c];
        for (int f = 0; f < foods.GetSize() && unplaced > 0; ++f) {
            const std::string_view text = foods[f].View();
            if (text.size() >= lengths.size() || !lengths[text.size()])
                continue;
            const auto found = where.find(text);
            if (found != where.end() && found->second < 0) {
                found->second = c * kMaxFoods + f;
                --unplaced;
            }
        }
    }
    std::vector<int> ranked;
    for (std::string_view food : LogRankOftenEaten(counts, [&](std::string_view text) { return where.at(text) >= 0; }))
        ranked.push_back(where.at(food));
    return ranked;
}

void CDietDlg::ShowOftenEaten()
{
    // What the user has chosen, read before the list changes under it.
    const bool oftenChosen = OftenEatenChosen();
    const int category = ChosenCategory();
    const int food = oftenChosen ? FoodOfRow(m_foodList.GetCurSel()) : -1;

    std::vector<int> ranked = RankOftenEaten();
    const bool wasShown = !m_oftenFoods.empty();
    const bool unchanged = ranked == m_oftenFoods;
    m_oftenFoods = std::move(ranked);
    if (wasShown && m_oftenFoods.empty())
        m_categoryList.DeleteString(0);
    else if (!wasShown && !m_oftenFoods.empty())
        m_categoryList.InsertString(0, kOftenEatenName);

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
    m_categoryList.SetCurSel(0);
    if (unchanged)
        return;
    OnSelectCategory();
    // The chosen food stays chosen while it is in the list, wherever it now ranks.
    const auto at = std::find(m_oftenFoods.begin(), m_oftenFoods.end(), food);
    if (food >= 0 && at != m_oftenFoods.end())
        m_foodList.SetCurSel(static_cast<int>(at - m_oftenFoods.begin()));
}
