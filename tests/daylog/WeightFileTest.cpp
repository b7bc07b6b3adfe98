// The weight file: which lines are weighings, what setting and removing a day do to the lines
// (kept lines, date order, replacement, the header, CR LF), a typed weight, and the file on disk:
// made at the first weighing, another copy's weighing kept, failures told with the old file kept.
#include "DayLogTestSupport.h"
#include "WeightTestSupport.h"

#include "daylog/FolderLock.h"
#include "daylog/WeightFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace daylogtest {
namespace {

// The weighings as the reading shows them: "2026-12-14 82.5".
std::vector<std::string> Shown(const CWeightFile& file)
{
    std::vector<std::string> shown;
    for (const CWeighing& weighing : file.Weighings()) {
        std::string line = WeightLineOf(weighing);
        line[10] = ' ';
        shown.push_back(line);
    }
    return shown;
}

TEST(WeightFileLines, WhatIsReadAsAWeighingAndWhatIsKept)
{
    const struct {
        std::string line;
        const char* shown; // as the reading shows it; nullptr: kept as it stands
    } cases[] = {
        {"2026-12-14,82.5", "2026-12-14 82.5"},
        {"2026-12-14,82", "2026-12-14 82.0"},
        {" 2026-12-14\t, 82.5 ", "2026-12-14 82.5"},
        {"2026-12-14,82.56", "2026-12-14 82.6"},
        // Rounded on the digits: as a double, 82.55 is 82.5499...
        {"2026-12-14,82.55", "2026-12-14 82.6"},
        {"2026-12-14,82.549", "2026-12-14 82.5"},
        {"2026-12-14,\"82,5\"", "2026-12-14 82.5"},
        {"2026-12-14,\" 82.5\"", "2026-12-14 82.5"},
        {"2024-02-29,70.0", "2024-02-29 70.0"},
        {"2026-12-14,20", "2026-12-14 20.0"},
        {"2026-12-14,19.95", "2026-12-14 20.0"},
        {"2026-12-14,400.0", "2026-12-14 400.0"},
        // A comma inside a weight only when quoted: unquoted it is a third field.
        {"2026-12-14,82,5", nullptr},
        {"2026-12-14,82.5,na het sporten", nullptr},
        {"2026-12-14;82.5", nullptr},
        {"14-12-2026,82.5", nullptr},
        {"2026-1-14,82.5", nullptr},
        {"2025-02-29,80.0", nullptr},
        {"2026-13-01,80.0", nullptr},
        {"2026-12-14", nullptr},
        {"2026-12-14,", nullptr},
        {"2026-12-14,abc", nullptr},
        {"2026-12-14,82.", nullptr},
        {"2026-12-14,.5", nullptr},
        {"2026-12-14,8 2", nullptr},
        {"2026-12-14,-82", nullptr},
        {"2026-12-14,19.9", nullptr},
        {"2026-12-14,400.1", nullptr},
        {"2026-12-14,99999999999999999999", nullptr},
        {"2026-12-14,82.5\x01", nullptr},
    };
    for (const auto& c : cases) {
        const CWeightFile file(c.line + "\n");
        if (c.shown) {
            EXPECT_EQ(Shown(file), std::vector<std::string>{c.shown}) << c.line;
            EXPECT_EQ(file.Unreadable(), 0) << c.line;
        } else {
            EXPECT_EQ(Shown(file), std::vector<std::string>{}) << c.line;
            EXPECT_EQ(file.Unreadable(), 1) << c.line;
            EXPECT_EQ(file.Text(), "date,weight_kg\n" + c.line + "\n") << c.line;
        }
    }
    // The header, empty lines and a byte order mark are no unreadable lines.
    const CWeightFile marked("\xEF\xBB\xBF"
                             "date,weight_kg\r\n\r\n2026-12-14,82.5\r\n");
    EXPECT_EQ(Shown(marked), std::vector<std::string>{"2026-12-14 82.5"});
    EXPECT_EQ(marked.Unreadable(), 0);
    EXPECT_EQ(Shown(CWeightFile("\xEF\xBB\xBF"
                                "2026-12-14,82.5\n")),
              std::vector<std::string>{"2026-12-14 82.5"});
}

// Every change as the file's text before and after it: the other lines stay where they stand,
// a new day goes in date order among the weighings, a day weighed again keeps its place.
TEST(WeightFileLines, ASetOrARemovalChangesOnlyItsDay)
{
    const std::string kept = "date,weight_kg\n# begonnen\n2026-12-10,84.0\nweegschaal kapot\n2026-12-14,82.5\n\n";
    const struct {
        const char* what;
        std::string before;
        const char* day;
        int tenths; // 0: remove the day
        std::string after;
        bool changed;
    } cases[] = {
        {"the first weighing", "", "2026-12-14", 825, "date,weight_kg\n2026-12-14,82.5\n", true},
        {"a later day", "date,weight_kg\n2026-12-14,82.5\n", "2026-12-15", 810,
         "date,weight_kg\n2026-12-14,82.5\n2026-12-15,81.0\n", true},
        {"an earlier day", "date,weight_kg\n2026-12-14,82.5\n", "2026-12-13", 830,
         "date,weight_kg\n2026-12-13,83.0\n2026-12-14,82.5\n", true},
        {"the same day", "date,weight_kg\n2026-12-14,82.5\n2026-12-15,81.0\n", "2026-12-14", 821,
         "date,weight_kg\n2026-12-14,82.1\n2026-12-15,81.0\n", true},
        {"the same weight", "date,weight_kg\n2026-12-14,82.5\n", "2026-12-14", 825, "date,weight_kg\n2026-12-14,82.5\n",
         false},
        {"CR LF", "date,weight_kg\r\n2026-12-14,82.5\r\n2026-12-16,81.0\r\n", "2026-12-15", 817,
         "date,weight_kg\n2026-12-14,82.5\n2026-12-15,81.7\n2026-12-16,81.0\n", true},
        {"no header", "2026-12-14,82.5\n", "2026-12-15", 810, "date,weight_kg\n2026-12-14,82.5\n2026-12-15,81.0\n",
         true},
        {"a header with a byte order mark",
         "\xEF\xBB\xBF"
         "date,weight_kg\n2026-12-14,82.5",
         "2026-12-15", 810,
         "\xEF\xBB\xBF"
         "date,weight_kg\n2026-12-14,82.5\n2026-12-15,81.0\n",
         true},
        {"between kept lines", kept, "2026-12-12", 833,
         "date,weight_kg\n# begonnen\n2026-12-10,84.0\n2026-12-12,83.3\nweegschaal kapot\n2026-12-14,82.5\n\n", true},
        {"before the first weighing", kept, "2026-12-01", 850,
         "date,weight_kg\n# begonnen\n2026-12-01,85.0\n2026-12-10,84.0\nweegschaal kapot\n2026-12-14,82.5\n\n", true},
        {"after the last weighing", kept, "2026-12-20", 820,
         "date,weight_kg\n# begonnen\n2026-12-10,84.0\nweegschaal kapot\n2026-12-14,82.5\n2026-12-20,82.0\n\n", true},
        {"into a file of kept lines only", "datum;gewicht\n", "2026-12-14", 825,
         "date,weight_kg\ndatum;gewicht\n2026-12-14,82.5\n", true},
        {"removed", kept, "2026-12-10", 0, "date,weight_kg\n# begonnen\nweegschaal kapot\n2026-12-14,82.5\n\n", true},
        {"removed, not there", kept, "2026-12-11", 0, kept, false},
        {"written as the program writes", "date,weight_kg\n2026-12-14 , 82\n2026-12-15,\"81,45\"\n", "2026-12-16", 800,
         "date,weight_kg\n2026-12-14,82.0\n2026-12-15,81.5\n2026-12-16,80.0\n", true},
        // Two lines for a day: the later counts, and a change leaves one line (or none).
        {"a day twice, weighed again", "date,weight_kg\n2026-12-14,88.5\nnotitie\n2026-12-14,82.5\n", "2026-12-14", 810,
         "date,weight_kg\nnotitie\n2026-12-14,81.0\n", true},
        {"a day twice, the same weight", "date,weight_kg\n2026-12-14,88.5\n2026-12-14,82.5\n", "2026-12-14", 825,
         "date,weight_kg\n2026-12-14,82.5\n", true},
        {"a day twice, removed", "date,weight_kg\n2026-12-14,88.5\nnotitie\n2026-12-14,82.5\n", "2026-12-14", 0,
         "date,weight_kg\nnotitie\n", true},
    };
    for (const auto& c : cases) {
        CWeightFile file(c.before);
        const bool changed = c.tenths ? file.Set({Day(c.day), c.tenths}) : file.Remove(Day(c.day));
        EXPECT_EQ(changed, c.changed) << c.what;
        EXPECT_EQ(file.Text(), c.after) << c.what;
        // What is written reads back as the same weighings.
        EXPECT_EQ(Shown(CWeightFile(file.Text())), Shown(file)) << c.what;
    }
    EXPECT_EQ(Shown(CWeightFile("date,weight_kg\n2026-12-14,88.5\nnotitie\n2026-12-14,82.5\n2026-12-13,83.0\n")),
              (std::vector<std::string>{"2026-12-13 83.0", "2026-12-14 82.5"}));
}

TEST(WeightInput, TypedWeights)
{
    const struct {
        const char* text;
        WeightInputError error;
        int tenths;
    } cases[] = {
        {"82,5", WeightInputError::None, 825},   {"82.5", WeightInputError::None, 825},
        {"82", WeightInputError::None, 820},     {" 82,5\t", WeightInputError::None, 825},
        {"082.50", WeightInputError::None, 825}, {"82,55", WeightInputError::None, 826},
        {"82,549", WeightInputError::None, 825}, {"20", WeightInputError::None, 200},
        {"19,95", WeightInputError::None, 200},  {"400", WeightInputError::None, 4000},
        {"", WeightInputError::Empty, 0},        {"   ", WeightInputError::Empty, 0},
        {"abc", WeightInputError::NotNumber, 0}, {"82 kg", WeightInputError::NotNumber, 0},
        {"8 2", WeightInputError::NotNumber, 0}, {"82,", WeightInputError::NotNumber, 0},
        {",5", WeightInputError::NotNumber, 0},  {"1.082,5", WeightInputError::NotNumber, 0},
        {"+82", WeightInputError::NotNumber, 0}, {"19,9", WeightInputError::TooLow, 0},
        {"0", WeightInputError::TooLow, 0},      {"-82", WeightInputError::TooLow, 0},
        {"400,1", WeightInputError::TooHigh, 0}, {"99999999999999999999", WeightInputError::TooHigh, 0},
    };
    for (const auto& c : cases) {
        int tenths = 0;
        EXPECT_EQ(WeightParseInput(c.text, tenths), c.error) << c.text;
        EXPECT_EQ(tenths, c.tenths) << c.text;
    }
}

class WeightFileTest : public DayLogTest {
protected:
    void SetUp() override
    {
        DayLogTest::SetUp();
        weights = dir / "minvaro-gewicht.csv";
    }

