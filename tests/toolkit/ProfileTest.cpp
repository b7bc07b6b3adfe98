// The application object's profile calls on a real file: read anew at each call, written whole
// and in one step, and never written where the file could be lost or taken from its owner. The
// cases that need a normal user's permissions are in profile_read_only.sh.
#include "ToolkitTest.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder and a fresh CWinApp whose profile name points at
// minvaro.ini in that folder. The tests put bytes into the file directly, call the app's Get and
// Write functions, and then compare the whole file, its mode and the folder's entries with what
// they expect. Comparing whole files shows that nothing but the intended value changed, and
// listing the folder shows leftovers. The profile name is a heap string that the fixture replaces,
// so it must stay null or come from malloc.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override { UseFile(dir / "minvaro.ini"); }
    // Frees the current name, including the one the app started with, before putting in a copy
    // made by strdup, which matches the free here. A null name is fine, as free ignores it.
    void UseFile(const fs::path& path)
    {
        std::free(const_cast<char*>(app.m_pszProfileName));
        app.m_pszProfileName = ::strdup(path.c_str());
    }
    std::string File() const { return dir.Read("minvaro.ini"); }
    // The folder's entries, to see that no temporary file is left.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives entries in no fixed order, so they are sorted to compare with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    static unsigned ModeOf(const fs::path& path)
    {
        // stat follows a symbolic link, so this is the mode of the file behind it. The mask drops
        // the file type and keeps the permission, set-id and sticky bits.
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    TempDir dir;
    CWinApp app{"Minvaro"};
};

TEST_F(ProfileTest, AMissingFileGivesTheDefaultsAndTheFirstWriteMakesIt)
{
    EXPECT_EQ(app.GetProfileString("Gewicht", "Lengte", "170"), "170");
    EXPECT_EQ(app.GetProfileString("Gewicht", "Lengte"), "");
    EXPECT_EQ(app.GetProfileInt("Gewicht", "Lengte", 170), 170u);
    EXPECT_EQ(Entries(), std::vector<std::string>{}) << "reading made a file";
    // Removing from a file that is not there makes none either.
    EXPECT_TRUE(app.WriteProfileString("Gewicht", "Lengte", nullptr));
    EXPECT_EQ(Entries(), std::vector<std::string>{});

    // The umask belongs to the whole process, so it is put back before the result is checked. With
    // 027 a new file's 0666 becomes 0640.
    const mode_t mask = ::umask(027);
    const BOOL written = app.WriteProfileInt("Gewicht", "Lengte", 182);
    ::umask(mask);
    EXPECT_TRUE(written);
    EXPECT_EQ(File(), "[Gewicht]\nLengte=182\n");
    EXPECT_EQ(ModeOf(dir / "minvaro.ini"), 0640u) << "a new file is made as any of the user's, less the umask";
    // Sections and entries are found whatever their case.
    EXPECT_EQ(app.GetProfileInt("gewicht", "lengte", 170), 182u);
    EXPECT_EQ(app.GetProfileString("GEWICHT", "LENGTE", "170"), "182");
    EXPECT_EQ(Entries(), std::vector<std::string>{"minvaro.ini"});
}

