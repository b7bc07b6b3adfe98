// Saving when the world gets in the way: a full disk, a file the system will not change, and
// a second copy of the program saving at the same moment.
#include "DayLogTestSupport.h"

#include "daylog/LogReader.h"
#include "daylog/LogWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace daylogtest {
namespace {

// Sections of about 40 bytes up to `size` bytes, with 05/12/2002 in the middle.
std::string LogOfSize(std::size_t size)
{
    std::string bytes;
    const std::string filler = "[01/01/1999]\r\nTotaal=1.00\r\n\t\"Ap\"\t1.00\r\n";
    while (bytes.size() + filler.size() < size / 2)
        bytes += filler;
    bytes += "[05/12/2002]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n";
    while (bytes.size() + filler.size() <= size)
        bytes += filler;
    return bytes;
}

class FullDiskTest : public DayLogTest {
protected:
    void SetUp() override
    {
        DayLogTest::SetUp();
        disk = dir / "klein";
        fs::create_directory(disk);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
        m_mounted = true;
        log = disk / "minvaro.log";
    }

    void TearDown() override
    {
        if (m_mounted)
            ::umount2(disk.c_str(), MNT_DETACH);
        DayLogTest::TearDown();
    }

    fs::path disk;

private:
    bool m_mounted = false;
};

struct FullDiskCase {
    std::size_t logSize; // 0: no log yet
    std::size_t fillerSize;
};

TEST_F(FullDiskTest, LeavesTheOldLogIntactAndNoTemporaryFile)
{
    // The 64 KiB disk holds the old log and the filler; the new log does not fit beside them,
    // so the disk fills partway through the copy or at the first write.
    const FullDiskCase cases[] = {
        {33 * 1024, 0}, {60 * 1024, 0}, {12 * 1024, 44 * 1024}, {3000, 60 * 1024}, {0, 64 * 1024}};
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "log " << c.logSize << ", filler " << c.fillerSize);
        fs::remove(log);
        fs::remove(disk / "vol");
        const std::string old = LogOfSize(c.logSize);
        std::set<std::string> files;
        if (c.logSize) {
            WriteBytes(log, old);
            ASSERT_EQ(ReadBytes(log), old);
            files.insert("minvaro.log");
        }
        if (c.fillerSize) {
            // As much as fits: the disk is full from the start.
            WriteBytes(disk / "vol", std::string(c.fillerSize, 'v'));
            files.insert("vol");
        }

        const std::vector<Row> rows(40, Row{"Een flinke portie iets met een lange naam", 1.25});
        const CLogSaveOutcome outcome = SaveDay(log, "05/12/2002", rows);

        EXPECT_EQ(outcome.result, LogSaveResult::Failed);
        EXPECT_EQ(outcome.problem, (CFileResult{FileProblem::LogNotSaved, ENOSPC}));
        EXPECT_EQ(FilesIn(disk), files);
        if (c.logSize) {
            EXPECT_EQ(ReadBytes(log), old);
        }
    }
}

TEST_F(FullDiskTest, SavesWhenTheNewLogFits)
{
    const std::string old = LogOfSize(20 * 1024);
    WriteBytes(log, old);
    ASSERT_TRUE(Save(log, "05/12/2002", {{"Peer", 0.5}}));
    const std::string saved = ReadBytes(log);
    EXPECT_NE(saved, old);
    EXPECT_NE(saved.find("\t\"Peer\"\t0.50\r\n"), std::string::npos);
    EXPECT_EQ(FilesIn(disk), std::set<std::string>{"minvaro.log"});
}

// Files the system refuses to change, even for root.
class ImmutableTest : public DayLogTest {
protected:
    void SetUp() override
    {
        DayLogTest::SetUp();
        folder = dir / "alleenlezen";
        fs::create_directory(folder);
        log = folder / "minvaro.log";
        WriteBytes(log, old);
    }

    void TearDown() override
    {
        for (const fs::path& path : m_locked)
            Chattr("-i", path);
        DayLogTest::TearDown();
    }

    bool Lock(const fs::path& path)
    {
        if (!Chattr("+i", path))
            return false;
        m_locked.push_back(path);
        return true;
    }

    static bool Chattr(const char* flag, const fs::path& path)
    {
        const std::string command = "chattr "s + flag + " '" + path.string() + "' 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }

    const std::string old = "[05/12/2002]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n";
    fs::path folder;

private:
    std::vector<fs::path> m_locked;
};

TEST_F(ImmutableTest, ReadOnlyLogOrFolderIsReportedAndLeftAlone)
{
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "folder" : "log");
        if (!Lock(wholeFolder ? folder : log))
            GTEST_SKIP() << "chattr +i is not available here";

        // Refused by the system, for root too: the write check on the log, or the temporary file
        // in the folder.
        const CLogSaveOutcome outcome = SaveDay(log, "05/12/2002", {{"Peer", 0.5}});
        EXPECT_EQ(outcome.result, LogSaveResult::Failed);
        EXPECT_EQ(outcome.problem, (CFileResult{FileProblem::LogNotSaved, EPERM}));
        EXPECT_EQ(ReadBytes(log), old);
        EXPECT_EQ(FilesIn(folder), std::set<std::string>{"minvaro.log"});
        Chattr("-i", wholeFolder ? folder : log);
    }
}

using TwoWritersTest = DayLogTest;

std::string KeyOf(int writer, int day)
{
    CString key;
    key.Format("%02d/%02d/2003", writer + 1, day + 1);
    return key.Str();
}

TEST_F(TwoWritersTest, TwoProgramsSavingAtOnceKeepBothDays)
{
    constexpr int kDays = 28;
    WriteBytes(log, "[05/12/2002]\r\nTotaal=1.00\r\n\t\"Appel\"\t1.00\r\n");
    // Each program saves its own days, and rewrites 05/12/2002 in between, which both use.
    const auto saveAll = [this](int writer) {
        bool ok = true;
        for (int day = 0; day < kDays; ++day) {
            ok &= Save(log, KeyOf(writer, day), {{"Kaas", 1}});
            ok &= Save(log, "05/12/2002", {{"Appel", 1}});
        }
        return ok;
    };

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(saveAll(1) && TakeBoxes().empty() ? 0 : 1);
    const bool parentSaved = saveAll(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    EXPECT_TRUE(parentSaved);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string bytes = ReadBytes(log);
    for (int writer = 0; writer < 2; ++writer)
        for (int day = 0; day < kDays; ++day) {
            const std::string section = "[" + KeyOf(writer, day) + "]\r\nTotaal=1.00\r\n\t\"Kaas\"\t1.00\r\n";
            const auto at = bytes.find(section);
            EXPECT_NE(at, std::string::npos) << KeyOf(writer, day) << " was lost";
            EXPECT_EQ(bytes.find(section, at + 1), std::string::npos) << KeyOf(writer, day) << " twice";
        }
    CLogReader reader;
    reader.SetPath(CString(log.string()));
    EXPECT_DOUBLE_EQ(reader.AveragePoints(), 1.0);
    EXPECT_EQ(FilesIn(dir), std::set<std::string>{"minvaro.log"});
}

} // namespace
} // namespace daylogtest
