#include "CatalogueMerge.h"

#include "CatalogueFile.h"
#include "CatalogueParser.h"
#include "OwnFood.h"
#include "toolkit/core/Encoding.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

// A category of the file as the loader reads it, and where a food added to it goes.
struct CCategory {
    std::string name;
    std::size_t header = 0; // where its header's piece starts
    std::size_t anchor = 0; // the end of its last piece that counted (its header, or its last food)
    int foods = 0;
    std::unordered_set<std::string> held; // its foods' descriptions in UTF-8
    std::vector<std::string> added;       // the lines of the foods to add, without line ends
};

// The file's categories and foods, with the places the pieces stand at.
class CSurvey : public CCataloguePlacedSink {
public:
    explicit CSurvey(std::string_view bytes) { ParsePlaced(bytes); }
    void OnCategory(std::string_view name) override
    {
        categories.push_back({std::string(name), PieceStart(), PieceEnd(), 0, {}, {}});
    }
    void OnFood(std::string_view description, double) override
    {
        CCategory& category = categories.back();
        ++category.foods;
        category.anchor = PieceEnd();
        category.held.insert(AfxToUtf8(description));
    }

    std::vector<CCategory> categories;
};

// Where a food added to the category goes: after the whole line of its last piece that counted
// (a piece ends at its line's end unless the line was longer than the line buffer).
std::size_t PlaceOf(std::string_view file, const CCategory& category)
{
    const std::size_t at = category.anchor;
    return at > 0 && !CatalogueEndsLine(file, at) ? CatalogueAfterLineEnd(file, at) : at;
}

// Merges the copy's categories and foods as the parser reads them.
class CMerger : public CCatalogueParser::Sink {
public:
    CMerger(std::string_view file, CCatalogueMerge& merge)
        : m_file(file), m_utf8(AfxIsUtf8(file)), m_merge(merge), m_categories(CSurvey(file).categories),
          m_existing(m_categories.size())
    {
        for (std::size_t i = 0; i < m_categories.size(); ++i)
            m_byName.emplace(AfxToUtf8(m_categories[i].name), i);
    }

    void OnCategory(std::string_view theirs) override
    {
        if (Refused())
            return;
        m_theirs = theirs;
        m_item = -1;
        const auto found = m_byName.find(AfxToUtf8(theirs));
        m_new = found == m_byName.end();
        if (!m_new) {
            m_current = static_cast<int>(found->second);
            return;
        }
        if (m_categories.size() >= static_cast<std::size_t>(kCatalogueMaxCategories)) {
            m_merge.limit = CatalogueMergeLimit::Categories;
            m_merge.limitCategory = theirs;
            return;
        }
        // The header in the file's encoding; it must read back as the same category, which a
        // name longer than the line buffer does not.
        std::string name(theirs);
        if (m_utf8)
            name = AfxToUtf8(name);
        else if (std::string converted; AfxToWindows1252(AfxToUtf8(name), converted))
            name = converted;
        m_item = static_cast<int>(m_merge.items.size());
        const bool placed = name.size() + 2 <= CCatalogueParser::kPieceBytes - 1;
        m_merge.items.push_back({std::string(theirs), {}, 0, !placed});
        m_current = -1;
        if (!placed)
            return;
        m_current = static_cast<int>(m_categories.size());
        m_categories.push_back({name, 0, 0, 0, {}, {}});
        m_byName.emplace(AfxToUtf8(theirs), m_categories.size() - 1);
    }

    void OnFood(std::string_view description, double points) override
    {
        if (Refused())
            return;
        if (m_item >= 0)
            ++m_merge.items[static_cast<std::size_t>(m_item)].foods;
        if (m_current < 0)
            return;
        CCategory& category = m_categories[static_cast<std::size_t>(m_current)];
        const std::string utf8 = AfxToUtf8(description);
        if (!category.held.insert(utf8).second)
            return;
        std::string text;
        long hundredths = 0;
        OwnFoodError error =
            OwnFoodCheck(utf8, OwnFoodFormatPoints(std::lround(points * 100)), m_utf8, text, hundredths);
        if (error == OwnFoodError::None) {
            if (m_current >= kCatalogueMaxCategories) {
                m_merge.limit = CatalogueMergeLimit::Categories;
                m_merge.limitCategory = m_theirs;
                return;
            }
            if (category.foods >= kCatalogueMaxFoods) {
                m_merge.limit = CatalogueMergeLimit::Foods;
                m_merge.limitCategory = m_theirs;
                return;
            }
            if (!Placeable(static_cast<std::size_t>(m_current)))
                error = OwnFoodError::NotPlaceable;
        }
        if (error == OwnFoodError::None) {
            ++category.foods;
            category.added.push_back(OwnFoodLine(text, hundredths));
        }
        // A new category's line counts its foods; only one of them left out is named itself.
        if (!m_new || error != OwnFoodError::None)
            m_merge.items.push_back({m_theirs, std::string(description), 0, error != OwnFoodError::None});
    }

