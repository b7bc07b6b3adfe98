// Adding an own food to the database's bytes: where the line goes, in what encoding and with
// what line end, and which texts are refused.
#include "catalogue/OwnFood.h"
#include "planner/Messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Shape {
    const char* name;
    std::string file;
    int category;
    std::string categoryName;
    std::string description;
    std::string points;
    std::string expected;
    // A case reads by its name in the report, not as the bytes of the struct.
    friend void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }
};

class OwnFoodShapes : public testing::TestWithParam<Shape> {};

// Compares the whole file, so a changed line end, a re-encoded old line or a moved remark fails a
// row as surely as a misplaced new line.
TEST_P(OwnFoodShapes, InsertsOneLineAndKeepsEveryOtherByte)
{
    const Shape& s = GetParam();
    COwnFood added;
    ASSERT_EQ(OwnFoodAdd(s.file, s.category, s.categoryName, s.description, s.points, added), OwnFoodError::None);
    EXPECT_EQ(added.bytes, s.expected);
}

// 101 categories of one food each: the loader reads the first 100.
std::string ManyCategories()
{
    // Numbers run from 1 and places from 0, so place 99 is "Categorie 100", and "Categorie 101" is
    // the one past the loader's limit.
    std::string file;
    for (int i = 1; i <= 101; ++i)
        file += "[Categorie " + std::to_string(i) + "]\n\"Voedsel " + std::to_string(i) + "\" 1\n";
    return file;
}

// Builds the expected file: the line goes right behind the first place where after occurs. That
// text must be in the file, as a failed find gives npos, and adding a length to that wraps round
// to a small position. The quotes on both sides of Voedsel 100 keep it from matching another food.
std::string WithAdded(std::string file, const std::string& after, const std::string& line)
{
    return file.insert(file.find(after) + after.size(), line);
}

