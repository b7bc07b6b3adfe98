/*
 * Merges by appending text and reading the result again. The copy is parsed once into categories
 * with their foods. Each category is then looked up in the merged bytes as they stand at that
 * moment, a header is appended where none matches, and the foods not held yet go through
 * OwnFoodAdd one at a time. Each accepted step replaces the bytes that the next one works on.
 */
#include "CatalogueMerge.h"

#include "CatalogueParser.h"
#include "OwnFood.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

// The most categories the loader reads.
constexpr std::size_t kMaxCategories = 100;

struct CCategory {
    // Names and descriptions keep the bytes of their file, so they are compared only after
    // AfxToUtf8.
    std::string name;
    std::vector<std::pair<std::string, double>> foods;
};

class CCollect : public CCatalogueParser::Sink {
public:
    explicit CCollect(std::string_view bytes)
    {
        CCatalogueParser parser(*this);
        parser.FeedAll(bytes);
    }
    void OnCategory(std::string_view name) override { categories.push_back({std::string(name), {}}); }
    void OnFood(std::string_view description, double points) override
    {
        // back() needs a category to exist: the parser passes on foods only after a category line.
        categories.back().foods.emplace_back(std::string(description), points);
    }
    std::vector<CCategory> categories;
};

std::string FirstLineEnd(std::string_view file)
{
    const std::size_t eol = file.find_first_of("\r\n");
    if (eol == std::string_view::npos)
        return "\n";
    // A CR as the file's last byte counts as a CR alone.
    return file[eol] == '\n' ? "\n" : eol + 1 < file.size() && file[eol + 1] == '\n' ? "\r\n" : "\r";
}

} // namespace

bool CCatalogueMerge::Changed() const
{
    // False without items, and also when each one was refused.
    return std::any_of(items.begin(), items.end(), [](const CCatalogueMergeItem& item) { return !item.notAdded; });
}

CCatalogueMerge CatalogueMergeBytes(std::string_view file, std::string_view copy)
{
    CCatalogueMerge merge;
    merge.bytes = file;
    // Parses anew on each call, since headers and foods may have been added. The first category of
    // that name wins; without one the position is -1.
    const auto index = [&](const std::string& name) {
        const std::vector<CCategory> now = CCollect(merge.bytes).categories;
        const auto found = std::find_if(now.begin(), now.end(),
                                        [&](const CCategory& c) { return AfxToUtf8(c.name) == AfxToUtf8(name); });
        return std::make_pair(found == now.end() ? -1 : static_cast<int>(found - now.begin()),
                              found == now.end() ? CCategory{} : *found);
    };
    for (const CCategory& theirs : CCollect(copy).categories) {
        auto [at, mine] = index(theirs.name);
        const bool newCategory = at < 0;
        if (newCategory) {
            const std::string before = merge.bytes;
            if (CCollect(merge.bytes).categories.size() < kMaxCategories) {
                // The header in the file's encoding and line ends, then its foods as own foods.
                std::string name = theirs.name;
                if (AfxIsUtf8(merge.bytes))
                    name = AfxToUtf8(name);
                else if (std::string converted; AfxToWindows1252(AfxToUtf8(name), converted))
                    name = converted;
                const std::string eol = FirstLineEnd(merge.bytes);
                // An unfinished last line would otherwise swallow the header.
                if (!merge.bytes.empty() && merge.bytes.back() != '\n' && merge.bytes.back() != '\r')
                    merge.bytes += eol;
                merge.bytes += "[" + name + "]" + eol;
                // Reading back gives the position and the name's bytes as the file now holds them;
                // -1 means the header did not read as this name.
                std::tie(at, mine) = index(theirs.name);
            }
            const bool placed = at >= 0;
            if (!placed)
                merge.bytes = before; // more categories than are read, or a name read otherwise
            merge.items.push_back({theirs.name, {}, static_cast<int>(theirs.foods.size()), !placed});
            if (!placed)
                continue;
        }
        std::set<std::string> held;
        for (const auto& food : mine.foods)
            held.insert(AfxToUtf8(food.first));
        for (const auto& [description, points] : theirs.foods) {
            // Inserted before the attempt, so a description repeated in the copy is tried and
            // reported once.
            if (!held.insert(AfxToUtf8(description)).second)
                continue;
            COwnFood added;
            // 2.5 becomes 250, then "2.50".
            const std::string value = OwnFoodFormatPoints(std::lround(points * 100));
            // OwnFoodAdd compares the name byte for byte, hence mine.name and not the copy's.
            const OwnFoodError error = OwnFoodAdd(merge.bytes, at, mine.name, AfxToUtf8(description), value, added);
            if (error == OwnFoodError::None)
                merge.bytes = std::move(added.bytes);
            // A new category's line counts its foods; only one of them left out is named itself.
            if (!newCategory || error != OwnFoodError::None)
                merge.items.push_back({theirs.name, description, 0, error != OwnFoodError::None});
        }
    }
    return merge;
}
