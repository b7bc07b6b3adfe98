// The program's settings: the data folder's minvaro.ini, changed under the data folder's lock and
// read again once the lock is held, so that a value another copy of the program wrote meanwhile
// is kept.
#include "daylog/FolderLock.h"
#include "support/DietDlgFixture.h"
#include "support/OtherCopy.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kProfileLockCatalogue = "[Fruit]\n\"Appel\" 0.5\n";

class ProfileLockTest : public DietDlgTest {
protected:
    std::string Settings() const { return dir.Read("minvaro.ini"); }
};

TEST_F(ProfileLockTest, TheSettingsAreTheDataFoldersMinvaroIni)
{
    StartWith(kProfileLockCatalogue);
    ASSERT_NE(TestApp().m_pszProfileName, nullptr);
    EXPECT_EQ(std::string(TestApp().m_pszProfileName), (dir / "minvaro.ini").string());
    EXPECT_TRUE(TestApp().WriteProfileInt("Gewicht", "Lengte", 180));
    EXPECT_EQ(Settings(), "[Gewicht]\nLengte=180\n");
    EXPECT_EQ(TestApp().GetProfileInt("Gewicht", "Lengte", 0), 180u);

    // A folder named on the command line holds them instead.
    TempDir chosen;
    chosen.Write("minvaroDB.txt", kProfileLockCatalogue);
    TestApp().SetOption("data-dir", CString(chosen.Path().string()));
    PrepareAnotherMainWindow();
    TestApp().SetOption("data-dir", "");
    EXPECT_EQ(std::string(TestApp().m_pszProfileName), (chosen / "minvaro.ini").string());
}

TEST_F(ProfileLockTest, AValueAnotherCopyWroteWhileHoldingTheLockIsKept)
{
    StartWith(kProfileLockCatalogue);
    dir.Write("minvaro.ini", "[Gewicht]\nLengte=170\n");
    // The other copy holds the lock when the value is written, and writes its own once this
    // copy asks for the lock (or after 2 s, should it never ask).
    OtherCopy other(dir.Path(), "minvaro.ini", "[Gewicht]\nLengte=170\n[Overzicht]\nPeriode=8\n", 2000);
    bool asked = false;
    FileSystemFaultSeam() = [&](FileSystemCall call) {
        if (call == FileSystemCall::LockDirectory && !asked) {
            asked = true;
            other.Tell();
        }
        return 0;
    };
    const BOOL written = TestApp().WriteProfileString("Gewicht", "Doel", "75");
    FileSystemFaultSeam() = nullptr;
    other.Wait();
    EXPECT_TRUE(written);
    EXPECT_TRUE(asked) << "the settings were written without the data folder's lock";
    EXPECT_EQ(Settings(), "[Gewicht]\nLengte=170\nDoel=75\n[Overzicht]\nPeriode=8\n");
}

TEST_F(ProfileLockTest, ALockHeldTooLongLeavesTheFileAsItWas)
{
    StartWith(kProfileLockCatalogue);
    dir.Write("minvaro.ini", "[Gewicht]\nLengte=170\n");
    const std::chrono::milliseconds wait = FileLockWait();
    FileLockWait() = std::chrono::milliseconds(100);
    {
        OtherCopy other(dir.Path(), "minvaro.ini", "", -1);
        EXPECT_FALSE(TestApp().WriteProfileInt("Gewicht", "Lengte", 180));
    }
    FileLockWait() = wait;
    EXPECT_EQ(Settings(), "[Gewicht]\nLengte=170\n");
    EXPECT_EQ(TestApp().GetProfileInt("Gewicht", "Lengte", 0), 170u);
}

} // namespace
