// Another copy of the program, in a child process of its own, for the tests of what the data
// folder's lock keeps safe.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// It takes the data folder's lock as a day's save does and, holding it, waits until told (Tell)
// or until waitMs have passed (no limit when negative), replaces the folder's file `name` by
// `bytes` (none: leaves it) and lets the lock go.
class OtherCopy {
public:
    OtherCopy(const std::filesystem::path& folder, const char* name, const std::string& bytes, int waitMs)
    {
        // Everything the child needs is made before the fork: it makes nothing but system calls.
        const std::string folderName = folder.string();
        const std::string temp = (folder / ".other-copy.tmp").string();
        const std::string target = (folder / name).string();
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
                    ::close(out) != 0 || ::rename(temp.c_str(), target.c_str()) != 0)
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
