#include "AtomicFile.h"

#include "FolderLock.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kTempInfix = ".minvaro-save-";
constexpr std::string_view kTempSuffix = ".tmp";

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else {
            if (n == 0)
                errno = EIO;
            return false;
        }
    }
    return true;
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;

std::uint64_t RotateLeft(std::uint64_t x, int bits)
{
    return (x << bits) | (x >> (64 - bits));
}

std::uint64_t DigestRound(std::uint64_t lane, std::uint64_t word)
{
    return RotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

std::uint64_t WordAt(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Every bit of the input reaches every bit of the result.
std::uint64_t Avalanche(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 33);
}

} // namespace

std::uint64_t FileDigest(std::string_view bytes)
{
    std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 32; p += 32, left -= 32)
        for (int i = 0; i < 4; ++i)
            lanes[i] = DigestRound(lanes[i], WordAt(p + 8 * i));
    std::uint64_t digest = bytes.size();
    for (const std::uint64_t lane : lanes)
        digest = RotateLeft(digest ^ Avalanche(lane), 27) * kPrime1 + kPrime3;
    for (; left >= 8; p += 8, left -= 8)
        digest = RotateLeft(digest ^ DigestRound(0, WordAt(p)), 27) * kPrime1 + kPrime3;
    for (; left > 0; ++p, --left)
        digest = RotateLeft(digest ^ (static_cast<unsigned char>(*p) * kPrime3), 11) * kPrime1;
    return Avalanche(digest);
}

bool FileReadWhole(const CString& path, std::string& bytes, std::size_t maxBytes)
{
    const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool read = FileReadWhole(fd, bytes, maxBytes);
    const int error = errno;
    ::close(fd);
    errno = error;
    return read;
}

bool FileReadWhole(int fd, std::string& bytes, std::size_t maxBytes)
{
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        error = EFBIG;
    bytes.clear();
    if (error == 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    while (error == 0) {
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0 && bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            error = EFBIG; // it grew while being read
        else if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    errno = error;
    return error == 0;
}

std::string FileDirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileBaseNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int FileMakeTempBeside(const std::string& target, std::string& name)
{
    name = FileDirectoryOf(target) + "/." + FileBaseNameOf(target) + std::string(kTempInfix) + "XXXXXX" +
           std::string(kTempSuffix);
    return ::mkostemps(name.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
}

bool FileIsTempOf(std::string_view name, std::string_view base)
{
    const std::size_t prefix = 1 + base.size() + kTempInfix.size();
    if (name.size() != prefix + 6 + kTempSuffix.size() || name[0] != '.' || name.substr(1, base.size()) != base ||
        name.substr(1 + base.size(), kTempInfix.size()) != kTempInfix || !name.ends_with(kTempSuffix))
        return false;
    for (const char c : name.substr(prefix, 6))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

void FileRemoveLeftovers(const std::string& target)
{
    const std::string directory = FileDirectoryOf(target);
    const std::string base = FileBaseNameOf(target);
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* entries = ::fdopendir(dir);
    if (!entries) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!FileIsTempOf(entry->d_name, base))
            continue;
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}

unsigned FileUmask()
{
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

std::string FileFollowLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return path;
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/') {
            const auto slash = path.rfind('/');
            if (slash != std::string::npos)
                next.insert(0, path, 0, slash + 1);
        }
        path = std::move(next);
    }
    return path;
}

bool FileKeepOwner(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid != old.st_uid) // both at once where the group can be kept too, else the owner alone
        return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) == 0;
    if (now.st_gid != old.st_gid)
        (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return true;
}

namespace {

// A device or a named pipe: written into, as a shell's redirection would, since it cannot be
// renamed over. The writes are checked; there is nothing to sync.
bool WriteInto(const char* path, std::string_view bytes)
{
    const int out = ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0)
        return false;
    const bool ok = WriteAll(out, bytes);
    const int error = errno;
    if (::close(out) != 0 && ok)
        return false;
    errno = error;
    return ok;
}

} // namespace

