// Merging another version of the food database: which foods and categories come over, where
// they go, in which encoding and line ends, and what stays byte for byte; the one-pass merge
// against adding each food as an own food in turn, and the limits of what the loader reads.
#include "catalogue/CatalogueMerge.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/CatalogueParser.h"
#include "catalogue/OwnFood.h"
#include "toolkit/core/Encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Flattens each item to category|food|count, so a whole result compares and prints as plain
// strings. An added food gives "Brood|Wit|0"; an added category has no food name but counts its
// foods, as in "Snoep||2".
std::vector<std::string> Items(const CCatalogueMerge& merge)
{
    std::vector<std::string> lines;
    for (const CCatalogueMergeItem& item : merge.items)
        lines.push_back(item.category + "|" + item.food + "|" + std::to_string(item.foods) +
                        (item.notAdded ? "|not added" : ""));
    return lines;
}

TEST(CatalogueMergeRules, FoodsAndCategoriesOnlyInTheCopyComeOver)
{
    struct Case {
        const char* name;
        std::string file, copy, merged;
        std::vector<std::string> items;
    };
    // Added points get two decimals (2.5 becomes 2.50), while lines already in the file keep their
    // bytes. A file without a final line end gets one before the new category. Item names keep the
    // copy's encoding, even where the merged bytes are converted. The cup sign has no Windows-1252
    // code, so that food is listed as not added. Literals are split after \xee because the c that
    // follows would be read as another hex digit.
    const std::vector<Case> cases = {
        {"a food only in the copy goes after its category's last food; the same food with other points stays out",
         "; eigen lijst\r\n[Fruit]\r\n\"Appel\" 1.00\r\n\r\n[Brood]\r\n\"Bruin\" 2.00\r\n",
         "[Brood]\n\"Wit\" 2.5\n\"Bruin\" 9\n[Fruit]\n\"Appel\" 1.00\n",
         "; eigen lijst\r\n[Fruit]\r\n\"Appel\" 1.00\r\n\r\n[Brood]\r\n\"Bruin\" 2.00\r\n\"Wit\" 2.50\r\n",
         {"Brood|Wit|0"}},
        {"a category only in the copy is added at the end with its foods, in the file's line ends",
         "[Fruit]\n\"Appel\" 1.00",
         "[Snoep]\r\n\"Drop\" 0.50\r\n\"Chocolade\" 3\r\n[Fruit]\r\n\"Appel\" 1\r\n",
         "[Fruit]\n\"Appel\" 1.00\n[Snoep]\n\"Drop\" 0.50\n\"Chocolade\" 3.00\n",
         {"Snoep||2"}},
        {"the same database adds nothing",
         "[Fruit]\n\"Appel\" 1.00\n",
         "[Fruit]\n\"Appel\" 1.00\n",
         "[Fruit]\n\"Appel\" 1.00\n",
         {}},
        {"a UTF-8 copy into a Windows-1252 file: one encoding in the file, the same food matched across them",
         "[Zuivel]\n\"Cr\xe8me fra\xee"
         "che\" 4.00\n",
         "[Zuivel]\n\"Cr\xc3\xa8me fra\xc3\xae"
         "che\" 4.00\n\"Caf\xc3\xa9 au lait\" 1.00\n\"Kop \xe2\x98\x95\" 1\n"
         "[Gebak \xc3\xa9\xc3\xa9n]\n\"Taart\" 5\n",
         "[Zuivel]\n\"Cr\xe8me fra\xee"
         "che\" 4.00\n\"Caf\xe9 au lait\" 1.00\n[Gebak \xe9\xe9n]\n\"Taart\" 5.00\n",
         {"Zuivel|Caf\xc3\xa9 au lait|0", "Zuivel|Kop \xe2\x98\x95|0|not added", "Gebak \xc3\xa9\xc3\xa9n||1"}},
        {"a Windows-1252 copy into a UTF-8 file",
         "[Zuivel]\n\"Cr\xc3\xa8me\" 4.00\n",
         "[Zuivel]\n\"Cr\xe8me\" 4.00\n\"Caf\xe9\" 1.00\n",
         "[Zuivel]\n\"Cr\xc3\xa8me\" 4.00\n\"Caf\xc3\xa9\" 1.00\n",
         {"Zuivel|Caf\xe9|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCatalogueMerge merge = CatalogueMergeBytes(c.file, c.copy);
        EXPECT_EQ(merge.bytes, c.merged);
        EXPECT_EQ(Items(merge), c.items);
        // The merged result goes in as the file with the same copy. This also covers the
        // leftovers: "Bruin" with 9 points against 2.00, and the food that cannot be encoded, must
        // not count as a change.
        EXPECT_FALSE(CatalogueMergeBytes(merge.bytes, c.copy).Changed()) << "a second merge adds nothing";
    }
}

// The merge as each food added by OwnFoodAdd in turn, the file surveyed again for each, as it was
// done before it took one pass: what the one-pass merge must give, far from the loader's limits.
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
        categories.back().second.emplace_back(std::string(description), points);
    }
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>> categories;
};