TEST_F(ProfileTest, EachCallReadsTheFileAsItIsNowAndAWriteChangesOnlyItsValue)
{
    dir.Write("minvaro.ini", "; van een andere computer\r\n[Gewicht]\r\nLengte=170\r\n");
    EXPECT_EQ(app.GetProfileInt("Gewicht", "Lengte", 0), 170u);
    // A sync tool brings another computer's file meanwhile.
    dir.Write("minvaro.ini", "; van een andere computer\r\n[Gewicht]\r\nLengte=175\r\nDoel=70\r\n[Nieuw]\r\nx=1\r\n");
    EXPECT_EQ(app.GetProfileInt("Gewicht", "Lengte", 0), 175u);
    EXPECT_TRUE(app.WriteProfileString("Overzicht", "Periode", "8"));
    // The new section goes at the end after a blank line and takes over the file's CRLF line ends.
    // The values that arrived in the meantime are kept, as the write starts from the file as it is
    // now.
    EXPECT_EQ(File(), "; van een andere computer\r\n[Gewicht]\r\nLengte=175\r\nDoel=70\r\n[Nieuw]\r\nx=1\r\n\r\n"
                      "[Overzicht]\r\nPeriode=8\r\n");
    // The entry is matched without regard to case but keeps the spelling it has in the file: the
    // line becomes Doel=72,5.
    EXPECT_TRUE(app.WriteProfileString("gewicht", "doel", "72,5"));
    EXPECT_EQ(app.GetProfileString("Gewicht", "Doel"), "72,5");
    EXPECT_EQ(app.GetProfileString("Nieuw", "x"), "1");
    // A null value removes the entry, a null entry the section.
    EXPECT_TRUE(app.WriteProfileString("Gewicht", "Lengte", nullptr));
    EXPECT_TRUE(app.WriteProfileString("Nieuw", nullptr, nullptr));
    // The blank line that stood between the two sections went with [Nieuw], while the comment at
    // the top stays.
    EXPECT_EQ(File(), "; van een andere computer\r\n[Gewicht]\r\nDoel=72,5\r\n"
                      "[Overzicht]\r\nPeriode=8\r\n");
    EXPECT_EQ(app.GetProfileInt("Gewicht", "Lengte", 170), 170u);
}

TEST_F(ProfileTest, NumbersAreReadAsThePlatformReadsThem)
{
    struct Case {
        const char* value;
        UINT number;
    };
    // The number is the longest prefix that can be read, after an optional quote and spaces: "12
    // cm" gives 12, 0x1F gives 16 + 15 = 31. Text without a number gives 0, not the default.
    // 4294967298 is 2^32 + 2, so 2 is left.
    const Case cases[] = {
        {"180", 180u},     {"+7", 7u},         {"-5", static_cast<UINT>(-5)},
        {"0x1F", 31u},     {"0X1f", 31u},      {"12 cm", 12u},
        {"\" 42 \"", 42u}, {"cm", 0u},         {"-", 0u},
        {"0x", 0u},        {"4294967298", 2u}, // beyond 32 bits it wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        dir.Write("minvaro.ini", std::string("[A]\nx=") + c.value + "\n");
        // The default 99 is none of the expected numbers, so a value taken from the default would
        // fail.
        EXPECT_EQ(app.GetProfileInt("A", "x", 99), c.number);
    }
    dir.Write("minvaro.ini", "[A]\nx=\n");
    EXPECT_EQ(app.GetProfileInt("A", "x", 99), 99u) << "an empty value gives the default";
    EXPECT_TRUE(app.WriteProfileInt("A", "x", -3));
    EXPECT_EQ(File(), "[A]\nx=-3\n");
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("A", "x", 0)), -3);
}

TEST_F(ProfileTest, ABrokenFileReadsAsEmptyAndTheNextWriteMakesAProperFile)
{
    static constexpr char kPicture[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR[A]\nx=1\n";
    // The length is given because the bytes include nulls, at which a plain C string would end;
    // the 1 taken off is the literal's own terminator.
    const std::string garbage(kPicture, sizeof kPicture - 1);
    dir.Write("minvaro.ini", garbage);
    // The garbage contains a readable [A] with x=1. Getting the default shows that the file is
    // rejected as a whole, not searched for usable lines.
    EXPECT_EQ(app.GetProfileString("A", "x", "leeg"), "leeg");
    EXPECT_EQ(File(), garbage) << "reading changed it";
    EXPECT_TRUE(app.WriteProfileInt("Gewicht", "Lengte", 180));
    EXPECT_EQ(File(), "[Gewicht]\nLengte=180\n");
}

TEST_F(ProfileTest, AFileThatCannotBeReadGivesTheDefaultsAndIsNotWritten)
{
    // The text is 2^20 + 11 bytes long, just over the limit, and starts with a valid x=1. A reader
    // that stopped at the limit would return 1 instead of the default.
    const std::string big = "[A]\nx=1\n; " + std::string(1 << 20, 'x') + "\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // A plain open of a named pipe for reading waits until someone writes to it, so the profile
    // calls must avoid that or this test would hang.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a file over 1 MiB", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << big; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "minvaro.ini";
        // The previous case may have left a folder here, which the next make could not replace.
        fs::remove_all(file);
        c.make(file);
        const fs::file_status before = fs::status(file);
        EXPECT_EQ(app.GetProfileString("A", "x", "standaard"), "standaard");
        EXPECT_FALSE(app.WriteProfileString("A", "x", "2"));
        EXPECT_EQ(fs::status(file).type(), before.type());
        // Only the regular file is read back; reading the pipe would block.
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(File(), big);
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"minvaro.ini"});
    }
}

