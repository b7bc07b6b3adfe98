// Day rows as clipboard text: what a copy writes, and what a paste takes or refuses.
#include "daylog/DayRowsText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DayRowsTextTest, CopyWritesTwoColumnsThatPasteBack)
{
    const std::vector<CLogRow> rows = {
        {"2 x Appel", 2}, {"0,5 x Brood", 0.75}, {"Caf\xC3\xA9 au lait", 12.5}, {"20 x Taart", 20000}};
    const std::string text = DayRowsText(rows);
    EXPECT_EQ(text, "2 x Appel\t2.00\n0,5 x Brood\t0.75\nCaf\xC3\xA9 au lait\t12.50\n20 x Taart\t20000.00\n");
    std::vector<CLogRow> back;
    CDayRowsProblem problem;
    ASSERT_TRUE(DayRowsParse(text, back, problem));
    EXPECT_EQ(back, rows);

    // A tab or line end in a description (a log edited by hand) would split the row.
    EXPECT_EQ(DayRowsText({{"Ap\tpel\r\n", 1}}), "Ap pel  \t1.00\n");
}

struct ParseCase {
    const char* text;
    std::vector<CLogRow> rows; // when taken
    DayRowsError error;        // when refused
    std::size_t line;
};

TEST(DayRowsTextTest, PasteTakesRowsOrRefusesTheFirstBadLine)
{
    using E = DayRowsError;
    const std::string longDescription(kDayRowMaxDescriptionBytes + 1, 'a');
    const std::string longRow = longDescription + "\t1";
    const ParseCase cases[] = {
        // Two columns from a spreadsheet, decimal comma or point, the usual line ends and spaces.
        {"Brood\t1,5", {{"Brood", 1.5}}, E::None, 0},
        {"Brood\t1.5\r\nAppel\t2\r\n", {{"Brood", 1.5}, {"Appel", 2}}, E::None, 0},
        {"  Brood  \t  1,5 \n\n", {{"Brood", 1.5}}, E::None, 0},
        {"\nBrood\t,5\n\n  \nAppel\t3.\n", {{"Brood", 0.5}, {"Appel", 3}}, E::None, 0},
        {"Brood\t1,5\t\t \n", {{"Brood", 1.5}}, E::None, 0},
        {"Brood\t0,125\nKaas\t0,1249\n", {{"Brood", 0.13}, {"Kaas", 0.12}}, E::None, 0},
        {"Water\t0", {{"Water", 0}}, E::None, 0},
        {"", {}, E::None, 0},
        {"\r\n \n\t\n", {}, E::None, 0},
        // The limit is per portion: a row of two portions may have twice as many points.
        {"Taart\t1000", {{"Taart", 1000}}, E::None, 0},
        {"2 x Taart\t2000", {{"2 x Taart", 2000}}, E::None, 0},
        {"0,5 x Taart\t500", {{"0,5 x Taart", 500}}, E::None, 0},
        {"Taart\t1000,01", {}, E::PointsTooHigh, 1},
        {"2 x Taart\t2000,01", {}, E::PointsTooHigh, 1},
        {"0,5 x Taart\t500,01", {}, E::PointsTooHigh, 1},
        {"Taart\t99999999999999999999", {}, E::PointsTooHigh, 1},
        // Not rows: counted with the empty lines, and what comes before is not taken either.
        {"Appel\t1\n\nBrood 1,5\n", {}, E::NoTab, 3},
        {"Brood\t1,5\t2", {}, E::ExtraColumn, 1},
        {"\t1,5", {}, E::EmptyDescription, 1},
        {"  \t1,5", {}, E::EmptyDescription, 1},
        {"Br\"ood\t1", {}, E::QuoteInDescription, 1},
        {"Br\x01ood\t1", {}, E::ControlInDescription, 1},
        {"Br\rood\t1", {}, E::ControlInDescription, 1},
        {longRow.c_str(), {}, E::LongDescription, 1},
        {"Brood\t", {}, E::PointsNotNumber, 1},
        {"Brood\tabc", {}, E::PointsNotNumber, 1},
        {"Brood\t1,5,0", {}, E::PointsNotNumber, 1},
        {"Brood\t1e3", {}, E::PointsNotNumber, 1},
        {"Brood\t1 5", {}, E::PointsNotNumber, 1},
        {"Brood\t+1", {}, E::PointsNotNumber, 1},
        {"Brood\t-1,5", {}, E::PointsNegative, 1},
    };
    for (const ParseCase& c : cases) {
        std::vector<CLogRow> rows = {{"left over", 9}};
        CDayRowsProblem problem;
        const bool taken = DayRowsParse(c.text, rows, problem);
        EXPECT_EQ(taken, c.error == E::None) << c.text;
        EXPECT_EQ(rows, c.rows) << c.text;
        if (!taken) {
            EXPECT_EQ(problem.error, c.error) << c.text;
            EXPECT_EQ(problem.line, c.line) << c.text;
        }
    }
}

TEST(DayRowsTextTest, TheRefusedLineIsNamedAsItStands)
{
    std::vector<CLogRow> rows;
    CDayRowsProblem problem;
    ASSERT_FALSE(DayRowsParse("Appel\t1\r\nBrood\tveel\r\nKaas\t2\r\n", rows, problem));
    EXPECT_EQ(problem.line, 2U);
    EXPECT_EQ(problem.text, "Brood\tveel");
}

} // namespace
