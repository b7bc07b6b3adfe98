/*
 * Changes a meal's line in the food database held as bytes, or takes it out. Each edit works in
 * the same steps: the name is checked, a Survey reads the old bytes with the loader's parser, the
 * new bytes are spliced together, and a second Survey reads them back. The new bytes are handed
 * out only when the second reading shows the intended change and the same food counts elsewhere;
 * otherwise the result is NotPlaceable. Nothing here writes to disk.
 */
#include "MealFood.h"

#include "CatalogueFile.h"
#include "CatalogueParser.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Encoding.h"

#include <vector>

namespace {

// The categories as the loader sees them, and where the foods of the first "Maaltijden" stand.
class Survey : public CCataloguePlacedSink {
public:
    // The parser calls back into this object while it is being constructed; that works because the
    // body runs after the members have their initial values.
    explicit Survey(std::string_view bytes) { ParsePlaced(bytes); }

    void OnCategory(std::string_view name) override
    {
        m_counts.push_back(0);
        // The new count is already pushed, so Current() is this category's index. Later categories
        // of the same name are counted but never become m_meals.
        if (m_meals < 0 && name == kMealCategoryName && Current() < kCatalogueMaxCategories)
            m_meals = Current();
    }

    void OnFood(std::string_view description, double points) override
    {
        ++m_counts.back();
        // Foods past the loader's limit are counted but not kept, so an index in m_foods is also
        // the food's place in its category.
        if (Current() == m_meals && m_counts.back() <= kCatalogueMaxFoods)
            m_foods.push_back({std::string(description), points, PieceStart(), PieceEnd()});
    }

    int Current() const { return static_cast<int>(m_counts.size()) - 1; }
    // The first food of the meals' category with that description, or none.
    int Find(std::string_view description) const
    {
        for (std::size_t i = 0; i < m_foods.size(); ++i)
            if (m_foods[i].description == description)
                return static_cast<int>(i);
        return -1;
    }

    struct Food {
        std::string description;
        double points = 0;
        std::size_t start = 0; // its piece in the file
        std::size_t end = 0;
    };
    std::vector<int> m_counts; // foods of every category, in file order
    int m_meals = -1;
    std::vector<Food> m_foods;
};

// A food's piece is its whole line when it starts a line and ends one (or the file).
bool WholeLine(std::string_view file, const Survey::Food& food)
{
    return (food.start == 0 || CatalogueEndsLine(file, food.start)) &&
           (food.end == file.size() || CatalogueEndsLine(file, food.end));
}

// The run of CR and LF at the end of a piece, empty when it has none: a piece ending in "2.50\r\n"
// gives "\r\n".
std::string_view LineEndOf(std::string_view piece)
{
    std::size_t text = piece.size();
    while (text > 0 && (piece[text - 1] == '\n' || piece[text - 1] == '\r'))
        --text;
    return piece.substr(text);
}

} // namespace

int MealFoodCategory(const CFoodTable& table)
{
    for (int c = 0; c < table.CategoryCount(); ++c)
        if (table.Category(c).View() == kMealCategoryName)
            return c;
    return -1;
}

