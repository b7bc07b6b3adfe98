#include "FolderLock.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The fallback lock beside the file, like the temporary files a name only this program makes.
constexpr std::string_view kLockSuffix = ".minvaro-lock";

// The file system cannot do this at all, as opposed to a failure of this one call.
bool Unsupported(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

// An exclusive flock, waited for at most FileLockWait(). 0, or the error number it failed with
// (EWOULDBLOCK when another process kept it too long).
int Lock(int fd, FileSystemCall call)
{
    const auto deadline = std::chrono::steady_clock::now() + FileLockWait();
    for (;;) {
        int error = 0;
        if (const auto& seam = FileSystemFaultSeam())
            error = seam(call);
        if (error == 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return 0;
            error = errno;
        }
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return error;
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

CFileResult CFolderLock::Acquire(const std::string& directory, const std::string& lockName)
{
    Release();
    m_dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dir < 0)
        return {FileProblem::NotLocked, errno};
    int error = Lock(m_dir, FileSystemCall::LockDirectory);
    if (error != 0 && Unsupported(error)) {
        const std::string lockPath = directory + "/." + lockName + std::string(kLockSuffix);
        m_lockFile = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_lockFile < 0) {
            error = errno;
            Release();
            return {FileProblem::NotLocked, error};
        }
        error = Lock(m_lockFile, FileSystemCall::LockFile);
        if (error != 0 && Unsupported(error)) {
            // No lock to be had on this file system: two copies at the same moment could then
            // lose one's change, which is still better than saving nothing.
            ::close(m_lockFile);
            m_lockFile = -1;
            return {};
        }
    }
    if (error != 0) {
        Release();
        return {error == EWOULDBLOCK ? FileProblem::Busy : FileProblem::NotLocked, error};
    }
    m_locked = true;
    return {};
}

void CFolderLock::Release()
{
    if (m_dir >= 0) {
        ::close(m_dir);
        m_dir = -1;
    }
    if (m_lockFile >= 0) {
        ::close(m_lockFile);
        m_lockFile = -1;
    }
    m_locked = false;
}

std::function<int(FileSystemCall)>& FileSystemFaultSeam()
{
    static std::function<int(FileSystemCall)> seam;
    return seam;
}

std::chrono::milliseconds& FileLockWait()
{
    static std::chrono::milliseconds wait{5000};
    return wait;
}
