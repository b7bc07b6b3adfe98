// The food database's line rules, one row per rule.
#include "catalogue/CatalogueParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The catalogue as the parser reports it: "[name]" for a category, "description=points" for a food.
struct Recorder : CCatalogueParser::Sink {
    // Both kinds of event go into one list in the order the parser calls them, so a food reported
    // before its category fails a case just as a missing one does.
    std::vector<std::string> events;
    // The brackets are put back here because the parser strips them from the name. A line of bare
    // "[]" therefore arrives as an empty name and still shows up as "[]".
    void OnCategory(std::string_view name) override { events.push_back("[" + std::string(name) + "]"); }
    void OnFood(std::string_view description, double points) override
    {
        // std::to_string writes six decimals, so 0.5 is expected as "0.500000", and a difference
        // beyond the sixth decimal does not show.
        events.push_back(std::string(description) + "=" + std::to_string(points));
    }
};

// Each call has its own recorder and parser, so no current category carries over from one case to
// the next.
std::vector<std::string> Parse(const std::string& bytes)
{
    Recorder r;
    CCatalogueParser parser(r);
    parser.FeedAll(bytes);
    return r.events;
}

struct Case {
    // Also becomes the last part of the test's name through the lambda at the end of the list, so
    // it must be unique there and hold only letters, digits and underscores.
    const char* name;
    // A std::string and not a char pointer, since some cases hold NUL bytes that would cut a C
    // string short.
    std::string file;
    std::vector<std::string> expected;
    // A case reads by its name in the report, not as the bytes of the struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class CatalogueRules : public testing::TestWithParam<Case> {};

TEST_P(CatalogueRules, ParsesAsTheFormatSays)
{
    EXPECT_EQ(Parse(GetParam().file), GetParam().expected);
}

// Fills exactly one piece of 1023 bytes, so whatever follows it on the same line is parsed as if
// it began a line.
const std::string kBig(1023, 'x');
// Large enough that a search for the next line end running to the file's end at every piece
// would take seconds.
constexpr std::size_t kHostileBytes = 8 << 20;

// The last quote on a line divides description from points: "Kaas" "1.5" has nothing after it and
// gives 0 points, while a lone quote at the start leaves an empty description, which is skipped.
// Descriptions need three characters, so "Ei" goes and "Eii" stays. Blank padding is rounded down
// to whole pieces, 8388608 / 1023 * 1023 = 8388600, to let "[Verstopt]" start a piece of its own.
// Literals are split after \xEE because the c of "che" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, CatalogueRules,
    testing::Values(
        Case{"SmallValidFile",
             "[Fruit]\n\"Appel\" 0.5\n\"Banaan, groot\" 1\n\n   [Brood]\n\"Bruin brood, 1 snee\" 1.5\n\"Ei\" 1\n",
             {"[Fruit]", "Appel=0.500000", "Banaan, groot=1.000000", "[Brood]", "Bruin brood, 1 snee=1.500000"}},
        Case{"CrLfLineEnds", "[Fruit]\r\n\"Appel\" 0.5\r\n", {"[Fruit]", "Appel=0.500000"}},
        Case{"CrOnlyLineEnds",
             "[Fruit]\r\"Appel\" 0.5\r[Brood]\r\"Bruin brood\" 1.5",
             {"[Fruit]", "Appel=0.500000", "[Brood]", "Bruin brood=1.500000"}},
        Case{"MixedLineEnds",
             "[Fruit]\r\n\"Appel\" 1\r\"Peer\" 2\n\r\"Kiwi\" 3\r\n",
             {"[Fruit]", "Appel=1.000000", "Peer=2.000000", "Kiwi=3.000000"}},
        Case{"TabIndentedCategoryIsAFoodLineWithoutQuote",
             "[Fruit]\n\t[Vlees]\n\"Worst\" 2\n",
             {"[Fruit]", "Worst=2.000000"}},
        Case{"TabIndentedCategoryBeforeAnyCategory", "\t[Vlees]\n\"Worst\" 2\n", {}},
        Case{"BracketsRemovedWherever", "[Vlees [mager]]\n[Fruit] vers\n[]\n", {"[Vlees mager]", "[Fruit vers]", "[]"}},
        Case{"SameNameTwice", "[A]\n[A]\n", {"[A]", "[A]"}},
        Case{"BlanksAfterNameStay", "[Fruit ]  \n", {"[Fruit   ]"}},
        Case{"DecimalCommaReadUpToTheComma", "[A]\n\"Kaas\" 1,5\n", {"[A]", "Kaas=1.000000"}},
        Case{"QuotedPointsBecomeDescription", "[A]\n\"Kaas\" \"1.5\"\n", {"[A]", "Kaas 1.5=0.000000"}},
        Case{"QuotesInsideDescriptionRemoved", "[A]\n\"Tosti \"ham\" kaas\" 3\n", {"[A]", "Tosti ham kaas=3.000000"}},
        Case{"TabIndentedFoodKeepsTheTab", "[A]\n\t\"Peer\" 1\n", {"[A]", "\tPeer=1.000000"}},
        Case{"NothingAfterQuoteIsZeroPoints", "[A]\n\"Water\"\n", {"[A]", "Water=0.000000"}},
        Case{"FoodBeforeCategorySkipped", "\"Appel\" 1\n[A]\n", {"[A]"}},
        Case{"ShortDescriptionsSkipped", "[A]\n\"Ei\" 1\n\"E\" 1\n\"Eii\" 1\n", {"[A]", "Eii=1.000000"}},
        Case{"LineWithoutQuoteSkipped", "[A]\nzomaar tekst 5\n", {"[A]"}},
        Case{"QuoteFirstCharacterGivesEmptyDescription", "[A]\n\"12345\n", {"[A]"}}, Case{"EmptyFile", "", {}},
        Case{"OnlyFoods", "\"Appel\" 1\n\"Peer\" 2\n", {}},
        Case{"ExponentAndSign", "[A]\n\"Suiker\" -2.5e1x\n", {"[A]", "Suiker=-25.000000"}},
        Case{"LongLineCutInPieces", "[A]\n" + kBig + "\"Rest\" 4\n", {"[A]", "Rest=4.000000"}},
        Case{"PieceOfALongLineCanBeACategory", std::string(1023, ' ') + "[Verstopt]\n", {"[Verstopt]"}},
        Case{"NulFilledFile", std::string(kHostileBytes, '\0'), {}},
        Case{"NulsBetweenFoods",
             "[A]\n\"Appel\" 1\n" + std::string(kHostileBytes, '\0') + "\n\"Peer\" 2\n",
             {"[A]", "Appel=1.000000", "Peer=2.000000"}},
        Case{"NoLineEndAfterTheFoods",
             "[A]\n\"Appel\" 1\n" + std::string(kHostileBytes, 'x'),
             {"[A]", "Appel=1.000000"}},
        Case{"CategoryAtTheEndOfAFileWithoutLineEnds",
             std::string(kHostileBytes / 1023 * 1023, ' ') + "[Verstopt]",
             {"[Verstopt]"}},
        Case{"NulEndsTheLine", std::string("[A]\n\"Appel") + '\0' + "\" 9\n\"Peer\" 1\n", {"[A]", "Peer=1.000000"}},
        Case{"ByteOrderMarkBeforeFirstLine", "\xEF\xBB\xBF[Fruit]\n\"Appel\" 1\n", {"[Fruit]", "Appel=1.000000"}},
        Case{"Windows1252BytesKept",
             "[Zuivel]\n\"Cr\xE8me fra\xEE"
             "che\" 2\n",
             {"[Zuivel]", "Cr\xE8me fra\xEE"
                          "che=2.000000"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CataloguePieces, SplitLikeALineBuffer)
{
    std::vector<std::string> pieces;
    // The limit of 3 counts the line end: "aa\n" just fits, and the seven c's come out as 3, 3 and
    // 1, the last without a line end.
    CatalogueForEachPiece(std::string(5, 'a') + "\nbb\n" + std::string(7, 'c'), 3,
                          [&](std::string_view p) { pieces.emplace_back(p); });
    EXPECT_EQ(pieces, (std::vector<std::string>{"aaa", "aa\n", "bb\n", "ccc", "ccc", "c"}));

    // A CR alone ends a line, CR LF is one line end, unless the buffer is full at its CR.
    pieces.clear();
    // With "cc\r" the buffer is full before the LF is seen, so that LF becomes a piece of its own,
    // an extra empty line. "a\r\n" fits in 3 and stays whole.
    CatalogueForEachPiece("a\r\nb\rcc\r\n\rdd\r\n\n", 3, [&](std::string_view p) { pieces.emplace_back(p); });
    EXPECT_EQ(pieces, (std::vector<std::string>{"a\r\n", "b\r", "cc\r", "\n", "\r", "dd\r", "\n", "\n"}));
}

} // namespace
