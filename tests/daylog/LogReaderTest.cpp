// Loading one day and the average, from small logs with the cases that have bitten.
#include "DayLogTestSupport.h"

#include "daylog/LogReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace daylogtest {
namespace {

// `entries` stays empty both for a day that is not in the log and for a day without entries; only
// `found` tells the two apart.
struct Loaded {
    bool found;
    std::vector<std::string> entries; // "description=points"
};

class LogReaderTest : public DayLogTest {
protected:
    // Takes the steps in the order the reader needs: SetPath, then FindDay to get to the section,
    // then ReadEntry until it returns false. Meant for logs that can be read, or are missing, as
    // it expects no failure at the end.
    Loaded Load(const std::string& key)
    {
        CLogReader reader;
        reader.SetPath(CString(log.string()));
        Loaded out{reader.FindDay(CString(key)), {}};
        CString description;
        double points = 0;
        while (out.found && reader.ReadEntry(description, points)) {
            CString text;
            text.Format("%.2f", points);
            out.entries.push_back(description.Str() + "=" + text.Str());
        }
        // ReadEntry returns false at the end of the day but also on a failure, so the loop ending
        // proves nothing by itself.
        EXPECT_FALSE(reader.Failed());
        return out;
    }

    // `failed` is optional. It is filled after AveragePoints() has run, because Failed() tells
    // about the latest operation.
    double Average(bool* failed = nullptr)
    {
        CLogReader reader;
        reader.SetPath(CString(log.string()));
        const double average = reader.AveragePoints();
        if (failed)
            *failed = reader.Failed();
        return average;
    }
};

// The average of these two days is (3.50 + 0.00) / 2 = 1.75, as the empty day counts. The first
// section is 57 bytes long, which the read error test below builds on.
const std::string kTwoDays = "[05/12/2002]\r\n"
                             "Totaal=3.50\r\n"
                             "\t\"Appel\"\t1.00\r\n"
                             "\t\"Brood\"\t2.50\r\n"
                             "[05/13/2002]\r\n"
                             "Totaal=0.00\r\n";

struct DayCase {
    const char* name;
    std::string log;
    const char* key;
    Loaded expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DayCase. Without it a failure would print the parameter as raw bytes instead of its name.
void PrintTo(const DayCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one the fixture already has.
class FindDayCases : public LogReaderTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(FindDayCases, LoadsTheDaysEntries)
{
    WriteBytes(log, GetParam().log);
    const Loaded got = Load(GetParam().key);
    EXPECT_EQ(got.found, GetParam().expected.found);
    EXPECT_EQ(got.entries, GetParam().expected.entries);
}

// The lambda at the end turns `name` into the test's name, so names must be unique and hold only
// letters, digits and underscores. In LongLinesAroundTheDay the 70 KiB entry is skipped and Appel
// is read. The overlong line starting with "[" then ends the section, although it repeats the
// day's own key, so Brood is not part of the day. UnusualSpacing shows that blanks around a header
// are allowed and that points such as "abc" read as 0.00.
INSTANTIATE_TEST_SUITE_P(
    Reader, FindDayCases,
    ::testing::Values(
        DayCase{"DayWithEntries", kTwoDays, "05/12/2002", {true, {"Appel=1.00", "Brood=2.50"}}},
        DayCase{"EmptyDay", kTwoDays, "05/13/2002", {true, {}}},
        DayCase{"DayNotInLog", kTwoDays, "05/14/2002", {false, {}}}, DayCase{"EmptyLog", "", "05/12/2002", {false, {}}},
        DayCase{"BareLfReadsTheSame",
                "[05/12/2002]\nTotaal=3.50\n\t\"Appel\"\t1.00\n\t\"Brood\"\t2.50\n",
                "05/12/2002",
                {true, {"Appel=1.00", "Brood=2.50"}}},
        DayCase{"HeaderIsTheLastLine", "[05/11/2002]\r\nTotaal=0.00\r\n[05/12/2002]", "05/12/2002", {true, {}}},
        // What a crash can leave: NULs without a line end, or a line far too long to hold. They
        // are read past, never taken for a header or an entry; one that starts with "[" ends the
        // section, as any such line does.
        DayCase{"NulFilledWithoutLineEnd", std::string(300 * 1024, '\0'), "05/12/2002", {false, {}}},
        DayCase{"LongLinesAroundTheDay",
                std::string(200 * 1024, '\0') + "\n[05/12/2002]\r\nTotaal=1.00\r\n\t\"" + std::string(70 * 1024, 'w') +
                    "\"\t9.00\r\n\t\"Appel\"\t1.00\r\n[05/12/2002]" + std::string(70 * 1024, ' ') +
                    "\r\n\t\"Brood\"\t2.50\r\n",
                "05/12/2002",
                {true, {"Appel=1.00"}}},
        // The reader shows all that the writer would replace: the section runs to the next
        // header, whatever stands in between.
        DayCase{"MissingTotalLineKeepsTheFirstEntry",
                "[05/12/2002]\r\n\t\"Appel\"\t1.00\r\n\t\"Brood\"\t2.50\r\n",
                "05/12/2002",
                {true, {"Appel=1.00", "Brood=2.50"}}},
        DayCase{"EmptyLineDoesNotEndTheEntries",
                "[05/12/2002]\r\nTotaal=3.50\r\n\t\"Appel\"\t1.00\r\n\r\n\t\"Brood\"\t2.50\r\n[05/13/2002]\r\n",
                "05/12/2002",
                {true, {"Appel=1.00", "Brood=2.50"}}},
        DayCase{"StrayLineInsideTheSectionIsSkippedNotAnEnd",
                "[05/12/2002]\r\nTotaal=3.50\r\nopmerking\r\n\t\"Appel\"\t1.00\r\nTotaal=9\r\n\t\"Brood\"\t2.50\r\n",
                "05/12/2002",
                {true, {"Appel=1.00", "Brood=2.50"}}},
        DayCase{
            "FirstOfTwoSectionsWithTheSameKey",
            "[05/12/2002]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n[05/12/2002]\r\nTotaal=2.00\r\n\t\"Kaas\"\t2.00\r\n",
            "05/12/2002",
            {true, {"Appel=1.00"}}},
        DayCase{"UnusualSpacing",
                "  [05/12/2002]\t\r\nTotaal=2.00\r\n\t\"Kaas\"\t\t2.00\r\n \t\"Brood\"\tabc \r\n",
                "05/12/2002",
                {true, {"Kaas=2.00", "Brood=0.00"}}},
        DayCase{"BlanksInsideTheBracketsDoNotMatch", "[ 05/12/2002 ]\r\nTotaal=1.00\r\n", "05/12/2002", {false, {}}},
        DayCase{"BracketInDescriptionAndEightBitBytes",
                "Voorwoord\r\n[05/12/2002]\r\nTotaal=3.00\r\n\t\"Appel [groot]\"\t1.00\r\n\t\"Cr\xe8me\"\t2.00\r\n",
                "05/12/2002",
                {true, {"Appel [groot]=1.00", "Cr\xe8me=2.00"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogReaderTest, LongLinesAndNulBytesReachTheScreenWhole)
{
    WriteBytes(log, Fixture("odd-bytes.log"));
    const Loaded got = Load("05/13/2002");
    // Stops here if the day is missing, as the checks below index into `entries`.
    ASSERT_TRUE(got.found);
    // The 1500-byte description is one entry, and a NUL no longer cuts a description short
    // on its way through the lists: it is left out, and the rest of the description stays.
    ASSERT_EQ(got.entries.size(), 3u);
    // The prefix is 19 bytes, and 19 + 1481 = 1500.
    EXPECT_EQ(got.entries[0], "Lange omschrijving " + std::string(1481, 'x') + "=3.00");
    EXPECT_EQ(got.entries[1], "xy=0.00");
    // A CR without an LF does not end a line; it stays in the description.
    EXPECT_EQ(got.entries[2], "los\rCR=0.00");
}

// `shown` is the average as text with two decimals, so that a mean such as 70 / 3 can be written
// down exactly as "23.33".
struct AverageCase {
    const char* name;
    std::string log;
    const char* shown;
};

void PrintTo(const AverageCase& c, std::ostream* os)
{
    *os << c.name;
}

class AverageCases : public LogReaderTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageCases, IsTheMeanOfTheDayTotals)
{
    WriteBytes(log, GetParam().log);
    CString shown;
    shown.Format("%.2f", Average());
    EXPECT_EQ(shown.Str(), GetParam().shown);
}

// Section names like [1] are no dates, yet their totals count: the average goes by the total
// lines, not by the days FindDay would find. That is why a total before the first section counts,
// (10 + 20) / 2 = 15, and so do both sections of one day. Values that are no finite number count
// as 0 but still as a day: (0 + 0 + 6) / 3 = 2.00. A line too long to hold is no day at all, or
// its 9 would give 19.50. Two totals of 1e308 add up to more than a double can hold, so a plain
// sum divided afterwards would give "inf".
INSTANTIATE_TEST_SUITE_P(
    Reader, AverageCases,
    ::testing::Values(
        AverageCase{"TwoDays", "[05/12/2002]\r\nTotaal=30.00\r\n[05/13/2002]\r\nTotaal=40.00\r\n", "35.00"},
        AverageCase{"EmptyDayCounts", "[1]\r\nTotaal=30.00\r\n[2]\r\nTotaal=40.00\r\n[3]\r\nTotaal=0.00\r\n", "23.33"},
        AverageCase{"EmptyLog", "", "0.00"},
        AverageCase{"FoodNamedTotaalIsNoDay", "[1]\r\nTotaal=30.00\r\n\t\"Totaal=5\"\t1.00\r\n[2]\r\nTotaal=40.00\r\n",
                    "35.00"},
        AverageCase{"TotalLikeLineBeforeTheFirstSectionCounts", "Totaal = 10\n[1]\nTotaal=20.00\n", "15.00"},
        AverageCase{"BothSectionsOfADuplicatedDayCount", "[1]\r\nTotaal=10.00\r\n[1]\r\nTotaal=20.00\r\n", "15.00"},
        AverageCase{"EightBitLogWithLongLines", Fixture("odd-bytes.log"), "1.50"},
        // A total too large for a double counts as 0, never as "inf".
        AverageCase{"TotalPastTheRangeOfADoubleCountsAsZero", "[1]\r\nTotaal=1e999\r\n[2]\r\nTotaal=4.00\r\n", "2.00"},
        AverageCase{"HugeTotalsDoNotAddUpToInfinity", "[1]\r\nTotaal=1e308\r\n[2]\r\nTotaal=1e308\r\n",
                    "100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494"
                    "688899061249669721172515611590283743140088328307009198146046031271664502933027185697489699588559"
                    "043338384466165001178426897626212945177628091195786707458122783970171784415105291802893207873272"
                    "974885715430223118336.00"},
        AverageCase{"LineTooLongToHoldIsNoDay",
                    "[1]\r\nTotaal=30.00\r\nTotaal=9" + std::string(70 * 1024, ' ') + "\r\n" +
                        std::string(300 * 1024, '\0'),
                    "30.00"},
        AverageCase{"NanAndInfCountAsZero", "[1]\r\nTotaal=nan\r\n[2]\r\nTotaal=inf\r\n[3]\r\nTotaal=6\r\n", "2.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogReaderTest, MissingLogIsAnEmptyLogWithoutAMessage)
{
    EXPECT_FALSE(Load("05/12/2002").found);
    // Starts as true, so that the check below also proves that Average() has set it.
    bool failed = true;
    EXPECT_EQ(Average(&failed), 0.0);
    EXPECT_FALSE(failed);
    // Reading must not create the log.
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(LogReaderTest, LogThatCannotBeReadIsReportedByEachOperation)
{
    // A directory in the log's place makes reading fail with EISDIR, for root as well.
    fs::create_directory(log);
    const CFileResult unreadable{FileProblem::LogUnreadable, EISDIR};
    CLogReader reader;
    reader.SetPath(CString(log.string()));
    EXPECT_FALSE(reader.FindDay("05/12/2002"));
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Problem(), unreadable);

    CLogReader averager;
    averager.SetPath(CString(log.string()));
    EXPECT_EQ(averager.AveragePoints(), 0.0);
    EXPECT_TRUE(averager.Failed());
    EXPECT_EQ(averager.Problem(), unreadable);

    // Each operation reports its own outcome: once the log can be read, the failure is gone.
    fs::remove(log);
    // The same two readers go on with the now readable file, without a new SetPath, so each
    // operation has to open the log afresh and drop the earlier problem.
    WriteBytes(log, kTwoDays);
    EXPECT_TRUE(reader.FindDay("05/12/2002"));
    EXPECT_EQ(reader.Problem(), CFileResult{});
    EXPECT_DOUBLE_EQ(averager.AveragePoints(), 1.75);
    EXPECT_FALSE(averager.Failed());
}

// A 200 KB log of which day 05/12/2002 sits near the start; a read fails at `good` bytes.
struct ReadErrorCase {
    // Counted from the start of the log; 0 makes the very first read fail.
    std::size_t good;
    bool dayFound; // the failure lies beyond the day's entries, which the load never needs
};

TEST_F(LogReaderTest, ReadErrorIsNeverTakenForTheEndOfTheLog)
{
    std::string bytes = kTwoDays;
    while (bytes.size() < 200000)
        bytes += "[01/01/1999]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n";
    WriteBytes(log, bytes);
    // This is 57, the length of the first section, and the offset at which the next header starts.
    const std::size_t dayEnd = kTwoDays.find("[05/13");

    // The cuts fall before anything is read, after "Totaal" in the day's total line (20), inside
    // the 2.50 of its last entry (54), after "Totaal" in the next day (77), and far into the
    // filler. At 54 the text "2.5" would pass for a whole number of points, so a reader that took
    // the error for the end of the log would show a plausible day.
    for (const ReadErrorCase c : {ReadErrorCase{0, false}, ReadErrorCase{20, false}, ReadErrorCase{dayEnd - 3, false},
                                  ReadErrorCase{dayEnd + 20, true}, ReadErrorCase{150000, true}}) {
        SCOPED_TRACE(c.good);
        // `good` is captured by value, because the stored function is called later, when the
        // reader opens the log.
        LogReadSeam() = [good = c.good](FILE* real) { return FailingAfter(real, good); };

        CLogReader reader;
        reader.SetPath(CString(log.string()));
        const bool found = reader.FindDay("05/12/2002");
        EXPECT_EQ(found, c.dayFound);
        EXPECT_EQ(reader.Failed(), !c.dayFound);
        CString description;
        double points;
        int entries = 0;
        // This runs after a failed FindDay too: ReadEntry must then give nothing, not even entries
        // that came before the failure.
        while (reader.ReadEntry(description, points))
            ++entries;
        EXPECT_EQ(entries, c.dayFound ? 2 : 0);
        // After a read error the problem stays EIO even though ReadEntry was called since. It must
        // not be covered up by LogNotOpened, which is what a missing log gives in the test below.
        EXPECT_EQ(reader.Problem(), (c.dayFound ? CFileResult{} : CFileResult{FileProblem::LogUnreadable, EIO}));

        // The average reads it all, so any failure spoils it.
        CLogReader averager;
        averager.SetPath(CString(log.string()));
        // With 150000 good bytes thousands of totals have been read by then, but a mean over part
        // of the log would look like a real one, so the result is 0.0.
        EXPECT_EQ(averager.AveragePoints(), 0.0);
        EXPECT_EQ(averager.Problem(), (CFileResult{FileProblem::LogUnreadable, EIO}));
    }
}

TEST_F(LogReaderTest, ReadEntryWithoutAnOpenLogSaysSo)
{
    CLogReader reader;
    CString description;
    double points;
    // Called before SetPath and FindDay, this must return false and report a problem, not look
    // like a day without entries.
    EXPECT_FALSE(reader.ReadEntry(description, points));
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Problem(), CFileResult{FileProblem::LogNotOpened});

    // A missing log is no failure of FindDay, but leaves nothing open to read entries from.
    reader.SetPath(CString(log.string()));
    EXPECT_FALSE(reader.FindDay("05/12/2002"));
    EXPECT_FALSE(reader.Failed());
    // FindDay has just cleared the problem of the first call, so the LogNotOpened below comes from
    // this call.
    EXPECT_FALSE(reader.ReadEntry(description, points));
    EXPECT_EQ(reader.Problem(), CFileResult{FileProblem::LogNotOpened});
}

} // namespace
} // namespace daylogtest