// A food line made longer than the loader's line buffer by trailing blanks.
const std::string kLongFood = "\"Appel\" 1" + std::string(1100, ' ') + "\n";
// A line the loader reads as a food in its second piece only.
const std::string kLongTail = "\"" + std::string(1030, 'x') + "\" 2\n";
// A food line whose CR is the last byte the line buffer holds: its LF comes as a piece of its own.
const std::string kCrAtTheBuffersEnd = "\"Appel\" 1" + std::string(1013, ' ') + "\r\n";
// Large enough that a search for the next line end running to the file's end at every piece
// would take seconds.
constexpr std::size_t kHostileFileBytes = 8 << 20;
const std::string kNuls(kHostileFileBytes, '\0');
const std::string kNoLineEnd(kHostileFileBytes, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, OwnFoodShapes,
    testing::Values(
        Shape{"Utf8Lf", "[Fruit]\n\"Appel\" 0.5\n\"Peer\" 1\n[Brood]\n\"Bruin brood\" 1.5\n", 0, "Fruit",
              "Testvoer, 1 stuk", "2.5",
              "[Fruit]\n\"Appel\" 0.5\n\"Peer\" 1\n\"Testvoer, 1 stuk\" 2.50\n[Brood]\n\"Bruin brood\" 1.5\n"},
        Shape{"Utf8AccentsStayUtf8", "[Zuivel]\n\"Kw\xC3\xA1rk\" 1\n", 0, "Zuivel",
              "Cr\xC3\xA8me fra\xC3\xAE"
              "che",
              "3,25",
              "[Zuivel]\n\"Kw\xC3\xA1rk\" 1\n\"Cr\xC3\xA8me fra\xC3\xAE"
              "che\" 3.25\n"},
        Shape{"Windows1252CrLf", "[Groente]\r\n\"Sperzieb\xEBnen\" 0.5\r\n[Zuivel]\r\n\"Yoghurt\" 2\r\n", 1, "Zuivel",
              "Cr\xC3\xA8me fra\xC3\xAE"
              "che \xE2\x82\xAC",
              "250 kcal",
              "[Groente]\r\n\"Sperzieb\xEBnen\" 0.5\r\n[Zuivel]\r\n\"Yoghurt\" 2\r\n\"Cr\xE8me fra\xEE"
              "che \x80\" 10.00\r\n"},
        Shape{"LastLineWithoutLineEnd", "[Fruit]\n\"Appel\" 0.5", 0, "Fruit", "Peer, 1 stuk", "1",
              "[Fruit]\n\"Appel\" 0.5\n\"Peer, 1 stuk\" 1.00"},
        Shape{"LastLineWithoutLineEndCrLf", "[Fruit]\r\n\"Appel\" 0.5", 0, "Fruit", "Peer", "1",
              "[Fruit]\r\n\"Appel\" 0.5\r\n\"Peer\" 1.00"},
        // A CR alone ends a line: the new line follows with a CR of its own.
        Shape{"LastLineEndsInBareCr", "[Fruit]\r\n\"Appel\" 0.5\r", 0, "Fruit", "Peer", "1",
              "[Fruit]\r\n\"Appel\" 0.5\r\"Peer\" 1.00\r"},
        Shape{"CrOnly", "[Fruit]\r\"Appel\" 0.5\r[Brood]\r\"Bruin brood\" 1.5\r", 0, "Fruit", "Peer", "1",
              "[Fruit]\r\"Appel\" 0.5\r\"Peer\" 1.00\r[Brood]\r\"Bruin brood\" 1.5\r"},
        Shape{"CrOnlyLastLineWithoutLineEnd", "[Fruit]\r\"Appel\" 0.5", 0, "Fruit", "Peer", "1",
              "[Fruit]\r\"Appel\" 0.5\r\"Peer\" 1.00"},
        Shape{"CrOnlyEmptyCategory", "[Fruit]\r[Brood]\r", 0, "Fruit", "Peer", "1",
              "[Fruit]\r\"Peer\" 1.00\r[Brood]\r"},
        Shape{"LineEndOfTheLineItFollows", "[A]\n\"Appel\" 1\r[B]\r\n", 0, "A", "Peer", "1",
              "[A]\n\"Appel\" 1\r\"Peer\" 1.00\r[B]\r\n"},
        Shape{"CrLfSplitByTheLineBuffer", "[A]\n" + kCrAtTheBuffersEnd + "[B]\n", 0, "A", "Peer", "1",
              "[A]\n" + kCrAtTheBuffersEnd + "\"Peer\" 1.00\r\n[B]\n"},
        Shape{"HeaderOnlyWithoutLineEnd", "[Fruit]", 0, "Fruit", "Peer", "0", "[Fruit]\n\"Peer\" 0.00"},
        Shape{"ByteOrderMarkStays", "\xEF\xBB\xBF[Fruit]\r\n\"Appel\" 0.5\r\n", 0, "Fruit", "Peer", "0,04",
              "\xEF\xBB\xBF[Fruit]\r\n\"Appel\" 0.5\r\n\"Peer\" 0.04\r\n"},
        Shape{"EmptyCategoryAfterByteOrderMark", "\xEF\xBB\xBF[Fruit]\n[Brood]\n\"Ei, gekookt\" 1\n", 0, "Fruit",
              "Peer", "1", "\xEF\xBB\xBF[Fruit]\n\"Peer\" 1.00\n[Brood]\n\"Ei, gekookt\" 1\n"},
        // Lines the loader does not count stay after the last one it does: a blank line, a
        // remark, a description too short to count, a food without quotes.
        Shape{"UncountedLinesStayAfter", "[Fruit]\n\"Appel\" 0.5\n\n; seizoen\n\"Ei\" 1\nKiwi 1\n[Brood]\n", 0, "Fruit",
              "Peer", "1", "[Fruit]\n\"Appel\" 0.5\n\"Peer\" 1.00\n\n; seizoen\n\"Ei\" 1\nKiwi 1\n[Brood]\n"},
        Shape{"SameNameTwiceTakesTheChosenOne", "[A]\n\"Appel\" 1\n[A]\n\"Peer\" 1\n", 1, "A", "Kiwi", "1",
              "[A]\n\"Appel\" 1\n[A]\n\"Peer\" 1\n\"Kiwi\" 1.00\n"},
        Shape{"HundredthCategoryBeforeTheUnreadOnes", ManyCategories(), 99, "Categorie 100", "Nieuw", "1",
              WithAdded(ManyCategories(), "\"Voedsel 100\" 1\n", "\"Nieuw\" 1.00\n")},
        Shape{"FoodLineLongerThanTheBuffer", "[A]\n" + kLongFood + "[B]\n", 0, "A", "Peer", "1",
              "[A]\n" + kLongFood + "\"Peer\" 1.00\n[B]\n"},
        Shape{"FoodReadFromALongLinesTail", "[A]\n" + kLongTail + "[B]\n", 0, "A", "Peer", "1",
              "[A]\n" + kLongTail + "\"Peer\" 1.00\n[B]\n"},
        Shape{"BlanksAroundTrimmed", "[A]\n", 0, "A", "  Peer  ", " 1,5 ", "[A]\n\"Peer\" 1.50\n"},
        Shape{"NulsAfterTheLastFood", "[A]\n\"Appel\" 1\n" + kNuls, 0, "A", "Peer", "1",
              "[A]\n\"Appel\" 1\n\"Peer\" 1.00\n" + kNuls},
        Shape{"NoLineEndAfterTheLastFood", "[A]\n\"Appel\" 1\n" + kNoLineEnd, 0, "A", "Peer", "1",
              "[A]\n\"Appel\" 1\n\"Peer\" 1.00\n" + kNoLineEnd},
        Shape{"CategoryAtTheEndOfAFileWithoutLineEnds", std::string(kHostileFileBytes / 1023 * 1023, ' ') + "[A]", 0,
              "A", "Peer", "1", std::string(kHostileFileBytes / 1023 * 1023, ' ') + "[A]\n\"Peer\" 1.00"}),
    [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::string file;
    int category;
    std::string description;
    std::string points;
    OwnFoodError error;
    // A case reads by its name in the report, not as the bytes of the struct.
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

class OwnFoodRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(OwnFoodRefusals, GivesTheReason)
{
    const Refusal& r = GetParam();
    // Fresh for each row, so the check on its bytes shows that a refusal leaves nothing in it.
    COwnFood added;
    EXPECT_EQ(OwnFoodAdd(r.file, r.category, "A", r.description, r.points, added), r.error);
    EXPECT_TRUE(added.bytes.empty());
    EXPECT_STRNE(OwnFoodErrorText(r.error), "");
}

// Fills the category to its limit: the numbers 0 to 999 make 1000 foods, and even "Voedsel 0" is
// long enough to be counted, so one more has no place.
std::string FullCategory()
{
    std::string file = "[A]\n";
    for (int i = 0; i < 1000; ++i)
        file += "\"Voedsel " + std::to_string(i) + "\" 1\n";
    return file;
}

// Text in Windows-1252: "Sperzieböne".
const std::string k1252 = "[A]\n\"Sperzieb\xEBne\" 1\n";

// Length is measured in the bytes that would be stored: "éa" is three in UTF-8 but two in
// Windows-1252, and so too short. The letter č does not exist in that code page. 25001 kcal is
// 1000.04 points, just above the highest value of 1000. In the last row the nine bytes of "Appel"
// 1 and 1014 blanks make 1023, so "[B]" opens the second piece, and a line put after it would be
// read under B.
INSTANTIATE_TEST_SUITE_P(
    Texts, OwnFoodRefusals,
    testing::Values(Refusal{"NoCategory", "[A]\n", -1, "Peer", "1", OwnFoodError::NoCategory},
                    Refusal{"CategoryGone", "[B]\n", 0, "Peer", "1", OwnFoodError::CategoryChanged},
                    Refusal{"CategoryPastTheEnd", "[A]\n", 1, "Peer", "1", OwnFoodError::CategoryChanged},
                    Refusal{"NulFilledFile", kNuls, 0, "Peer", "1", OwnFoodError::CategoryChanged},
                    Refusal{"FileWithoutLineEnds", kNoLineEnd, 0, "Peer", "1", OwnFoodError::CategoryChanged},
                    Refusal{"CategoryFull", FullCategory(), 0, "Peer", "1", OwnFoodError::CategoryFull},
                    Refusal{"EmptyDescription", "[A]\n", 0, "", "1", OwnFoodError::EmptyDescription},
                    Refusal{"BlankDescription", "[A]\n", 0, "   ", "1", OwnFoodError::EmptyDescription},
                    Refusal{"TwoBytes", "[A]\n", 0, "Ei", "1", OwnFoodError::ShortDescription},
                    Refusal{"TwoBytesIn1252", k1252, 0,
                            "\xC3\xA9"
                            "a",
                            "1", OwnFoodError::ShortDescription},
                    Refusal{"TooLong", "[A]\n", 0, std::string(1001, 'x'), "1", OwnFoodError::LongDescription},
                    Refusal{"Quote", "[A]\n", 0, "Tosti \"ham\"", "1", OwnFoodError::QuoteInDescription},
                    Refusal{"Tab", "[A]\n", 0, "Tosti\tham", "1", OwnFoodError::ControlInDescription},
                    Refusal{"LineEnd", "[A]\n", 0, "Tosti\nham", "1", OwnFoodError::ControlInDescription},
                    Refusal{"NotIn1252", k1252, 0,
                            "Gr\xC4\x8D"
                            "ka",
                            "1", OwnFoodError::NotRepresentable},
                    // These two bytes of the code page would read back as UTF-8 "é", not as typed.
                    Refusal{"ReadsBackAsUtf8", k1252, 0, "x\xC3\x83\xC2\xA9x", "1", OwnFoodError::NotRepresentable},
                    Refusal{"PointsEmpty", "[A]\n", 0, "Peer", "", OwnFoodError::PointsNotNumber},
                    Refusal{"PointsWord", "[A]\n", 0, "Peer", "veel", OwnFoodError::PointsNotNumber},
                    Refusal{"PointsNegative", "[A]\n", 0, "Peer", "-1", OwnFoodError::PointsNegative},
                    Refusal{"PointsTooHigh", "[A]\n", 0, "Peer", "1000.01", OwnFoodError::PointsTooHigh},
                    Refusal{"KcalTooHigh", "[A]\n", 0, "Peer", "25001 kcal", OwnFoodError::PointsTooHigh},
                    // The line after the food continues in a second piece the loader reads as a category:
                    // no place in the file would make the new food read back in this one.
                    Refusal{"CategoryInALongLinesTail", "[A]\n\"Appel\" 1" + std::string(1014, ' ') + "[B]\n", 0,
                            "Peer", "1", OwnFoodError::NotPlaceable}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Points are kept as a whole number of hundredths, so the comparisons here are exact.
TEST(FoodPoints, ReadsPointsAndKilocalories)
{
    // Worked through: 1,005 is 100.5 hundredths and rounds up to 101; 1 kcal is 1/25 point, which
    // is 4 hundredths; 1.250 kcal is 1250 kcal or 50 points, while 1.2500 kcal has four digits
    // after the dot, so it is 1.25 kcal or 0.05 point.
    const struct {
        const char* text;
        long hundredths;
    } cases[] = {{"2.5", 250},
                 {"2,5", 250},
                 {" 3 ", 300},
                 {".5", 50},
                 {"5.", 500},
                 {"0", 0},
                 {"1000", 100000},
                 {"1,005", 101},
                 {"250 kcal", 1000},
                 {"62,5kcal", 250},
                 {"1 KCAL", 4},
                 {"25000 kCal", 100000},
                 // In kilocalories a point or comma before exactly three last digits separates
                 // thousands; points keep both as decimal points.
                 {"1.250 kcal", 5000},
                 {"1,250 kcal", 5000},
                 {"1.250kcal", 5000},
                 {"12.500 KCAL", 50000},
                 {"1,25 kcal", 5},
                 {"1.2500 kcal", 5},
                 {"1.250", 125},
                 {"1,250", 125}};
    for (const auto& c : cases) {
        // No row expects -1, so a call that answers None without setting the value fails.
        long hundredths = -1;
        EXPECT_EQ(OwnFoodParsePoints(c.text, hundredths), OwnFoodError::None) << c.text;
        EXPECT_EQ(hundredths, c.hundredths) << c.text;
    }
    // 25.001 kcal is refused because the dot separates thousands there: 25001 kcal is 1000.04
    // points, where a decimal reading would give 1. A number with more digits than a long can hold
    // must count as too high, not as unreadable. A minus sign has an error of its own, but a plus
    // sign or an exponent does not make a number here, although the loader reads exponents in the
    // file.
    const struct {
        const char* text;
        OwnFoodError error;
    } wrong[] = {{"", OwnFoodError::PointsNotNumber},          {".", OwnFoodError::PointsNotNumber},
                 {"kcal", OwnFoodError::PointsNotNumber},      {"1.5.1", OwnFoodError::PointsNotNumber},
                 {"1,5,0", OwnFoodError::PointsNotNumber},     {"1e3", OwnFoodError::PointsNotNumber},
                 {"+1", OwnFoodError::PointsNotNumber},        {"1 punt", OwnFoodError::PointsNotNumber},
                 {"-0,5", OwnFoodError::PointsNegative},       {"-2 kcal", OwnFoodError::PointsNegative},
                 {"1000.01", OwnFoodError::PointsTooHigh},     {"99999999999999999999999", OwnFoodError::PointsTooHigh},
                 {"25.001 kcal", OwnFoodError::PointsTooHigh}, {"1.2,500 kcal", OwnFoodError::PointsNotNumber}};
    for (const auto& w : wrong) {
        long hundredths = 0;
        EXPECT_EQ(OwnFoodParsePoints(w.text, hundredths), w.error) << w.text;
    }
    // The hundredths are padded with a zero: 5 must give "0.05" and not "0.5". The highest value
    // is written without a thousands separator.
    EXPECT_EQ(OwnFoodFormatPoints(5), "0.05");
    EXPECT_EQ(OwnFoodFormatPoints(100000), "1000.00");
}

} // namespace
