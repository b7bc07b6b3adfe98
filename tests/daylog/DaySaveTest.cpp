// The one save operation: a day is written only over the section its rows were loaded from;
// what the reader shows of a day is exactly what a save replaces; and a save still works, or
// fails in bounded time, where the file system or another process gets in the way.
#include "DayLogTestSupport.h"

#include "daylog/DaySave.h"
#include "daylog/LogReader.h"
#include "daylog/LogWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace daylogtest {
namespace {

const std::string kSavedDay11 = "[05/11/2002]\r\nTotaal=2.00\r\n\t\"Kaas\"\t2.00\r\n";
const std::string kSavedDay12 = "[05/12/2002]\r\nTotaal=3.50\r\n\t\"Appel\"\t1.00\r\n\t\"Brood\"\t2.50\r\n";
const std::string kSavedOther12 = "[05/12/2002]\r\nTotaal=9.00\r\n\t\"Taart\"\t9.00\r\n";
const std::string kSavedNew12 = "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Peer\"\t0.50\r\n";
const std::string kLong(100 * 1024, 'z');

class DaySaveTest : public DayLogTest {
protected:
    void TearDown() override
    {
        FileSystemFaultSeam() = nullptr;
        FileLockWait() = std::chrono::milliseconds(5000);
        DayLogTest::TearDown();
    }

    // The day as the main window loads it: its rows, and what a later save compares with.
    CLogDayVersion Load(const std::string& key, CLogDay* day = nullptr)
    {
        CLogReader reader;
        reader.SetPath(CString(log.string()));
        CLogDay read;
        const bool found = reader.ReadDay(CString(key), read);
        if (day)
            *day = read;
        if (reader.Failed())
            return {};
        return CLogDayVersion::Of(found ? reader.Section() : CLogSectionText{});
    }

