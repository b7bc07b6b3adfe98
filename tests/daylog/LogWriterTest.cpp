// Saving a day: which bytes come out, and what the log looks like while and after a save.
#include "DayLogTestSupport.h"

#include "daylog/LogReader.h"
#include "daylog/LogWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace daylogtest {
namespace {

using LogWriterTest = DayLogTest;

const std::string kDay11 = "[05/11/2002]\r\nTotaal=2.00\r\n\t\"Kaas\"\t2.00\r\n";
const std::string kDay12 = "[05/12/2002]\r\nTotaal=3.50\r\n\t\"Appel\"\t1.00\r\n\t\"Brood\"\t2.50\r\n";
const std::string kDay13 = "[05/13/2002]\r\nTotaal=0.00\r\n";
// What saving 05/12/2002 with one Peer of 0.50 writes.
const std::string kNew12 = "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Peer\"\t0.50\r\n";

// Lines far longer than the reader holds of a line.
const std::string kNuls(300 * 1024, '\0');
const std::string kNoLineEnd(100 * 1024, 'q');
const std::string kLongQuoted = "\t\"" + std::string(70 * 1024, 'w') + "\"\t1.00";

struct SaveCase {
    const char* name;
    std::string before;
    std::vector<Row> rows;
    bool found;
    std::string after;
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveCases : public LogWriterTest, public ::testing::WithParamInterface<SaveCase> {};

// What CopyUntilDay tells of the day: whether the log has a section for it. The writer is then
// abandoned, which leaves the log as it was.
bool WriterFindsDay(const fs::path& log, const std::string& key)
{
    CLogWriter writer;
    writer.SetPath(CString(log.string()));
    const bool found = writer.CopyUntilDay(CString(key));
    writer.Abandon();
    return found;
}

TEST_P(SaveCases, ReplacesOrAppendsOnlyThatDay)
{
    WriteBytes(log, GetParam().before);
    EXPECT_EQ(WriterFindsDay(log, "05/12/2002"), GetParam().found);
    ASSERT_TRUE(Save(log, "05/12/2002", GetParam().rows));
    EXPECT_EQ(ReadBytes(log), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Writer, SaveCases,
    ::testing::Values(
        SaveCase{"MiddleSection", kDay11 + kDay12 + kDay13, {{"Peer", 0.5}}, true, kDay11 + kNew12 + kDay13},
        SaveCase{"LastSection", kDay11 + kDay12, {{"Peer", 0.5}}, true, kDay11 + kNew12},
        SaveCase{"FirstSectionAfterLinesBeforeIt",
                 "kop\r\n\r\n" + kDay12 + kDay13,
                 {{"Peer", 0.5}},
                 true,
                 "kop\r\n\r\n" + kNew12 + kDay13},
        SaveCase{"MissingSectionIsAppended", kDay11 + kDay13, {{"Peer", 0.5}}, false, kDay11 + kDay13 + kNew12},
        SaveCase{"EmptyLog", "", {{"Peer", 0.5}}, false, kNew12},
        SaveCase{"EmptyDay", kDay11 + kDay12 + kDay13, {}, true, kDay11 + "[05/12/2002]\r\nTotaal=0.00\r\n" + kDay13},
        SaveCase{"BracketInAnOldDescription",
                 kDay11 + "[05/12/2002]\r\nTotaal=1.00\r\n\t\"Appel [groot]\"\t1.00\r\n\t\"Peer\"\t0.00\r\n" + kDay13,
                 {{"Peer", 0.5}},
                 true,
                 kDay11 + kNew12 + kDay13},
        SaveCase{"BracketWhereALongLineIsSplit",
                 kDay11 + "[05/12/2002]\r\nTotaal=1.00\r\n\t\"" + std::string(1021, 'x') + "[groot]\"\t1.00\r\n" +
                     kDay13,
                 {{"Peer", 0.5}},
                 true,
                 kDay11 + kNew12 + kDay13},
        SaveCase{"BareLfComesOutCrLf",
                 "[05/11/2002]\nTotaal=2.00\n\t\"Kaas\"\t2.00\n[05/12/2002]\nTotaal=1.00\n",
                 {{"Peer", 0.5}},
                 true,
                 kDay11 + kNew12},
        SaveCase{"MissingLastLineEndIsSuppliedBeforeAnAppendedDay",
                 kDay11 + "[05/13/2002]\r\nTotaal=0.00",
                 {{"Peer", 0.5}},
                 false,
                 kDay11 + kDay13 + kNew12},
        SaveCase{"SpacedHeaderIsReplaced",
                 kDay11 + " \t[05/12/2002]  \r\nTotaal=1.00\r\n" + kDay13,
                 {{"Peer", 0.5}},
                 true,
                 kDay11 + kNew12 + kDay13},
        SaveCase{"BlanksInsideTheBracketsAreAnotherDay",
                 "[ 05/12/2002 ]\r\nTotaal=1.00\r\n",
                 {{"Peer", 0.5}},
                 false,
                 "[ 05/12/2002 ]\r\nTotaal=1.00\r\n" + kNew12},
        SaveCase{"OnlyTheFirstOfTwoSectionsWithTheKey",
                 kDay12 + kDay13 + kDay12,
                 {{"Peer", 0.5}},
                 true,
                 kNew12 + kDay13 + kDay12},
        SaveCase{"HeaderAsTheLastLine", kDay11 + "[05/12/2002]", {{"Peer", 0.5}}, true, kDay11 + kNew12},
        // A crash can leave a log of NULs; it is copied as it is, and the day goes after it.
        SaveCase{"NulFilledWithoutLineEnd", kNuls, {{"Peer", 0.5}}, false, kNuls + "\r\n" + kNew12},
        SaveCase{"LineEndFree", kNoLineEnd, {{"Peer", 0.5}}, false, kNoLineEnd + "\r\n" + kNew12},
        // Lines too long to be held, inside the day: not entries, so kept whole after the new
        // ones, also one with a quote and one past what is set aside in memory; one that starts
        // with "[" ends the section as any such line does.
        SaveCase{"LongLinesInTheDayAreKeptWhole",
                 kDay11 + "[05/12/2002]\r\nTotaal=1.00\r\n" + kLongQuoted + "\n\t\"Appel\"\t1.00\r\n" + kNuls +
                     "\r\n[" + kNoLineEnd + "\r\n" + kDay13,
                 {{"Peer", 0.5}},
                 true,
                 kDay11 + kNew12 + kLongQuoted + "\r\n" + kNuls + "\r\n[" + kNoLineEnd + "\r\n" + kDay13},
        SaveCase{"LongLineEndingTheFileInTheDay",
                 "[05/12/2002]\r\nTotaal=1.00\r\n" + kNuls,
                 {{"Peer", 0.5}},
                 true,
                 kNew12 + kNuls + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GoldenCase {
    const char* key;
    std::vector<Row> rows;
    const char* expected;
};

TEST_F(LogWriterTest, LinesOfOtherDaysKeepEveryByte)
{
    // Windows-1252, invalid UTF-8, NUL bytes, a lone CR, a 1500-byte line, bare LF, no line
    // end at the end of the file.
    for (const GoldenCase& c : {GoldenCase{"05/12/2002", {{"Appel", 1}, {"Kaas", 0.5}}, "odd-bytes.saved-0512.log"},
                                GoldenCase{"05/15/2002", {}, "odd-bytes.saved-0515.log"}}) {
        SCOPED_TRACE(c.expected);
        WriteBytes(log, Fixture("odd-bytes.log"));
        ASSERT_TRUE(Save(log, c.key, c.rows));
        EXPECT_EQ(ReadBytes(log), Fixture(c.expected));
    }
}

TEST_F(LogWriterTest, LongLogIsCopiedExactlyAroundTheDay)
{
    // 300 KB of 3-byte lines on either side of the day, some with bare LF: the copy runs in
    // chunks whose size is not a multiple of 3, so some chunk ends between a CR and its LF.
    std::string before, beforeSaved, after;
    for (int i = 0; i < 100000; ++i) {
        before += i % 1000 ? "a\r\n" : "b\n";
        beforeSaved += i % 1000 ? "a\r\n" : "b\r\n";
        after += "a\r\n";
    }
    WriteBytes(log, before + kDay12 + kDay13 + after + "b\nc\r\r\nd");
    ASSERT_TRUE(Save(log, "05/12/2002", {{"Peer", 0.5}}));
    const std::string expected = beforeSaved + kNew12 + kDay13 + after + "b\r\nc\r\r\nd";
    const std::string saved = ReadBytes(log);
    EXPECT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected);
}

TEST_F(LogWriterTest, SavingWhatWasLoadedGivesTheSameBytes)
{
    WriteBytes(log, Fixture("odd-bytes.log"));
    for (const char* key : {"05/11/2002", "05/12/2002", "05/14/2002", "05/15/2002"}) {
        SCOPED_TRACE(key);
        // Load the day as the dialog does and save it back, twice.
        std::vector<std::string> saved;
        for (int round = 0; round < 2; ++round) {
            CLogReader reader;
            reader.SetPath(CString(log.string()));
            std::vector<Row> rows;
            CString description;
            double points;
            if (reader.FindDay(key))
                while (reader.ReadEntry(description, points))
                    rows.push_back({description.Str(), points});
            ASSERT_TRUE(Save(log, key, rows));
            saved.push_back(ReadBytes(log));
        }
        EXPECT_EQ(saved[0], saved[1]);
    }
}

TEST_F(LogWriterTest, MissingLogIsCreatedByTheFirstSaveWithoutAMessage)
{
    const mode_t mask = umask(027);
    const bool found = WriterFindsDay(log, "05/12/2002");
    const bool saved = Save(log, "05/12/2002", {{"Peer", 0.5}});
    umask(mask);

    ASSERT_TRUE(saved);
    EXPECT_FALSE(found);
    EXPECT_EQ(ReadBytes(log), kNew12);
    EXPECT_EQ(fs::status(log).permissions(), fs::perms(0640));
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro.log"});
}

TEST_F(LogWriterTest, TemporaryFilesOfDeadSavesAreRemovedByTheNextSaveAndNothingElse)
{
    WriteBytes(log, kNew12);
    WriteBytes(dir / ".minvaro.log.minvaro-save-a1B2c3.tmp", "half a log of a killed save");
    // A user's own files of similar names stay, whatever their length.
    const std::set<std::string> kept{".minvaro.log.backup",
                                     ".minvaro.log.a1B2c3",
                                     ".minvaro.log.minvaro-save-a1B2c.tmp",
                                     ".minvaro.log.minvaro-save-a1B2c3.tmp~",
                                     ".minvaro.log.minvaro-save-a1-2c3.tmp",
                                     ".other.log.minvaro-save-a1B2c3.tmp"};
    for (const std::string& name : kept)
        WriteBytes(dir / name, "the user's");
    fs::create_directory(dir / ".minvaro.log.minvaro-save-d4E5f6.tmp");
    ASSERT_TRUE(Save(log, "05/12/2002", {{"Peer", 0.5}}));
    std::set<std::string> expected = kept;
    expected.insert({"minvaro.log", ".minvaro.log.minvaro-save-d4E5f6.tmp"});
    EXPECT_EQ(FilesIn(dir), expected);
    for (const std::string& name : kept)
        EXPECT_EQ(ReadBytes(dir / name), "the user's") << name;
}

TEST_F(LogWriterTest, LogThatCannotBeReadIsNotWritten)
{
    fs::create_directory(log);
    WriteBytes(log / "inhoud", "blijft");
    const CLogSaveOutcome outcome = SaveDay(log, "05/12/2002", {{"Peer", 0.5}});
    EXPECT_EQ(outcome.result, LogSaveResult::Failed);
    EXPECT_EQ(outcome.problem, (CFileResult{FileProblem::LogUnreadable, EISDIR}));
    EXPECT_TRUE(fs::is_directory(log));
    EXPECT_EQ(ReadBytes(log / "inhoud"), "blijft");
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro.log"});
}

// A 200 KB log, 05/12/2002 near its start; a read fails at `good` bytes, in CopyUntilDay or in
// Commit.
TEST_F(LogWriterTest, ReadErrorPartwayLeavesTheLogAsItWas)
{
    std::string bytes = kDay11 + kDay12 + kDay13;
    while (bytes.size() < 200000)
        bytes += "[01/01/1999]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n";
    WriteBytes(log, bytes);
    const std::size_t afterDay = (kDay11 + kDay12).size() + 4;

    for (std::size_t good : {std::size_t{0}, std::size_t{30}, afterDay, std::size_t{150000}, bytes.size() - 1}) {
        SCOPED_TRACE(good);
        LogReadSeam() = [good](FILE* real) { return FailingAfter(real, good); };
        CLogWriter writer;
        writer.SetPath(CString(log.string()));
        writer.CopyUntilDay("05/12/2002");
        writer.WriteHeader("05/12/2002");
        writer.WriteTotal(0);
        EXPECT_FALSE(writer.Commit());
        EXPECT_TRUE(writer.Failed());
        EXPECT_EQ(writer.Problem(), (CFileResult{FileProblem::LogUnreadable, EIO}));
        EXPECT_EQ(ReadBytes(log), bytes);
        EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro.log"});
    }
}

TEST_F(LogWriterTest, ReadersSeeTheOldLogUntilCommitAndAbandoningLeavesIt)
{
    const std::string old = kDay11 + kDay12;
    WriteBytes(log, old);
    {
        CLogWriter writer;
        writer.SetPath(CString(log.string()));
        ASSERT_TRUE(writer.CopyUntilDay("05/12/2002"));
        writer.WriteHeader("05/12/2002");
        writer.WriteTotal(0);
        // The new log is being written beside the old one, in the log's own folder.
        EXPECT_EQ(FilesIn(dir).size(), 2u);
        EXPECT_EQ(ReadBytes(log), old);
    }
    EXPECT_EQ(ReadBytes(log), old);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro.log"});

    CLogWriter writer;
    writer.SetPath(CString(log.string()));
    writer.CopyUntilDay("05/12/2002");
    writer.WriteHeader("05/12/2002");
    writer.WriteTotal(0.5);
    writer.WriteEntry("Peer", 0.5);
    EXPECT_EQ(ReadBytes(log), old);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadBytes(log), kDay11 + kNew12);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro.log"});
}

TEST_F(LogWriterTest, NewLogKeepsThePermissionBits)
{
    WriteBytes(log, kDay12);
    fs::permissions(log, fs::perms(0604));
    ASSERT_TRUE(Save(log, "05/12/2002", {{"Peer", 0.5}}));
    EXPECT_EQ(fs::status(log).permissions(), fs::perms(0604));
}

TEST_F(LogWriterTest, SymlinkedLogKeepsItsLink)
{
    const fs::path store = dir / "opslag";
    fs::create_directory(store);
    const fs::path target = store / "echt.log";
    WriteBytes(target, kDay11 + kDay12);
    fs::create_symlink("opslag/echt.log", log);

    ASSERT_TRUE(Save(log, "05/12/2002", {{"Peer", 0.5}}));
    ASSERT_TRUE(fs::is_symlink(log));
    EXPECT_EQ(fs::read_symlink(log), "opslag/echt.log");
    EXPECT_EQ(ReadBytes(target), kDay11 + kNew12);
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"minvaro.log", "opslag"}));
    EXPECT_EQ(FilesIn(store), std::set<std::string>{"echt.log"});