std::string FoodByFood(std::string_view file, std::string_view copy)
{
    std::string bytes(file);
    const auto index = [&](const std::string& name) {
        const auto now = CCollect(bytes).categories;
        const auto found =
            std::find_if(now.begin(), now.end(), [&](const auto& c) { return AfxToUtf8(c.first) == AfxToUtf8(name); });
        using Category = decltype(CCollect("").categories)::value_type;
        return found == now.end() ? std::make_pair(-1, Category{}) : std::make_pair(int(found - now.begin()), *found);
    };
    for (const auto& [theirName, theirFoods] : CCollect(copy).categories) {
        auto [at, mine] = index(theirName);
        if (at < 0) {
            const std::string before = bytes;
            std::string name = theirName;
            if (AfxIsUtf8(bytes))
                name = AfxToUtf8(name);
            else if (std::string converted; AfxToWindows1252(AfxToUtf8(name), converted))
                name = converted;
            const std::size_t eol = bytes.find_first_of("\r\n");
            const std::string end = eol == std::string::npos                           ? "\n"
                                    : bytes[eol] == '\n'                               ? "\n"
                                    : eol + 1 < bytes.size() && bytes[eol + 1] == '\n' ? "\r\n"
                                                                                       : "\r";
            if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
                bytes += end;
            bytes += "[" + name + "]" + end;
            std::tie(at, mine) = index(theirName);
            if (at < 0) {
                bytes = before;
                continue;
            }
        }
        std::set<std::string> held;
        for (const auto& food : mine.second)
            held.insert(AfxToUtf8(food.first));
        for (const auto& [description, points] : theirFoods) {
            if (!held.insert(AfxToUtf8(description)).second)
                continue;
            COwnFood added;
            if (OwnFoodAdd(bytes, at, mine.first, AfxToUtf8(description),
                           OwnFoodFormatPoints(std::lround(points * 100)), added) == OwnFoodError::None)
                bytes = std::move(added.bytes);
        }
    }
    return bytes;
}

// Files of every shape: categories twice and in other cases, foods twice, lines longer than the
// line buffer (a category's header in the rest of one), no line end at the end, every kind of
// line end, both encodings.
TEST(CatalogueMergeRules, OnePassAgreesWithAddingEachFoodInTurn)
{
    std::mt19937 random(29);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const ends[] = {"\n", "\r\n", "\r"};
    const char* const categories[] = {"Fruit", "fruit", "Brood", "Caf\xc3\xa9", "Caf\xe9"};
    const char* const foods[] = {"Appel", "Peer", "Kiwi", "Cr\xc3\xa8me", "Cr\xe8me", "ab", "Kop \xe2\x98\x95"};
    const auto database = [&] {
        std::string text;
        for (int lines = pick(9); lines > 0; --lines) {
            switch (pick(7)) {
            case 0:
            case 1:
                text += std::string("[") + categories[pick(5)] + "]";
                break;
            case 2:
                // A food's line longer than the buffer, its rest a header or a food now and then.
                text += "\"Lang\" 1.5 " + std::string(pick(2) ? 1012 : 1010, 'x') +
                        (pick(3) == 0 ? ""
                         : pick(2)    ? "[Brood]"
                                      : " \"Kiwi\" 1.5");
                break;
            case 3:
                text += pick(2) ? "; opmerking" : "";
                break;
            default:
                text += std::string("\"") + foods[pick(7)] + "\" " + std::to_string(pick(4)) + ".5";
            }
            text += ends[pick(3)];
        }
        if (!text.empty() && pick(3) == 0)
            text.pop_back();
        return text;
    };
    int changed = 0;
    for (int round = 0; round < 2000; ++round) {
        const std::string file = database(), copy = database();
        const CCatalogueMerge merge = CatalogueMergeBytes(file, copy);
        ASSERT_EQ(merge.limit, CatalogueMergeLimit::None);
        ASSERT_EQ(merge.bytes, FoodByFood(file, copy)) << file << "\n--\n" << copy;
        changed += merge.bytes != file;
    }
    EXPECT_GT(changed, 500);
}

// A merge the loader would not read whole is refused, and the file's bytes kept: a 101st
// category, a 1001st food, or foods for a category past the 100th.
TEST(CatalogueMergeRules, AMergePastTheLoadersLimitsIsRefused)
{
    std::string full;
    for (int c = 0; c < kCatalogueMaxCategories; ++c) {
        full += "[Categorie " + std::to_string(c) + "]\n";
        for (int f = 0; f < (c == 7 ? kCatalogueMaxFoods : 2); ++f)
            full += "\"Voedsel " + std::to_string(f) + "\" 1.00\n";
    }
    struct Case {
        const char* name;
        std::string file, copy;
        CatalogueMergeLimit limit;
        std::string category;
    };
    const std::vector<Case> cases = {
        {"a 101st category", full, "[Categorie 3]\n\"Nieuw\" 1\n[Snoep]\n\"Drop\" 1\n", CatalogueMergeLimit::Categories,
         "Snoep"},
        {"a 1001st food", full, "[Categorie 7]\n\"Voedsel 1\" 1\n\"Nieuw\" 1\n", CatalogueMergeLimit::Foods,
         "Categorie 7"},
        {"a food for the 101st category of the file", full + "[Extra]\n\"Oud\" 1\n", "[Extra]\n\"Nieuw\" 1\n",
         CatalogueMergeLimit::Categories, "Extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CCatalogueMerge merge = CatalogueMergeBytes(c.file, c.copy);
        EXPECT_EQ(merge.limit, c.limit);
        EXPECT_EQ(merge.limitCategory, c.category);
        EXPECT_FALSE(merge.Changed());
        EXPECT_EQ(merge.bytes, c.file);
    }
    // Up to the limits the merge goes on: the 1000th food, foods the category already has.
    std::string almost = full;
    almost.erase(almost.find("\"Voedsel 999\" 1.00\n"), std::string("\"Voedsel 999\" 1.00\n").size());
    const CCatalogueMerge last = CatalogueMergeBytes(almost, "[Categorie 7]\n\"Voedsel 3\" 1\n\"Nieuw\" 1\n");
    EXPECT_EQ(last.limit, CatalogueMergeLimit::None);
    EXPECT_TRUE(last.Changed());
    EXPECT_EQ(Items(last), std::vector<std::string>{"Categorie 7|Nieuw|0"});
}

} // namespace
