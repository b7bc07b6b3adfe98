// Finding foods as the user types: what matches, in which order, how many are listed, and how
// case and accents fold, on the shipped food database and on small ones made for the case.
#include "catalogue/FoodMatch.h"

#include "support/Support.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadSource(const std::string& name)
{
    std::ifstream in(std::string(MINVARO_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The descriptions of what a text finds, best first.
std::vector<std::string> Found(CFoodTable& table, const std::string& text, const CFoodMatch::CEaten& eaten = {})
{
    std::vector<std::string> found;
    for (const int food : CFoodMatch::Find(table, text, eaten).foods)
        found.emplace_back(table.FoodAt(food).View());
    return found;
}

std::size_t PlaceOf(const std::vector<std::string>& found, const std::string& food)
{
    return static_cast<std::size_t>(std::find(found.begin(), found.end(), food) - found.begin());
}

// The shipped database's foods the user meant, first; and the foods the first search of the
// program found instead, after them.
TEST(FoodMatch, TheShippedDatabaseListsTheFoodMeantFirst)
{
    const struct {
        const char* text;
        const char* first;
        const char* later; // a worse match that is found too
    } cases[] = {
        {"thee", "Thee, zonder suiker, 1 kop (150 ml)", "Honing, 1 theelepel (10 g)"},
        {"halfvolle melk", "Halfvolle melk, 1 glas (200 ml)", "Havermoutpap, 40 g havermout met 200 ml halfvolle melk"},
        {"bier glas", "Bier, 1 glas (250 ml)", "Alcoholvrij bier, 1 glas (250 ml)"},
        {"appel", "Appel, 1 middelgroot (150 g)", "Appelstroop, 1 portie voor 1 snee (15 g)"},
        {"musli", "M\xC3\xBCsli, 1 kom (50 g)", "Krokante m\xC3\xBCsli, 1 kom (50 g)"},
        {"muesli", "M\xC3\xBCsli, 1 kom (50 g)", "Mueslireep, 1 stuk (25 g)"},
        {"creme",
         "Cr\xC3\xA8me fra\xC3\xAE"
         "che, 1 eetlepel (15 g)",
         nullptr},
        {"BIER, 1 GLAS", "Bier, 1 glas (250 ml)", "Witbier, 1 glas (250 ml)"},
    };
    CFoodTable table;
    table.LoadBytes(ReadSource("data/minvaroDB.txt"));
    ASSERT_GT(table.CategoryCount(), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> found = Found(table, c.text);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), c.first);
        if (c.later) {
            EXPECT_LT(PlaceOf(found, c.later), found.size()) << "the worse match is found too";
            EXPECT_LT(PlaceOf(found, c.first), PlaceOf(found, c.later));
        }
    }
}

// Each step of the order, with a pair of foods that differ in that step and in the ones after it
// the other way round, so that the step is what decides.
TEST(FoodMatch, TheOrderGoesByKindOfMatchThenEatenThenWholeWordsThenLengthThenTheFile)
{
    const char* const kFoods = "[Een]\n"
                               "\"Kruidenthee, een hele lange beschrijving\" 1\n" // 0: the text inside a word
                               "\"Honing, 1 theelepel\" 1\n"                      // 1: starts a word
                               "\"Theeworst\" 1\n"                                // 2: starts the description
                               "\"Thee, 1 kop\" 1\n"                              // 3: the same, as a whole word
                               "\"Thee, 1 grote kop\" 1\n"                        // 4: longer
                               "[Twee]\n"
                               "\"Thee, 1 kop\" 1\n"   // 1000: the same as 3, later in the file
                               "\"Groene thee\" 1\n"   // 1001: a whole word, not at the start
                               "\"Theebeschuit\" 1\n"; // 1002
    CFoodTable table;
    table.LoadBytes(kFoods);
    const struct {
        const char* name;
        CFoodMatch::CEaten eaten;
        std::vector<int> order;
    } cases[] = {
        // Start of the description, whole word before part, shorter first, file order; then the
        // words' starts (whole words first), then the rest.
        {"nothing eaten", {}, {3, 1000, 4, 2, 1002, 1001, 1, 0}},
        // Eaten most first within its kind, before whole words and length; never above a better
        // kind.
        {"eaten", {{1002, 1}, {4, 3}, {0, 9}, {1, 2}}, {4, 1002, 3, 1000, 2, 1, 1001, 0}},
        // The same count is a tie that whole words, then length decide.
        {"eaten alike", {{2, 1}, {3, 1}, {4, 1}}, {3, 4, 2, 1000, 1002, 1001, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CFoodMatch match = CFoodMatch::Find(table, "thee", c.eaten);
        EXPECT_EQ(match.foods, c.order);
        EXPECT_EQ(match.count, 8);
    }
}

TEST(FoodMatch, EveryWordMustStandInTheDescriptionInAnyOrder)
{
    CFoodTable table;
    table.LoadBytes("[Dranken]\n"
                    "\"Bier, 1 glas\" 4.2\n"
                    "\"Bier, 1 blikje\" 5.6\n"
                    "\"Alcoholvrij bier, 1 glas\" 2\n"
                    "\"Glaasje wijn\" 3\n");
    const struct {
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"bier glas", {"Bier, 1 glas", "Alcoholvrij bier, 1 glas"}},
        {"glas bier", {"Bier, 1 glas", "Alcoholvrij bier, 1 glas"}},
        {"  bier\t\tblik ", {"Bier, 1 blikje"}},
        {"bier wijn", {}},
        {"gla", {"Glaasje wijn", "Bier, 1 glas", "Alcoholvrij bier, 1 glas"}},
        {"ier", {"Bier, 1 glas", "Bier, 1 blikje", "Alcoholvrij bier, 1 glas"}},
        // Blanks alone are no words, and match nothing.
        {"   ", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Found(table, c.text), c.found);
    }
}

// Case and accents do not count, in a database written in UTF-8 and in Windows-1252 alike;
// Ä, Ö and Ü are found also as German writes them without the dots.
TEST(FoodMatch, CaseAndAccentsFoldInEitherEncoding)
{
    const char* const kUtf8 = "[Zuivel]\n"
                              "\"Cr\xC3\xA8me fra\xC3\xAE"
                              "che\" 4\n"
                              "\"M\xC3\xBCsli, 1 kom\" 7.2\n"
                              "\"Kn\xC3\xA4"
                              "ckebr\xC3\xB6"
                              "d\" 1.4\n";
    const char* const k1252 = "[Zuivel]\n"
                              "\"Cr\xE8me fra\xEE"
                              "che\" 4\n"
                              "\"M\xFCsli, 1 kom\" 7.2\n"
                              "\"Kn\xE4"
                              "ckebr\xF6"
                              "d\" 1.4\n";
    const struct {
        const char* text;
        std::vector<int> found;
    } cases[] = {
        {"creme", {0}},
        {"CR\xC3\x88ME FRA\xC3\x8E"
         "CHE",
         {0}},
        {"Cr\xE8me", {0}}, // typed in Windows-1252
        {"fraiche creme", {0}},
        {"musli", {1}},
        {"muesli kom", {1}},
        {"M\xC3\xBCsli", {1}},
        {"knackebrod", {2}},
        {"knaeckebroed", {2}},
        {"knaeckebrod", {}}, // one word stands in one form
        {"moesli", {}},
    };
    for (const char* bytes : {kUtf8, k1252}) {
        CFoodTable table;
        table.LoadBytes(bytes);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (bytes == kUtf8 ? " in UTF-8" : " in Windows-1252"));
            EXPECT_EQ(CFoodMatch::Find(table, c.text, {}).foods, c.found);
        }
    }
}

