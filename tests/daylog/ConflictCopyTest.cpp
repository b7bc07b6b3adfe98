// Which names are a sync tool's conflict copies of which data file, and how a merged copy is
// put aside.
#include "DayLogTestSupport.h"

#include "daylog/ConflictCopy.h"
#include "daylog/DaySave.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace
} // namespace daylogtest