    // The merged bytes, once the whole copy has been read.
    std::string Bytes() const
    {
        const std::string_view file = m_file;
        std::string bytes;
        std::size_t size = file.size();
        for (const CCategory& category : m_categories)
            for (const std::string& line : category.added)
                size += line.size() + 2;
        for (std::size_t i = m_existing; i < m_categories.size(); ++i)
            size += m_categories[i].name.size() + 4;
        bytes.reserve(size);

        // A line ends the file before a category goes after it.
        const bool appends = m_categories.size() > m_existing;
        const std::string end =
            appends && !file.empty() && file.back() != '\n' && file.back() != '\r' ? CatalogueFirstLineEnd(file) : "";
        bool ended = end.empty();
        std::size_t at = 0;
        for (std::size_t i = 0; i < m_existing; ++i) {
            const CCategory& category = m_categories[i];
            if (category.added.empty())
                continue;
            const std::size_t place = PlaceOf(file, category);
            bytes.append(file.substr(at, place - at));
            at = place;
            if (place == file.size() && !CatalogueEndsLine(file, place)) {
                // After the file's last line, which has no line end: with a category after it,
                // the line end it gets ends the new lines too; else the last new line, as the
                // old one did, has none.
                if (!ended) {
                    bytes += end;
                    ended = true;
                    for (const std::string& line : category.added)
                        bytes.append(line).append(end);
                } else {
                    const std::string eol = CatalogueFirstLineEnd(file);
                    for (const std::string& line : category.added)
                        bytes.append(eol).append(line);
                }
                continue;
            }
            const std::string eol = CatalogueLineEndBefore(file, place);
            for (const std::string& line : category.added)
                bytes.append(line).append(eol);
        }
        bytes.append(file.substr(at));
        if (!ended)
            bytes += end;
        const std::string eol = CatalogueFirstLineEnd(bytes);
        for (std::size_t i = m_existing; i < m_categories.size(); ++i) {
            bytes.append("[").append(m_categories[i].name).append("]").append(eol);
            for (const std::string& line : m_categories[i].added)
                bytes.append(line).append(eol);
        }
        return bytes;
    }

    bool Refused() const { return m_merge.limit != CatalogueMergeLimit::None; }

private:
    // Whether a line put after the category's last counted piece reads back as its last food:
    // not so where that piece is the start of a line longer than the line buffer whose rest
    // holds the next category's header.
    bool Placeable(std::size_t category) const
    {
        if (category >= m_existing)
            return true;
        return category + 1 >= m_existing ||
               PlaceOf(m_file, m_categories[category]) <= m_categories[category + 1].header;
    }

    std::string_view m_file;
    bool m_utf8;
    CCatalogueMerge& m_merge;
    std::vector<CCategory> m_categories;                   // the file's, then those added
    std::size_t m_existing;                                // how many are the file's
    std::unordered_map<std::string, std::size_t> m_byName; // the first of each name, in UTF-8
    std::string m_theirs;                                  // the copy's category being read
    int m_current = -1;                                    // where its foods go; -1 for nowhere
    int m_item = -1;                                       // a new category's summary item
    bool m_new = false;
};

} // namespace

bool CCatalogueMerge::Changed() const
{
    return limit == CatalogueMergeLimit::None &&
           std::any_of(items.begin(), items.end(), [](const CCatalogueMergeItem& item) { return !item.notAdded; });
}

CCatalogueMerge CatalogueMergeBytes(std::string_view file, std::string_view copy)
{
    CCatalogueMerge merge;
    CMerger merger(file, merge);
    CCatalogueParser parser(merger);
    parser.FeedAll(copy);
    if (!merger.Refused() && merge.Changed()) {
        merge.bytes = merger.Bytes();
        if (merge.bytes.size() > kCatalogueMaxFileBytes)
            merge.limit = CatalogueMergeLimit::FileBytes;
    }
    if (!merge.Changed())
        merge.bytes = file;
    return merge;
}