    // A link to a log not made yet: the first save makes it where the link points.
    fs::remove(target);
    ASSERT_TRUE(Save(log, "05/12/2002", {{"Peer", 0.5}}));
    EXPECT_TRUE(fs::is_symlink(log));
    EXPECT_EQ(ReadBytes(target), kNew12);
}

TEST_F(LogWriterTest, NumbersKeepTheirPointUnderADecimalCommaLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "nl_NL.UTF-8"))
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    char check[16];
    std::snprintf(check, sizeof check, "%.2f", 0.5);

    WriteBytes(log, "[05/11/2002]\r\nTotaal=1.50\r\n\t\"Kaas\"\t1.50\r\n");
    const bool saved = Save(log, "05/12/2002", {{"Peer", 0.5}});
    CLogReader reader;
    reader.SetPath(CString(log.string()));
    const double average = reader.AveragePoints();
    CString description;
    double points = 0;
    CLogReader dayReader;
    dayReader.SetPath(CString(log.string()));
    const bool loaded = dayReader.FindDay("05/11/2002") && dayReader.ReadEntry(description, points);
    std::setlocale(LC_NUMERIC, previous.c_str());

    EXPECT_STREQ(check, "0,50") << "the locale does not use a decimal comma";
    ASSERT_TRUE(saved);
    EXPECT_EQ(ReadBytes(log), "[05/11/2002]\r\nTotaal=1.50\r\n\t\"Kaas\"\t1.50\r\n" + kNew12);
    EXPECT_DOUBLE_EQ(average, 1.0);
    ASSERT_TRUE(loaded);
    EXPECT_DOUBLE_EQ(points, 1.5);
}

} // namespace
} // namespace daylogtest
