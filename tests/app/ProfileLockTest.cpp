// The program's settings: the data folder's minvaro.ini, changed under the data folder's lock and
// read again once the lock is held, so that a value another copy of the program wrote meanwhile
// is kept.
#include "daylog/FolderLock.h"
#include "support/DietDlgFixture.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kCatalogue = "[Fruit]\n\"Appel\" 0.5\n";

// Another copy of the program, in a child process: it takes the data folder's lock as a day's
// save does and, holding it, waits until told (Tell) or until waitMs have passed (no limit when
// negative), replaces the settings file by `bytes` (none: leaves it) and lets the lock go.
class OtherCopy {
public:
    OtherCopy(const std::filesystem::path& folder, const std::string& bytes, int waitMs)
    {
        // Everything the child needs is made before the fork: it makes nothing but system calls.
        const std::string folderName = folder.string();
        const std::string temp = (folder / ".other-copy.tmp").string();
        const std::string settings = (folder / "minvaro.ini").string();
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(m_tell), 0);
        m_child = ::fork();
        if (m_child == 0) {
            const int dir = ::open(folderName.c_str(), O_RDONLY | O_DIRECTORY);
            if (dir < 0 || ::flock(dir, LOCK_EX) != 0 || ::write(ready[1], "L", 1) != 1)
                ::_exit(1);
            pollfd told{m_tell[0], POLLIN, 0};
            while (::poll(&told, 1, waitMs) < 0 && errno == EINTR) {
            }
            if (!bytes.empty()) {
                const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (out < 0 || ::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
                    ::close(out) != 0 || ::rename(temp.c_str(), settings.c_str()) != 0)
                    ::_exit(1);
            }
            ::_exit(0); // the lock goes with the process
        }
        ::close(ready[1]);
        char locked = 0;
        EXPECT_EQ(::read(ready[0], &locked, 1), 1) << "the other copy did not take the lock";
        ::close(ready[0]);
    }
    ~OtherCopy()
    {
        Wait();
        ::close(m_tell[0]);
        ::close(m_tell[1]);
    }
    void Tell() { EXPECT_EQ(::write(m_tell[1], "T", 1), 1); }
    // Tells the child and waits for it to end.
    void Wait()
    {
        if (m_child <= 0)
            return;
        Tell();
        int status = 0;
        EXPECT_EQ(::waitpid(m_child, &status, 0), m_child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_tell[2] = {-1, -1};
};

class ProfileLockTest : public DietDlgTest {
protected:
    std::string Settings() const { return dir.Read("minvaro.ini"); }
};

TEST_F(ProfileLockTest, TheSettingsAreTheDataFoldersMinvaroIni)
{
    StartWith(kCatalogue);
    ASSERT_NE(TestApp().m_pszProfileName, nullptr);
    EXPECT_EQ(std::string(TestApp().m_pszProfileName), (dir / "minvaro.ini").string());
    EXPECT_TRUE(TestApp().WriteProfileInt("Gewicht", "Lengte", 180));
    EXPECT_EQ(Settings(), "[Gewicht]\nLengte=180\n");
    EXPECT_EQ(TestApp().GetProfileInt("Gewicht", "Lengte", 0), 180u);

    // A folder named on the command line holds them instead.
    TempDir chosen;
    chosen.Write("minvaroDB.txt", kCatalogue);
    TestApp().SetOption("data-dir", CString(chosen.Path().string()));
    CDietDlg other;
    TestApp().PrepareMainWindow(other);
    TestApp().SetOption("data-dir", "");
    EXPECT_EQ(std::string(TestApp().m_pszProfileName), (chosen / "minvaro.ini").string());
}

TEST_F(ProfileLockTest, AValueAnotherCopyWroteWhileHoldingTheLockIsKept)
{
    StartWith(kCatalogue);
    dir.Write("minvaro.ini", "[Gewicht]\nLengte=170\n");
    // The other copy holds the lock when the value is written, and writes its own once this
    // copy asks for the lock (or after 2 s, should it never ask).
    OtherCopy other(dir.Path(), "[Gewicht]\nLengte=170\n[Overzicht]\nPeriode=8\n", 2000);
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
    StartWith(kCatalogue);
    dir.Write("minvaro.ini", "[Gewicht]\nLengte=170\n");
    const std::chrono::milliseconds wait = FileLockWait();
    FileLockWait() = std::chrono::milliseconds(100);
    {
        OtherCopy other(dir.Path(), "", -1);
        EXPECT_FALSE(TestApp().WriteProfileInt("Gewicht", "Lengte", 180));
    }
    FileLockWait() = wait;
    EXPECT_EQ(Settings(), "[Gewicht]\nLengte=170\n");
    EXPECT_EQ(TestApp().GetProfileInt("Gewicht", "Lengte", 0), 170u);
}

} // namespace