    void TearDown() override
    {
        FileLockWait() = std::chrono::milliseconds(5000);
        DayLogTest::TearDown();
    }

    CFileResult Set(const char* day, int tenths, CWeightFile* now = nullptr)
    {
        return WeightSetDay(CString(weights.string()), CString(log.string()), {Day(day), tenths}, now);
    }

    fs::path weights;
};

void ExpectFailure(const CFileResult& result, FileProblem problem, int error)
{
    EXPECT_EQ(result.problem, problem);
    EXPECT_EQ(result.error, error) << std::strerror(result.error);
}

TEST_F(WeightFileTest, AFreshFolderGetsTheFileAtTheFirstWeighing)
{
    CWeightFile file;
    bool missing = false;
    EXPECT_FALSE(WeightReadFile(CString(weights.string()), file, &missing).Failed());
    EXPECT_TRUE(missing);
    EXPECT_TRUE(file.Lines().empty());
    // Removing from a missing file changes nothing, so it makes no file.
    EXPECT_FALSE(WeightRemoveDay(CString(weights.string()), CString(log.string()), Day("2026-12-14")).Failed());
    EXPECT_FALSE(fs::exists(weights));

    ASSERT_FALSE(Set("2026-12-14", 825).Failed());
    EXPECT_EQ(ReadBytes(weights), "date,weight_kg\n2026-12-14,82.5\n");
    ASSERT_FALSE(Set("2026-12-13", 810).Failed());
    EXPECT_EQ(ReadBytes(weights), "date,weight_kg\n2026-12-13,81.0\n2026-12-14,82.5\n");
    CWeightFile now;
    ASSERT_FALSE(Set("2026-12-14", 820, &now).Failed());
    EXPECT_EQ(ReadBytes(weights), "date,weight_kg\n2026-12-13,81.0\n2026-12-14,82.0\n");
    EXPECT_EQ(Shown(now), (std::vector<std::string>{"2026-12-13 81.0", "2026-12-14 82.0"}));
    ASSERT_FALSE(WeightRemoveDay(CString(weights.string()), CString(log.string()), Day("2026-12-13")).Failed());
    EXPECT_EQ(ReadBytes(weights), "date,weight_kg\n2026-12-14,82.0\n");
    // Neither a temporary file nor a lock file is left, and the day log was not made.
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro-gewicht.csv"});
}

TEST_F(WeightFileTest, AWeighingAnotherCopySavedMeanwhileIsKept)
{
    WriteBytes(weights, "date,weight_kg\r\n2026-12-14,82.5\r\n");
    CWeightFile shown;
    ASSERT_FALSE(WeightReadFile(CString(weights.string()), shown).Failed());
    // The other copy of the program adds a day after this one read the file.
    WriteBytes(weights, "date,weight_kg\r\n2026-12-14,82.5\r\n2026-12-15,82.0\r\n");
    ASSERT_FALSE(Set("2026-12-16", 815, &shown).Failed());
    EXPECT_EQ(ReadBytes(weights), "date,weight_kg\n2026-12-14,82.5\n2026-12-15,82.0\n2026-12-16,81.5\n");
    EXPECT_EQ(Shown(shown), (std::vector<std::string>{"2026-12-14 82.5", "2026-12-15 82.0", "2026-12-16 81.5"}));
}

TEST_F(WeightFileTest, AFileThatCannotBeReadIsToldAndNotWritten)
{
    fs::create_directory(weights);
    CWeightFile file;
    ExpectFailure(WeightReadFile(CString(weights.string()), file), FileProblem::NotRead, EISDIR);
    ExpectFailure(Set("2026-12-14", 825), FileProblem::NotRead, EISDIR);
    EXPECT_TRUE(fs::is_directory(weights));
    fs::remove(weights);

    // A named pipe would block a plain read for good.
    ASSERT_EQ(::mkfifo(weights.c_str(), 0600), 0);
    ExpectFailure(WeightReadFile(CString(weights.string()), file), FileProblem::NotRead, EINVAL);
    ExpectFailure(Set("2026-12-14", 825), FileProblem::NotRead, EINVAL);
    EXPECT_TRUE(fs::is_fifo(weights));
    fs::remove(weights);

    // Only a file that is not there is empty; taking any other failure to open it for one would
    // write the new weighing over all the others.
    fs::create_symlink(weights, weights);
    ExpectFailure(Set("2026-12-14", 825), FileProblem::NotRead, ELOOP);
    EXPECT_TRUE(fs::is_symlink(weights));
}

// The replacement's temporary file cannot be made beside a file whose name is this long: the
// failure is told, the old file stays, and the caller is given the file as it stands.
TEST_F(WeightFileTest, AFailedWriteKeepsTheOldFile)
{
    const fs::path longName = dir / std::string(240, 'g');
    const std::string old = "date,weight_kg\n2026-12-14,82.5\n";
    WriteBytes(longName, old);
    CWeightFile now;
    ExpectFailure(WeightSetDay(CString(longName.string()), CString(log.string()), {Day("2026-12-15"), 810}, &now),
                  FileProblem::NotWritten, ENAMETOOLONG);
    EXPECT_EQ(ReadBytes(longName), old);
    EXPECT_EQ(Shown(now), std::vector<std::string>{"2026-12-14 82.5"});
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{longName.filename().string()});
}

