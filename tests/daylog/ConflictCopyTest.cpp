// Which names are a sync tool's conflict copies of which data file, and how a merged copy is
// put aside.
#include "DayLogTestSupport.h"

#include "daylog/ConflictCopy.h"
#include "daylog/DaySave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace daylogtest {
namespace {

const std::vector<std::string> kDataFiles = {"minvaro.log", "minvaroDB.txt", "minvaro-gewicht.csv", "minvaro.ini"};

// Each tool's form, with STEM and EXT standing for the data file's stem and extension.
TEST(ConflictCopyNames, EachToolsFormOfEachDataFile)
{
    const std::vector<std::string> forms = {
        "STEM.sync-conflict-20261214-101500-ABCDEFG.EXT", // Syncthing
        "STEM.sync-conflict-20261214-101500-A2B3C4D.EXT", // Syncthing, digits in the device
        "STEM (conflicted copy 2026-12-14 101500).EXT",   // Nextcloud, ownCloud
        "STEM_conflict-20261214-101500.EXT",              // Nextcloud, ownCloud
        "STEM (Jan's conflicted copy 2026-12-14).EXT",    // Dropbox
        "STEM (Laptop van Jan conflicted copy 2026-12-14).EXT",
    };
    for (const std::string& data : kDataFiles) {
        const std::string stem = data.substr(0, data.rfind('.'));
        const std::string ext = data.substr(data.rfind('.'));
        for (std::string form : forms) {
            form.replace(form.find("STEM"), 4, stem);
            form.replace(form.find(".EXT"), 4, ext);
            SCOPED_TRACE(form);
            std::vector<std::string> of;
            for (const std::string& candidate : kDataFiles)
                if (FileIsConflictCopyOf(form, candidate))
                    of.push_back(candidate);
            EXPECT_EQ(of, std::vector<std::string>{data});
        }
    }
}

TEST(ConflictCopyNames, LookalikesAreRefused)
{
    const std::vector<std::string> lookalikes = {
        "minvaro.log",
        "minvaro.log.bak",
        "oud.sync-conflict-20261214-101500-ABCDEFG.log",      // another stem
        "minvaro2.sync-conflict-20261214-101500-ABCDEFG.log", // a longer stem
        "minvaro.sync-conflict-20261214-101500-ABCDEFG.txt",  // another extension
        "minvaro.sync-conflict-20261214-101500-ABCDEFG.log.samengevoegd",
        "minvaro.sync-conflict-20261214-101500-ABCDEFG.log.samengevoegd-2",
        "minvaro (conflicted copy 2026-12-14 101500).log.samengevoegd",
        "minvaro.sync-conflict-2026121-101500-ABCDEFG.log",  // a digit short
        "minvaro.sync-conflict-20261214-101500-ABCDEF.log",  // a device too short
        "minvaro.sync-conflict-20261214-101500-abcdefg.log", // not as the tool writes it
        "minvaro.sync-conflict-20261314-101500-ABCDEFG.log", // month 13
        "minvaro_conflict-20261214-1015.log",
        "minvaro_conflict-2026x214-101500.log",
        "minvaro (conflicted copy 2026-12-14).log",        // Nextcloud without its time
        "minvaro (conflicted copy 2026-12-14 251500).log", // hour 25
        "minvaro ( conflicted copy 2026-12-14.log",
        "minvaro ( conflicted copy 2026-12-14).log", // nobody's copy
        "minvaro (Jan (2) conflicted copy 2026-12-14).log",
        "minvaro (niet opgeslagen 2026-12-14 101500).log", // the program's own unsaved rows
        ".minvaro.log.minvaro-save-AB12cd.tmp",            // its temporary files
        ".minvaro.log.minvaro-lock",
        ".syncthing.minvaro.log.tmp", // the tool's own
        "minvaro.sync-conflict-20261214-101500-ABCDEFG.log~",
    };
    for (const std::string& name : lookalikes)
        for (const std::string& data : kDataFiles)
            EXPECT_FALSE(FileIsConflictCopyOf(name, data)) << name << " taken for a copy of " << data;
}

using ConflictCopyFolderTest = DayLogTest;

// The folder's copies are found by name, only regular files; a merged copy is renamed beside
// itself without replacing anything, and is then neither a conflict copy nor unsaved rows.
TEST_F(ConflictCopyFolderTest, CopiesAreFoundAndPutAsideOnceMerged)
{
    const fs::path syncthing = dir / "minvaro.sync-conflict-20261214-101500-ABCDEFG.log";
    const fs::path weights = dir / "minvaro-gewicht (conflicted copy 2026-12-14 101500).csv";
    const fs::path unsaved = dir / "minvaro (niet opgeslagen 2026-12-14 101500).log";
    for (const fs::path& file : {syncthing, weights, unsaved, log})
        WriteBytes(file, "x");
    fs::create_directory(dir / "minvaro_conflict-20261214-101500.log");
    const std::vector<CConflictCopy> copies = FileConflictCopies(dir.string(), kDataFiles);
    ASSERT_EQ(copies.size(), 2U);
    EXPECT_EQ(copies[0].path, weights.string());
    EXPECT_EQ(copies[0].dataName, "minvaro-gewicht.csv");
    EXPECT_EQ(copies[1].path, syncthing.string());
    EXPECT_EQ(copies[1].dataName, "minvaro.log");

    // A name already taken is kept, whatever it is.
    WriteBytes(syncthing.string() + ".samengevoegd", "earlier");
    EXPECT_EQ(FileMarkMerged(syncthing.string()), syncthing.string() + ".samengevoegd-2");
    EXPECT_EQ(ReadBytes(syncthing.string() + ".samengevoegd"), "earlier");
    EXPECT_EQ(ReadBytes(syncthing.string() + ".samengevoegd-2"), "x");
    EXPECT_FALSE(fs::exists(syncthing));
    EXPECT_EQ(FileMarkMerged(unsaved.string()), unsaved.string() + ".samengevoegd");
    EXPECT_EQ(FileConflictCopies(dir.string(), kDataFiles).size(), 1U);
    EXPECT_EQ(LogUnsavedDays(CString(log.string())), std::vector<CString>{});
    EXPECT_EQ(FileMarkMerged((dir / "weg.log").string()), "");
    EXPECT_EQ(errno, ENOENT);
}

// Only a regular file of the folder itself is a copy to merge: a sync tool carries a symbolic
// link over as a link, which could point at any file of this computer. Each other kind of entry,
// named as a conflict copy or as unsaved rows, is neither listed nor opened; nor is a link or a
// pipe put in a copy's place after the folder was looked at, and a name given to another file
// since the copy was opened is not renamed.
TEST_F(ConflictCopyFolderTest, OnlyRegularFilesOfTheFolderItselfAreCopies)
{
    const fs::path outside = dir / "elders";
    fs::create_directory(outside);
    WriteBytes(outside / "credentials", "[default]\naws_secret_access_key=geheim\n");
    WriteBytes(log, "[12/14/2026]\r\n");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"a link to a file outside the folder",
         [&](const fs::path& p) { fs::create_symlink(outside / "credentials", p); }},
        {"a link to a data file", [&](const fs::path& p) { fs::create_symlink(log, p); }},
        {"a link to nothing", [&](const fs::path& p) { fs::create_symlink(dir / "weg", p); }},
        {"a pipe", [&](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [&](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path copy = dir / "minvaro.sync-conflict-20261214-101500-ABCDEFG.ini";
        const fs::path unsaved = dir / "minvaro (niet opgeslagen 2026-12-14 101500).log";
        c.make(copy);
        c.make(unsaved);
        EXPECT_TRUE(FileConflictCopies(dir.string(), kDataFiles).empty());
        EXPECT_TRUE(LogUnsavedDays(CString(log.string())).empty());
        struct stat opened {};
        for (const fs::path& path : {copy, unsaved}) {
            errno = 0;
            EXPECT_EQ(FileOpenCopy(path.string(), opened), -1);
            EXPECT_EQ(errno, EINVAL);
        }
        fs::remove(copy);
        fs::remove(unsaved);
    }

    // A copy that is a file when the folder is looked at and a link when it is opened.
    const fs::path copy = dir / "minvaro_conflict-20261214-101500.log";
    WriteBytes(copy, "[12/15/2026]\r\n");
    ASSERT_EQ(FileConflictCopies(dir.string(), kDataFiles).size(), 1U);
    fs::remove(copy);
    fs::create_symlink(outside / "credentials", copy);
    struct stat opened {};
    EXPECT_EQ(FileOpenCopy(copy.string(), opened), -1);
    EXPECT_EQ(errno, EINVAL);

    // Opened as a file, its name then given to another: that one is left where it is.
    fs::remove(copy);
    WriteBytes(copy, "[12/15/2026]\r\n");
    const int fd = FileOpenCopy(copy.string(), opened);
    ASSERT_GE(fd, 0);
    ::close(fd);
    fs::rename(copy, outside / "gelezen");
    WriteBytes(copy, "iets anders");
    EXPECT_EQ(FileMarkMerged(copy.string(), &opened), "");
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(ReadBytes(copy), "iets anders");
    ASSERT_EQ(::stat(copy.c_str(), &opened), 0);
    EXPECT_EQ(FileMarkMerged(copy.string(), &opened), copy.string() + ".samengevoegd");
}

} // namespace
} // namespace daylogtest
