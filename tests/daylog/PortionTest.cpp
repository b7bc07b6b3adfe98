// A row's amount as the prefix of its description, both ways, and a typed amount.
#include "daylog/Portion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DescriptionCase {
    const char* description;
    int quarters;
    const char* food;
};

// Read back as an amount, and written again byte for byte: what is not our prefix stays a plain
// description of one portion.
TEST(PortionTest, DescriptionPrefixBothWays)
{
    const DescriptionCase cases[] = {
        {"Appel", 4, "Appel"},
        {"2 x Appel", 8, "Appel"},
        {"0,5 x Appel", 2, "Appel"},
        {"1,25 x Appel", 5, "Appel"},
        {"0,25 x Appel", 1, "Appel"},
        {"20 x Appel", 80, "Appel"},
        {"19,75 x Appel", 79, "Appel"},
        {"2 x 3 x Appel", 8, "3 x Appel"},
        // Merely starting with a number, or not quite our prefix.
        {"2 eieren", 4, "2 eieren"},
        {"7-up", 4, "7-up"},
        {"1,5 x", 4, "1,5 x"},
        {"1,5 x ", 4, "1,5 x "},
        {"1,5 x  ", 4, "1,5 x  "},
        {"0 x Appel", 4, "0 x Appel"},
        {"25 x Appel", 4, "25 x Appel"},
        {"20,25 x Appel", 4, "20,25 x Appel"},
        {"0,3 x Appel", 4, "0,3 x Appel"},
        {"1 x Appel", 4, "1 x Appel"},
        {"2,0 x Appel", 4, "2,0 x Appel"},
        {"0,50 x Appel", 4, "0,50 x Appel"},
        {"02 x Appel", 4, "02 x Appel"},
        {"1.5 x Appel", 4, "1.5 x Appel"},
        {"2x Appel", 4, "2x Appel"},
        {"2 X Appel", 4, "2 X Appel"},
        {" 2 x Appel", 4, " 2 x Appel"},
        {"-2 x Appel", 4, "-2 x Appel"},
        {"", 4, ""},
    };
    for (const DescriptionCase& c : cases) {
        const CPortion portion = PortionOfDescription(c.description);
        EXPECT_EQ(portion.quarters, c.quarters) << c.description;
        EXPECT_EQ(std::string(portion.food.View()), c.food) << c.description;
        EXPECT_EQ(std::string(PortionDescription(portion).View()), c.description);
    }
}

TEST(PortionTest, AmountTextHasACommaAndNoTrailingZeros)
{
    EXPECT_EQ(std::string(PortionAmountText(1).View()), "0,25");
    EXPECT_EQ(std::string(PortionAmountText(2).View()), "0,5");
    EXPECT_EQ(std::string(PortionAmountText(7).View()), "1,75");
    EXPECT_EQ(std::string(PortionAmountText(8).View()), "2");
    EXPECT_EQ(std::string(PortionAmountText(80).View()), "20");
}

TEST(PortionTest, TypedAmounts)
{
    const std::pair<const char*, int> accepted[] = {
        {"0,5", 2}, {"0.5", 2}, {"2", 8}, {" 1,5 ", 6}, {",25", 1}, {"2,", 8}, {"1,250", 5}, {"20", 80}, {"0,25", 1},
    };
    for (const auto& [text, quarters] : accepted) {
        int got = -1;
        EXPECT_TRUE(PortionParseAmount(text, got)) << text;
        EXPECT_EQ(got, quarters) << text;
    }
    for (const char* text : {"", "0", "0,1", "0,3", "20,25", "21", "1000000", "abc", "1,5x", "-1", ",", "1,,5", "1 5",
                             "1,2501", "99999999999"}) {
        int got = -1;
        EXPECT_FALSE(PortionParseAmount(text, got)) << text;
        EXPECT_EQ(got, -1) << text;
    }
}

TEST(PortionTest, PointsAreRoundedToTwoDecimals)
{
    EXPECT_DOUBLE_EQ(PortionPoints(1.0, 8), 2.0);
    EXPECT_DOUBLE_EQ(PortionPoints(1.0, 2), 0.5);
    EXPECT_DOUBLE_EQ(PortionPoints(1.17, 1), 0.29);
    // 0.33 * 1.5 is 0.495, a hair below it in binary: still rounded up, as %.2f of 0.495 is not.
    EXPECT_DOUBLE_EQ(PortionPoints(0.33, 6), 0.50);
    EXPECT_DOUBLE_EQ(PortionPoints(0.99 / 3, 12), 0.99);
    EXPECT_DOUBLE_EQ(PortionPoints(-1.0, 6), -1.5);
}

} // namespace