TEST_F(WeightFileTest, WithoutPermissionTheFileStaysAsItIs)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may read and write any file: run as a normal user";
    const std::string old = "date,weight_kg\n2026-12-14,82.5\n";
    WriteBytes(weights, old);
    fs::permissions(weights, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ExpectFailure(Set("2026-12-15", 810), FileProblem::NotWritten, EACCES);
    fs::permissions(weights, fs::perms::owner_write);
    ExpectFailure(Set("2026-12-15", 810), FileProblem::NotRead, EACCES);
    fs::permissions(weights, fs::perms::owner_read);
    EXPECT_EQ(ReadBytes(weights), old);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro-gewicht.csv"});
}

// The change waits for the lock of the folder the day log really lives in (through a link),
// as a day's save takes it, and gives up without writing when another copy keeps it.
TEST_F(WeightFileTest, TheDataFoldersLockIsTakenWhereTheLogLives)
{
    const fs::path synced = dir / "synced";
    fs::create_directory(synced);
    fs::create_symlink(synced / "minvaro.log", log);
    const std::string old = "date,weight_kg\n2026-12-14,82.5\n";
    WriteBytes(weights, old);
    CFolderLock other;
    ASSERT_FALSE(other.Acquire(synced.string(), "minvaro.log").Failed());
    ASSERT_TRUE(other.Locked());
    FileLockWait() = std::chrono::milliseconds(50);
    ExpectFailure(Set("2026-12-15", 810), FileProblem::Busy, EWOULDBLOCK);
    EXPECT_EQ(ReadBytes(weights), old);
    other.Release();
    EXPECT_FALSE(Set("2026-12-15", 810).Failed());
}

} // namespace
} // namespace daylogtest