// The list holds the best 200 of the matches, in order; the count says them all.
TEST(FoodMatch, AtMostTheBest200AreListedAndTheCountSaysThemAll)
{
    std::ostringstream file;
    for (int c = 0; c < 3; ++c) {
        file << "[Cat " << c << "]\n";
        for (int f = 0; f < 1000; ++f)
            file << "\"Brood " << std::string(static_cast<std::size_t>((f * 7 + c) % 40), 'x') << "\" 1\n";
    }
    file << "[Laatste]\n\"Wit brood\" 1\n\"Kaas\" 1\n";
    CFoodTable table;
    table.LoadBytes(file.str());

    const CFoodMatch all = CFoodMatch::Find(table, "brood", {});
    EXPECT_EQ(all.count, 3001);
    ASSERT_EQ(all.foods.size(), CFoodMatch::kMaxListed);
    // The best: the shortest, in file order within one length; the last food (the text not at
    // the start) is past the cap.
    for (std::size_t i = 1; i < all.foods.size(); ++i) {
        const int before = all.foods[i - 1];
        const int after = all.foods[i];
        const int lengthBefore = table.FoodAt(before).GetLength();
        const int lengthAfter = table.FoodAt(after).GetLength();
        EXPECT_TRUE(lengthBefore < lengthAfter || (lengthBefore == lengthAfter && before < after)) << i;
    }
    EXPECT_EQ(table.FoodAt(all.foods.front()), "Brood ");
    EXPECT_EQ(table.FoodAt(all.foods.back()).GetLength(), 6 + 2) << "75 foods of each length";
    EXPECT_EQ(std::count(all.foods.begin(), all.foods.end(), CFoodTable::IndexOf(3, 0)), 0);

    // Fewer asked for: the same order, cut shorter.
    const CFoodMatch few = CFoodMatch::Find(table, "brood", {}, 5);
    EXPECT_EQ(few.count, 3001);
    EXPECT_EQ(few.foods, std::vector<int>(all.foods.begin(), all.foods.begin() + 5));
    // One eaten food comes first from anywhere in the file.
    const CFoodMatch eaten = CFoodMatch::Find(table, "brood", {{CFoodTable::IndexOf(2, 999), 1}});
    EXPECT_EQ(eaten.foods.front(), CFoodTable::IndexOf(2, 999));
    EXPECT_EQ(CFoodMatch::Find(table, "kaas", {}).foods, std::vector<int>{CFoodTable::IndexOf(3, 1)});
}

} // namespace