CFileResult FileReplace(const CString& path, std::string_view bytes)
{
    struct stat old {};
    // Asked of the path as given, so that the system follows the links: /dev/stdout's leads to a
    // pipe that no readlink could name.
    if (::stat(path.GetString(), &old) == 0 && !S_ISREG(old.st_mode)) {
        if (S_ISDIR(old.st_mode))
            return {FileProblem::NotWritten, EISDIR};
        return WriteInto(path.GetString(), bytes) ? CFileResult{} : CFileResult{FileProblem::NotWritten, errno};
    }
    CFileReplacement replacement;
    if (const CFileResult begun = replacement.Begin(path); begun.Failed())
        return begun;
    replacement.Write(bytes);
    return replacement.Commit();
}

namespace {

constexpr std::size_t kReplacementChunk = 256 * 1024;

} // namespace

CFileReplacement::~CFileReplacement()
{
    Abandon();
}

void CFileReplacement::Fail(int error)
{
    if (m_problem.Failed())
        return;
    m_problem = {FileProblem::NotWritten, error};
    Abandon();
}

CFileResult CFileReplacement::Begin(const CString& path)
{
    m_target = FileFollowLinks(path.Str());
    struct stat old {};
    const bool existed = ::stat(m_target.c_str(), &old) == 0;
    const int refused = existed && ::access(m_target.c_str(), W_OK) != 0     ? errno
                        : existed && !S_ISREG(old.st_mode)                   ? EISDIR
                        : (m_out = FileMakeTempBeside(m_target, m_temp)) < 0 ? errno
                                                                             : 0;
    if (refused != 0) {
        Fail(refused);
        return m_problem;
    }
    const mode_t mode = existed ? old.st_mode & 07777 : 0666 & ~static_cast<mode_t>(FileUmask());
    // The owner first: a change of owner clears the set-id bits that fchmod then sets.
    if (!((!existed || FileKeepOwner(m_out, old)) && ::fchmod(m_out, mode) == 0))
        Fail(errno);
    return m_problem;
}

void CFileReplacement::Write(std::string_view bytes)
{
    if (m_out < 0)
        return;
    if (m_buffer.size() + bytes.size() < kReplacementChunk) {
        m_buffer.append(bytes);
        return;
    }
    Flush();
    if (m_out >= 0 && !WriteAll(m_out, bytes))
        Fail(errno);
}

void CFileReplacement::Flush()
{
    if (m_out >= 0 && !m_buffer.empty() && !WriteAll(m_out, m_buffer))
        Fail(errno);
    m_buffer.clear();
}

CFileResult CFileReplacement::Commit()
{
    if (m_out < 0)
        return m_problem.Failed() ? m_problem : CFileResult{FileProblem::NotWritten, EBADF};
    Flush();
    if (m_out >= 0 && ::fsync(m_out) != 0)
        Fail(errno);
    if (m_problem.Failed())
        return m_problem;
    const int out = m_out;
    m_out = -1;
    if (::close(out) != 0 || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
        return m_problem;
    }
    m_temp.clear();
    // As for the log: once renamed, the file is in place whatever the folder's sync says.
    if (const int dir = ::open(FileDirectoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

void CFileReplacement::Abandon()
{
    if (m_out >= 0) {
        ::close(m_out);
        m_out = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    m_buffer.clear();
}

CFileResult FileChangeUnderLock(const CString& path, const CString& logPath,
                                const std::function<bool(std::string& bytes)>& read,
                                const std::function<std::optional<std::string>(const std::string& old)>& change)
{
    // Held from the read to the replacement.
    const std::string log = FileFollowLinks(logPath.Str());
    CFolderLock lock;
    if (const CFileResult locked = lock.Acquire(FileDirectoryOf(log), FileBaseNameOf(log)); locked.Failed())
        return locked;
    if (lock.Locked())
        FileRemoveLeftovers(FileFollowLinks(path.Str()));
    std::string old;
    if (!read(old))
        return {FileProblem::NotRead, errno};
    const std::optional<std::string> changed = change(old);
    if (!changed || *changed == old)
        return {};
    return FileReplace(path, *changed);
}
