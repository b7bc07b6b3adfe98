// The often-eaten ranking, from small logs read through the average's pass, as the main window
// gets it.
#include "DayLogTestSupport.h"

#include "daylog/LogReader.h"
#include "daylog/OftenEaten.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace daylogtest {
namespace {

// A day's section with one row of 1.00 for each description.
std::string OftenDay(const std::string& key, const std::vector<std::string>& foods)
{
    // The key goes into the header as given, so a case can pass "5/1/2002" or "notes" to get a
    // header that is no date. The total is the number of rows, as each is 1.00: two foods give
    // "Totaal=2.00".
    std::string section = "[" + key + "]\r\nTotaal=" + std::to_string(foods.size()) + ".00\r\n";
    for (const std::string& food : foods)
        section += "\t\"" + food + "\"\t1.00\r\n";
    return section;
}

// Matched by exact text, so "kaas" and "KAAS" are not in it, and neither is "Taart". "2 eieren" is
// there as a whole name, to show that its number is not stripped as an amount.
const std::set<std::string> kDatabase = {"Appel", "Banaan", "Brood", "Kaas", "Melk", "2 eieren"};

struct RankCase {
    const char* name;
    // The whole file's bytes; a std::string because one case holds a NUL.
    std::string log;
    std::vector<std::string> expected; // ranked for 05/12/2002
};

const std::vector<RankCase>& RankCases()
{
    // Rows decide first, not days: three rows of Kaas on one day beat Brood on two days. The span
    // is 56 days with the ranked day included, so for 05/12 it starts at 03/18, 55 days back, and
    // 03/17 falls out. In the prefix case Appel has three rows ("2 x", "0,5 x" and plain) against
    // two each for Kaas and "2 eieren"; Kaas goes before the latter because its last day is 05/02.
    // The NUL is added as std::string(1, '\0'), since a literal converted to a string would end
    // there.
    static const std::vector<RankCase> cases = {
        {"more days first",
         OftenDay("05/01/2002", {"Appel", "Banaan"}) + OftenDay("05/02/2002", {"Banaan"}) +
             OftenDay("05/03/2002", {"Banaan"}) + OftenDay("05/04/2002", {"Banaan"}) +
             OftenDay("05/12/2002", {"Appel", "Banaan"}),
         {"Banaan", "Appel"}},
        {"a row counts once, however many a day holds",
         OftenDay("05/01/2002", {"Kaas", "Kaas", "Kaas"}) + OftenDay("05/02/2002", {"Brood"}) +
             OftenDay("05/03/2002", {"Brood"}),
         {"Kaas", "Brood"}},
        {"a tie goes to the later day",
         OftenDay("05/01/2002", {"Kaas", "Brood"}) + OftenDay("05/05/2002", {"Brood"}) +
             OftenDay("05/04/2002", {"Kaas"}),
         {"Brood", "Kaas"}},
        {"a tie on the same day goes to the row lower in the day",
         OftenDay("05/01/2002", {"Melk", "Kaas"}) + OftenDay("05/02/2002", {"Kaas", "Melk"}),
         {"Melk", "Kaas"}},
        {"eight weeks: 55 days back counts, 56 and after the day do not",
         OftenDay("03/17/2002", {"Kaas", "Kaas", "Kaas"}) + OftenDay("03/18/2002", {"Appel", "Appel"}) +
             OftenDay("05/12/2002", {"Brood"}) + OftenDay("05/13/2002", {"Melk", "Melk"}),
         {"Appel", "Brood"}},
        {"an amount prefix counts as the food, a number that is no prefix does not",
         OftenDay("05/01/2002", {"2 x Appel", "0,5 x Appel", "Kaas", "2 eieren", "2 eieren"}) +
             OftenDay("05/02/2002", {"Appel", "Kaas"}),
         {"Appel", "Kaas", "2 eieren"}},
        {"foods not in the database are left out and take no place",
         OftenDay("05/01/2002", {"Taart", "Taart", "Taart", "3 x Taart", "Kaas"}) +
             OftenDay("05/02/2002", {"kaas", "KAAS"}),
         {"Kaas"}},
        {"only the first section of a day is shown, so only it counts",
         OftenDay("05/01/2002", {"Kaas"}) + OftenDay("05/02/2002", {"Brood"}) +
             OftenDay("05/01/2002", {"Appel", "Appel"}),
         {"Brood", "Kaas"}},
        {"sections whose header is no date are left out",
         "\t\"Appel\"\t1.00\r\n" + OftenDay("5/1/2002", {"Appel"}) + OftenDay("02/30/2002", {"Appel"}) +
             OftenDay("notes", {"Appel"}) + OftenDay("05/01/2002", {"Kaas"}),
         {"Kaas"}},
        {"days out of order in the log",
         OftenDay("05/03/2002", {"Kaas"}) + OftenDay("05/01/2002", {"Brood", "Kaas"}),
         {"Kaas", "Brood"}},
        {"a day out of order and then its second section",
         OftenDay("05/03/2002", {"Kaas"}) + OftenDay("05/01/2002", {"Brood"}) + OftenDay("05/02/2002", {"Melk"}) +
             OftenDay("05/01/2002", {"Appel", "Appel"}),
         {"Kaas", "Melk", "Brood"}},
        {"quotes and NULs in a description are taken out, as the reader takes it",
         "[05/01/2002]\r\nTotaal=2.00\r\n\t\"Ka\"as\"\t1.00\r\n\t\"Ka" + std::string(1, '\0') + "as\"\t1.00\r\n" +
             OftenDay("05/02/2002", {"Brood"}),
         {"Kaas", "Brood"}},
        {"no rows in the span", OftenDay("01/01/2002", {"Kaas"}), {}},
    };
    return cases;
}

class OftenEatenTest : public DayLogTest {
protected:
    // Reads the log as the window does at start, then ranks for the day.
    std::vector<std::string> Ranked(const std::string& bytes, int year, int month, int day,
                                    const std::set<std::string>& database = kDatabase)
    {
        // The reader and the ranking are new on each call, so no rows carry over from one case to
        // the next.
        WriteBytes(log, bytes);
        CLogReader reader;
        reader.SetPath(CString(log.string()));
        COftenEaten often;
        // This pass is what fills the ranking, so it has to come before Window; the points
        // themselves are not used here.
        reader.AveragePoints(&often);
        // An ASSERT cannot be used in a function that returns a value, so a failed read is noted
        // and the ranking still goes on.
        EXPECT_FALSE(reader.Failed());
        std::vector<std::string> ranked;
        // The ranking yields views, which own no text, so each is copied into a string before the
        // objects of this call are gone.
        for (std::string_view food :
             LogRankOftenEaten(often.Window(LogDayNumber(year, month, day)),
                               [&](std::string_view text) { return database.count(std::string(text)) > 0; }))
            ranked.emplace_back(food);
        return ranked;
    }
};

TEST_F(OftenEatenTest, RanksTheFoodsOfTheEightWeeksUpToTheDay)
{
    for (const RankCase& c : RankCases()) {
        // Names the case in a failure, as all of them share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ranked(c.log, 2002, 5, 12), c.expected);
    }
}

TEST_F(OftenEatenTest, ListsAtMostThirtyDroppingTheLeastAndEarliest)
{
    std::set<std::string> database;
    std::string bytes;
    std::vector<std::string> expected;
    // Food 0 on two days, foods 1 to 30 once each, in that order: food 1 is the one left out.
    for (int i = 0; i <= 30; ++i)
        database.insert("Voedsel " + std::to_string(i));
    bytes += OftenDay("03/20/2002", {"Voedsel 0"});
    // One food a day, 04/01 to 04/30. The zero is needed because a header such as "04/1/2002" does
    // not count as a date.
    for (int i = 1; i <= 30; ++i)
        bytes += OftenDay("04/" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "/2002",
                          {"Voedsel " + std::to_string(i)});
    // The second row puts food 0 on top. With only 03/20 it would be the earliest of the single
    // rows and drop out instead of food 1.
    bytes += OftenDay("05/02/2002", {"Voedsel 0"});
    expected.push_back("Voedsel 0");
    // Latest day first: food 30 of 04/30 down to food 2 of 04/02, which with food 0 makes thirty.
    for (int i = 30; i >= 2; --i)
        expected.push_back("Voedsel " + std::to_string(i));
    EXPECT_EQ(Ranked(bytes, 2002, 5, 12, database), expected);
}

TEST_F(OftenEatenTest, OnePassServesEveryDay)
{
    WriteBytes(log, OftenDay("12/31/1969", {"Melk"}) + OftenDay("01/10/2002", {"Kaas", "Kaas"}) +
                        OftenDay("03/01/2002", {"Brood"}) + OftenDay("12/31/2002", {"Appel"}) +
                        OftenDay("01/01/2003", {"Appel"}));
    CLogReader reader;
    reader.SetPath(CString(log.string()));
    COftenEaten often;
    reader.AveragePoints(&often);
    fs::remove(log); // nothing more is read
    // Accepts every food, so only the span and the counts decide what is listed.
    const auto rank = [&](int year, int month, int day) {
        std::vector<std::string> ranked;
        for (std::string_view food :
             LogRankOftenEaten(often.Window(LogDayNumber(year, month, day)), [](std::string_view) { return true; }))
            ranked.emplace_back(food);
        return ranked;
    };
    EXPECT_EQ(rank(1970, 1, 1), (std::vector<std::string>{"Melk"})) << "a day before 1970 is a day too";
    // The day before the rows of 01/10: later days must not show, though the pass has read them.
    EXPECT_EQ(rank(2002, 1, 9), std::vector<std::string>{});
    // 01/10 is 50 days back, so its two rows of Kaas still count and go before the single Brood of
    // the day itself.
    EXPECT_EQ(rank(2002, 3, 1), (std::vector<std::string>{"Kaas", "Brood"}));
    EXPECT_EQ(rank(2002, 3, 7), (std::vector<std::string>{"Brood"})); // 56 days after 01/10
    // The span crosses the year's turn, and the rows of 12/31 and 01/01 become one entry.
    EXPECT_EQ(rank(2003, 1, 1), (std::vector<std::string>{"Appel"}));
}

TEST_F(OftenEatenTest, AReadErrorLeavesNothingFromAnEarlierRead)
{
    std::string bytes;
    // Well past the 100000 bytes after which the second read fails, so that read breaks off with
    // rows already behind it.
    while (bytes.size() < 200000)
        bytes += OftenDay("05/01/2002", {"Kaas"});
    WriteBytes(log, bytes);
    CLogReader reader;
    reader.SetPath(CString(log.string()));
    COftenEaten often;
    reader.AveragePoints(&often);
    // Without rows from the first read, the check for an empty ranking at the end would prove
    // nothing.
    ASSERT_FALSE(often.empty());

    // Set only after the good read, so that the failing one meets a filled ranking.
    LogReadSeam() = [](FILE* real) { return FailingAfter(real, 100000); };
    // The same object is passed again: after the error it must hold neither the earlier rows nor
    // those read before the break.
    reader.AveragePoints(&often);
    EXPECT_TRUE(reader.Failed());
    EXPECT_TRUE(often.empty());
}

} // namespace
} // namespace daylogtest