TEST_F(ProfileTest, WhatCannotBeWrittenIsRefusedBeforeTheFileIsTouched)
{
    dir.Write("minvaro.ini", "[A]\nx=1\n");
    // Each of these would read back as something else: the line break would start a section [B],
    // and x=y with value 1 would become the line x=y=1, an entry x with the value y=1.
    EXPECT_FALSE(app.WriteProfileString("A", "x", "1\n[B]\ny=2"));
    EXPECT_FALSE(app.WriteProfileString("A", "x=y", "1"));
    EXPECT_FALSE(app.WriteProfileString("A]", "x", "1"));
    EXPECT_FALSE(app.WriteProfileString(nullptr, "x", "1"));
    EXPECT_EQ(File(), "[A]\nx=1\n");

    // Done by hand because UseFile always sets a name. Without one, reads give the default and
    // writes fail.
    std::free(const_cast<char*>(app.m_pszProfileName));
    app.m_pszProfileName = nullptr;
    EXPECT_EQ(app.GetProfileString("A", "x", "geen bestand"), "geen bestand");
    EXPECT_FALSE(app.WriteProfileString("A", "x", "2"));
    EXPECT_EQ(File(), "[A]\nx=1\n");
}

TEST_F(ProfileTest, TheWriteReplacesTheFileInOneStepKeepingItsModeAndLinks)
{
    // The file kept elsewhere through a link, in a folder named in Latin-1 (no UTF-8).
    const fs::path elsewhere = dir / "caf\xe9";
    fs::create_directory(elsewhere);
    const fs::path real = elsewhere / "instellingen.ini";
    std::ofstream(real, std::ios::binary) << "[A]\nx=1\n";
    // The usual umasks 022 and 027 would give a new file 0644 or 0640, so finding 0604 afterwards
    // means the mode was carried over.
    ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
    fs::create_symlink(real, dir / "minvaro.ini");
    struct stat before {};
    ASSERT_EQ(::stat(real.c_str(), &before), 0);

    EXPECT_EQ(app.GetProfileInt("A", "x", 0), 1u);
    EXPECT_TRUE(app.WriteProfileInt("A", "x", 2));
    EXPECT_TRUE(fs::is_symlink(dir / "minvaro.ini")) << "the link was replaced by a file";
    EXPECT_EQ(File(), "[A]\nx=2\n");
    EXPECT_EQ(ModeOf(real), 0604u);
    struct stat after {};
    ASSERT_EQ(::stat(real.c_str(), &after), 0);
    // A different inode shows that a new file took the old one's place, so a reader sees either
    // the old text or the new, never half of it.
    EXPECT_NE(after.st_ino, before.st_ino) << "written into the file in place, not replaced";
    // Both folders are checked, as a temporary file could be left beside the link or beside the
    // real file.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"caf\xe9", "minvaro.ini"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1)
        << "a temporary file was left";

    // Named by a path in the Latin-1 folder itself.
    UseFile(real);
    EXPECT_TRUE(app.WriteProfileString("A", "y", "3"));
    EXPECT_EQ(app.GetProfileString("a", "Y"), "3");
}

TEST_F(ProfileTest, RootsWriteKeepsTheFileItsOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file another user's";
    dir.Write("minvaro.ini", "[A]\nx=1\n");
    const fs::path file = dir / "minvaro.ini";
    // A file that replaces another belongs to whoever made it. If root's write did not hand over
    // these ids, the file would be root's and mode 0640 would shut its user out.
    ASSERT_EQ(::chown(file.c_str(), 54321, 54322), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(app.WriteProfileInt("A", "x", 2));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 54321u);
    EXPECT_EQ(st.st_gid, 54322u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(File(), "[A]\nx=2\n");
}

} // namespace