CMealFood MealFoodSet(std::string_view file, std::string_view name, long hundredths, bool addWhenMissing)
{
    CMealFood result;
    std::string text;
    long checked = 0;
    // The points go through their text form, 250 as "2.50", so that the limits of a typed own food
    // hold here too. Only the error and the converted name are used afterwards.
    result.error = OwnFoodCheck(name, OwnFoodFormatPoints(hundredths), AfxIsUtf8(file), text, checked);
    if (result.error != OwnFoodError::None)
        return result;
    const Survey before(file);
    // Read from the same decimal text that goes into the line, so the points can be compared
    // exactly after reading back.
    const double value = AfxAtof(OwnFoodFormatPoints(hundredths));

    if (const int at = before.m_meals >= 0 ? before.Find(text) : -1; at >= 0) {
        // Its line stays where it stands, with its own line end and the new points.
        const Survey::Food& food = before.m_foods[static_cast<std::size_t>(at)];
        // A line longer than the line buffer comes in several pieces; replacing one of them would
        // leave the rest of the old line behind.
        if (!WholeLine(file, food)) {
            result.error = OwnFoodError::NotPlaceable;
            return result;
        }
        std::string bytes(file.substr(0, food.start));
        bytes += OwnFoodLine(text, hundredths);
        bytes += LineEndOf(file.substr(food.start, food.end - food.start));
        bytes += file.substr(food.end);
        const Survey after(bytes);
        // Find must give the same index before m_foods is read at it, so the order of these tests
        // matters.
        if (after.m_counts != before.m_counts || after.m_meals != before.m_meals || after.Find(text) != at ||
            after.m_foods[static_cast<std::size_t>(at)].points != value) {
            result.error = OwnFoodError::NotPlaceable;
            return result;
        }
        result.bytes = std::move(bytes);
        result.description = std::move(text);
        return result;
    }

    if (!addWhenMissing) {
        // A missing food is no error here: the caller gets the file as it was.
        result.bytes = file;
        result.description = std::move(text);
        return result;
    }
    if (before.m_meals >= 0) {
        COwnFood added;
        result.error =
            OwnFoodAdd(file, before.m_meals, kMealCategoryName, name, OwnFoodFormatPoints(hundredths), added);
        result.bytes = std::move(added.bytes);
        result.description = std::move(added.description);
        return result;
    }

    // No "Maaltijden" yet: it comes last, with the meal, in the file's line ends; a file whose
    // last line has no line end keeps that shape.
    if (static_cast<int>(before.m_counts.size()) >= kCatalogueMaxCategories) {
        // The error stays None in this case and bytes stays empty, so a caller has to look at this
        // flag as well.
        result.noRoomForCategory = true;
        return result;
    }
    const std::string eol = CatalogueFirstLineEnd(file);
    const bool lastEnded = file.empty() || CatalogueEndsLine(file, file.size());
    std::string bytes(file);
    if (lastEnded)
        bytes += "[" + std::string(kMealCategoryName) + "]" + eol + OwnFoodLine(text, hundredths) + eol;
    else
        bytes += eol + "[" + std::string(kMealCategoryName) + "]" + eol + OwnFoodLine(text, hundredths);
    const Survey after(bytes);
    // With counts 3 and 5 before, the file must now read as 3, 5 and 1, with the meals at index 2.
    std::vector<int> expected = before.m_counts;
    expected.push_back(1);
    if (after.m_counts != expected || after.m_meals != static_cast<int>(before.m_counts.size()) ||
        after.m_foods.size() != 1 || after.m_foods[0].description != text || after.m_foods[0].points != value) {
        result.error = OwnFoodError::NotPlaceable;
        return result;
    }
    result.bytes = std::move(bytes);
    result.description = std::move(text);
    return result;
}

CMealFood MealFoodRemove(std::string_view file, std::string_view name)
{
    CMealFood result;
    // Set first, so that every early return, with an error or without, hands back the unchanged
    // file.
    result.bytes = file;
    const Survey before(file);
    std::string text;
    long checked = 0;
    // The "0" only satisfies the points check. A name that fails the check counts as not found,
    // not as an error.
    if (OwnFoodCheck(name, "0", AfxIsUtf8(file), text, checked) != OwnFoodError::None || before.m_meals < 0)
        return result;
    const int at = before.Find(text);
    if (at < 0)
        return result;
    const Survey::Food& food = before.m_foods[static_cast<std::size_t>(at)];
    if (!WholeLine(file, food)) {
        result.error = OwnFoodError::NotPlaceable;
        return result;
    }
    // The line goes together with its line end. The category's header stays, even when this was
    // its last food.
    std::string bytes(file.substr(0, food.start));
    bytes += file.substr(food.end);
    const Survey after(bytes);
    std::vector<int> expected = before.m_counts;
    --expected[static_cast<std::size_t>(before.m_meals)];
    if (after.m_counts != expected) {
        result.error = OwnFoodError::NotPlaceable;
        return result;
    }
    result.bytes = std::move(bytes);
    result.description = std::move(text);
    return result;
}