    CLogSaveOutcome SavePeer(const CLogDayVersion* base, CLogDayVersion* written = nullptr)
    {
        return LogSaveDay(CString(log.string()), "05/12/2002", CLogDay{{{"Peer", 0.5}}}, base, written);
    }
};

TEST_F(DaySaveTest, WritesOnlyOverTheSectionItWasLoadedFrom)
{
    struct Case {
        const char* name;
        std::string atLoad;    // the log when the day was loaded ("-": the load failed)
        std::string atSave;    // the log when it is saved
        LogSaveResult result;  // of the save with the load's base
        std::string kept = {}; // a line of the day that a save keeps
    };
    const Case cases[] = {
        {"section unchanged", kSavedDay11 + kSavedDay12, kSavedDay11 + kSavedDay12, LogSaveResult::Saved},
        {"other days changed meanwhile", kSavedDay11 + kSavedDay12,
         kSavedDay12 + kSavedDay11 + "[05/13/2002]\r\nTotaal=0.00\r\n", LogSaveResult::Saved},
        {"line ends changed only", kSavedDay11 + kSavedDay12,
         "[05/12/2002]\nTotaal=3.50\n\t\"Appel\"\t1.00\n\t\"Brood\"\t2.50\n", LogSaveResult::Saved},
        {"another copy saved the day", kSavedDay11 + kSavedDay12, kSavedDay11 + kSavedOther12, LogSaveResult::Changed},
        {"the day was removed", kSavedDay11 + kSavedDay12, kSavedDay11, LogSaveResult::Changed},
        {"no section, still none", kSavedDay11, kSavedDay11, LogSaveResult::Saved},
        {"no section, now one", kSavedDay11, kSavedDay11 + kSavedOther12, LogSaveResult::Changed},
        {"load failed, log has the day", "-", kSavedDay11 + kSavedDay12, LogSaveResult::Changed},
        {"load failed, log lacks the day", "-", kSavedDay11, LogSaveResult::Saved},
        // A line too long to hold is compared whole: a change past its held start counts.
        {"a long line's end changed", kSavedDay11 + kSavedDay12 + kLong + "a\r\n",
         kSavedDay11 + kSavedDay12 + kLong + "b\r\n", LogSaveResult::Changed, kLong + "b"},
        {"a long line unchanged", kSavedDay11 + kSavedDay12 + kLong + "a\r\n",
         kSavedDay11 + kSavedDay12 + kLong + "a\n", LogSaveResult::Saved, kLong + "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLogDayVersion base;
        if (c.atLoad != "-") {
            WriteBytes(log, c.atLoad);
            base = Load("05/12/2002");
        }
        WriteBytes(log, c.atSave);
        EXPECT_EQ(SavePeer(&base), c.result);
        if (c.result == LogSaveResult::Changed) {
            EXPECT_EQ(ReadBytes(log), c.atSave);
            // The user's word: a save without a base writes the rows all the same.
            EXPECT_EQ(SavePeer(nullptr), LogSaveResult::Saved);
        }
        CLogDayVersion now = Load("05/12/2002");
        CLogSectionText peer;
        for (const char* line : {"[05/12/2002]", "Totaal=0.50", "\t\"Peer\"\t0.50"})
            peer.Add(line);
        if (!c.kept.empty())
            peer.Add(CLogLine{std::string_view(c.kept).substr(0, kLogHeldLineBytes), true, true, true, c.kept.size(),
                              LogDigest(c.kept)});
        EXPECT_TRUE(now.section == peer);
        EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro.log"});
    }
}

TEST_F(DaySaveTest, WhatWasWrittenIsTheBaseOfTheNextSave)
{
    WriteBytes(log, kSavedDay11);
    CLogDayVersion written;
    ASSERT_EQ(SavePeer(nullptr, &written), LogSaveResult::Saved);
    EXPECT_TRUE(written.section == Load("05/12/2002").section);
    EXPECT_EQ(SavePeer(&written), LogSaveResult::Saved);
    EXPECT_EQ(ReadBytes(log), kSavedDay11 + kSavedNew12);
}

TEST_F(DaySaveTest, DayWithoutSectionOrRowsWritesNothingUnlessAskedTo)
{
    WriteBytes(log, kSavedDay11);
    const CLogDayVersion base = Load("05/12/2002");
    EXPECT_EQ(LogSaveDay(CString(log.string()), "05/12/2002", {}, &base), LogSaveResult::NothingToSave);
    EXPECT_EQ(ReadBytes(log), kSavedDay11);

    CLogDayVersion written;
    EXPECT_EQ(LogSaveDay(CString(log.string()), "05/12/2002", {}, &base, &written, LogEmptyDay::Write),
              LogSaveResult::Saved);
    EXPECT_EQ(ReadBytes(log), kSavedDay11 + "[05/12/2002]\r\nTotaal=0.00\r\n");
    EXPECT_TRUE(written.section == Load("05/12/2002").section);
}

// Whatever a day's section holds, a save of the rows the reader showed, with one row added,
// loses nothing the section held: every entry comes back, and every other line is kept.
TEST_F(DaySaveTest, SavingWhatTheReaderShowedKeepsEverythingTheSectionHeld)
{
    const std::string longName(1500, 'x');
    const std::string sections[] = {
        // No total line: the first entry is an entry.
        "[05/12/2002]\r\n\t\"Appel\"\t1.00\r\n\t\"Brood\"\t2.50\r\n",
        // An empty line and a remark inside the section.
        "[05/12/2002]\r\nTotaal=3.50\r\n\t\"Appel\"\t1.00\r\n\r\nnotitie\r\n\t\"Brood\"\t2.50\r\n",
        // An entry longer than the old line buffer, and one with a NUL.
        "[05/12/2002]\r\nTotaal=3.00\r\n\t\"" + longName + "\"\t3.00\r\n\t\"x\0y\"\t1.00\r\n"s,
    };
    for (const std::string& section : sections) {
        SCOPED_TRACE(section.substr(0, 60));
        WriteBytes(log, kSavedDay11 + section + "[05/13/2002]\r\nTotaal=0.00\r\n");
        CLogDay day;
        const CLogDayVersion base = Load("05/12/2002", &day);
        const CLogDay shown = day;
        day.rows.push_back({"Peer", 0.5});
        ASSERT_EQ(LogSaveDay(CString(log.string()), "05/12/2002", day, &base), LogSaveResult::Saved);

        CLogDay back;
        Load("05/12/2002", &back);
        EXPECT_EQ(back, day);
        const std::string saved = ReadBytes(log);
        EXPECT_TRUE(saved.starts_with(kSavedDay11));
        EXPECT_TRUE(saved.ends_with("[05/13/2002]\r\nTotaal=0.00\r\n"));
        for (const char* kept : {"\r\n\r\n", "\r\nnotitie\r\n"}) {
            if (section.find(kept) != std::string::npos) {
                EXPECT_NE(saved.find(kept), std::string::npos) << kept;
            }
        }
        EXPECT_GE(shown.rows.size(), 2u);
    }
}

TEST_F(DaySaveTest, SavesWhereTheFileSystemHasNoLocksOrDirectorySync)
{
    struct Case {
        const char* name;
        int lockDirectory, lockFile, syncDirectory; // errors injected
        bool lockFileLeft;
    };
    const Case cases[] = {
        {"no directory locks", ENOLCK, 0, 0, true},         {"no flock at all", EOPNOTSUPP, EOPNOTSUPP, 0, true},
        {"flock not implemented", ENOSYS, EINVAL, 0, true}, {"directory sync unsupported", 0, 0, EINVAL, false},
        {"directory sync fails", 0, 0, EIO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / ".minvaro.log.minvaro-lock");
        WriteBytes(log, kSavedDay11 + kSavedDay12);
        FileSystemFaultSeam() = [c](FileSystemCall call) {
            switch (call) {
            case FileSystemCall::LockDirectory:
                return c.lockDirectory;
            case FileSystemCall::LockFile:
                return c.lockFile;
            case FileSystemCall::SyncDirectory:
                return c.syncDirectory;
            }
            return 0;
        };
        const CLogDayVersion base = Load("05/12/2002");
        CLogDayVersion written;
        // The day counts as saved: the dialog must not stay on it as if nothing were written.
        EXPECT_EQ(SavePeer(&base, &written), LogSaveResult::Saved);
        EXPECT_EQ(ReadBytes(log), kSavedDay11 + kSavedNew12);
        EXPECT_EQ(fs::exists(dir / ".minvaro.log.minvaro-lock"), c.lockFileLeft);
    }
}

TEST_F(DaySaveTest, AnotherProcessHoldingTheLockFailsTheSaveInBoundedTime)
{
    WriteBytes(log, kSavedDay11 + kSavedDay12);
    FileLockWait() = std::chrono::milliseconds(200);
    const int other = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const CLogDayVersion base = Load("05/12/2002");
    const CLogSaveOutcome outcome = SavePeer(&base);
    EXPECT_EQ(outcome.result, LogSaveResult::Failed);
    EXPECT_EQ(outcome.problem, (CFileResult{FileProblem::Busy, EWOULDBLOCK}));
    EXPECT_EQ(ReadBytes(log), kSavedDay11 + kSavedDay12);
    ::close(other);
    EXPECT_EQ(SavePeer(&base), LogSaveResult::Saved);
}

// A lock that fails for another reason than a busy holder, and a folder that is not there.
TEST_F(DaySaveTest, AFolderThatCannotBeLockedFailsTheSaveWithItsError)
{
    WriteBytes(log, kSavedDay11 + kSavedDay12);
    const CLogDayVersion base = Load("05/12/2002");
    FileSystemFaultSeam() = [](FileSystemCall call) { return call == FileSystemCall::LockDirectory ? EIO : 0; };
    const CLogSaveOutcome outcome = SavePeer(&base);
    EXPECT_EQ(outcome.result, LogSaveResult::Failed);
    EXPECT_EQ(outcome.problem, (CFileResult{FileProblem::NotLocked, EIO}));
    EXPECT_EQ(ReadBytes(log), kSavedDay11 + kSavedDay12);
    FileSystemFaultSeam() = nullptr;

    const CLogSaveOutcome nowhere = SaveDay(dir / "nergens" / "minvaro.log", "05/12/2002", {{"Peer", 0.5}});
    EXPECT_EQ(nowhere.result, LogSaveResult::Failed);
    EXPECT_EQ(nowhere.problem, (CFileResult{FileProblem::NotLocked, ENOENT}));
    EXPECT_FALSE(fs::exists(dir / "nergens"));
}

// Rows kept beside the log pass through a file of a save's temporary form, which a save of
// another copy removes as dead while it holds the lock: they are written under the lock too, and
// kept all the same where it cannot be had.
TEST_F(DaySaveTest, RowsKeptBesideTheLogAreWrittenUnderTheLock)
{
    WriteBytes(log, kDay11);
    const CLogDay day{{{"Peer", 0.5}}};
    const CTime at(2002, 5, 12, 12, 0, 0);
    const std::string kept = (dir / "minvaro (niet opgeslagen 2002-05-12 120000).log").string();
    const int other = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::atomic<bool> released = false;
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        released = true;
        ::close(other);
    });
    CString written;
    EXPECT_FALSE(LogSaveUnsavedDay(CString(log.string()), "05/12/2002", day, at, written).Failed());
    EXPECT_TRUE(released) << "the rows were written while another process held the lock";
    holder.join();
    EXPECT_EQ(written, CString(kept));
    EXPECT_EQ(ReadBytes(kept), kNew12);

    // A lock held for good costs the wait, not the rows.
    FileLockWait() = std::chrono::milliseconds(100);
    const int stuck = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(stuck, LOCK_EX), 0);
    EXPECT_FALSE(LogSaveUnsavedDay(CString(log.string()), "05/12/2002", day, at, written).Failed());
    EXPECT_EQ(ReadBytes(written.Str()), kNew12);
    EXPECT_NE(written, CString(kept));
    ::close(stuck);
    EXPECT_EQ(ReadBytes(log), kDay11);
}

} // namespace
} // namespace daylogtest
