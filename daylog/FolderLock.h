// The lock every copy of the program takes before it changes a file of the data folder (a day's
// save, an own food), so that two copies cannot both start from the same old file and lose
// what the other wrote.
//
// It is an advisory flock on the folder itself, because every replacement gives the file a new
// inode. Where the file system has no such locks (ENOLCK, EOPNOTSUPP, EINVAL, ENOSYS: some
// network shares and FUSE mounts), the lock is taken on the hidden file ".<name>.minvaro-lock"
// in that folder instead, which is made for it and left there; where that is not supported
// either, the caller goes on without a lock. A lock held by another process is waited for at
// most FileLockWait() (5 s).
#pragma once

#include "FileResult.h"

#include <chrono>
#include <functional>
#include <string>

class CFolderLock {
public:
    CFolderLock() = default;
    ~CFolderLock() { Release(); }
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Locks `directory`, with ".<lockName>.minvaro-lock" there as the fallback. Busy (with
    // EWOULDBLOCK) when another process kept the lock too long, NotLocked with the errno when the
    // folder cannot be opened or locked; nothing failed also where the file system has no locks
    // at all (then Locked() is false).
    CFileResult Acquire(const std::string& directory, const std::string& lockName);
    bool Locked() const { return m_locked; }
    // The folder, open while the lock is held (for listing and syncing it); -1 otherwise.
    int Folder() const { return m_dir; }
    // Closing the folder (or the lock file) lets the lock go.
    void Release();

private:
    int m_dir = -1;
    int m_lockFile = -1;
    bool m_locked = false;
};

// What the lock asks of the system where it may meet a file system without support. When set,
// the seam is asked before each such call and may return an error number to fail it with (0
// lets the real call run). Tests use it to stand in for network shares.
enum class FileSystemCall { LockDirectory, LockFile, SyncDirectory };
std::function<int(FileSystemCall)>& FileSystemFaultSeam();

// How long a save waits for another process's lock before it fails.
std::chrono::milliseconds& FileLockWait();
