/*
 * Reads a file whole under a size limit, and replaces one by filling a temporary file beside it
 * and renaming that over the target. AfxReplaceFile runs Begin, Write and Commit in that order on
 * a CWholeFileReplacement, except for a device or pipe, which it may write into directly. That
 * object holds the open descriptor, the temporary name and the first error; a failed write, sync
 * or rename goes through Fail, which drops the temporary file, so later calls find no descriptor
 * and return false.
 */
#include "WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// AfxMakeTempBeside builds names from these two and AfxIsTempOf matches against them, so a change
// here leaves older leftovers unrecognised.
constexpr std::string_view kTempInfix = ".minvaro-save-";
constexpr std::string_view kTempSuffix = ".tmp";

// A device or a named pipe: written into, since it cannot be renamed over. The writes are
// checked; there is nothing to sync.
bool WriteInto(const char* path, std::string_view bytes)
{
    const int out = ::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0)
        return false;
    const bool ok = AfxWriteAll(out, bytes);
    const int error = errno;
    // A failed close counts only when the writes succeeded, and then its own errno stands;
    // otherwise the errno of the write is put back below.
    if (::close(out) != 0 && ok)
        return false;
    errno = error;
    return ok;
}

} // namespace

bool AfxReadWholeFile(const CString& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    // Not blocking: a named pipe in the file's place must not hold the program up.
    const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool read = AfxReadWholeFile(fd, bytes, maxBytes);
    const int error = errno;
    ::close(fd);
    // close may overwrite errno, so the reader's value is carried across it.
    errno = error;
    return read;
}

bool AfxReadWholeFile(int fd, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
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
    // The size is only a hint for the allocation: the loop below reads until end of file, whatever
    // fstat said.
    if (error == 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    while (error == 0) {
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Tested before appending, so bytes never holds more than maxBytes. With a limit of
        // 100000, a first read of 65536 fits, and a second of 40000 would make 105536 and ends in
        // EFBIG.
        if (n > 0 && bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            error = EFBIG; // it grew while being read
        else if (n > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    // A failure halfway leaves the caller an empty string, not the part read so far.
    if (error != 0)
        bytes.clear();
    errno = error;
    return error == 0;
}

bool AfxReplaceFile(const CString& path, std::string_view bytes, AfxOtherFile other)
{
    struct stat old {};
    // Asked of the path as given, so that the system follows the links: /dev/stdout's leads to a
    // pipe that no readlink could name.
    if (::stat(path.GetString(), &old) == 0 && !S_ISREG(old.st_mode)) {
        if (S_ISDIR(old.st_mode) || other == AfxOtherFile::Refuse) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        return WriteInto(path.GetString(), bytes);
    }
    CWholeFileReplacement replacement;
    if (replacement.Begin(path) && replacement.Write(bytes) && replacement.Commit())
        return true;
    errno = replacement.Error();
    return false;
}

namespace {

constexpr std::size_t kReplacementChunk = 256 * 1024;

} // namespace

CWholeFileReplacement::~CWholeFileReplacement()
{
    Abandon();
}

void CWholeFileReplacement::Fail(int error)
{
    if (m_error != 0)
        return;
    // Only the first error is kept, since later ones merely follow from it. A zero errno becomes
    // EIO, because m_error == 0 means success everywhere in the class.
    m_error = error != 0 ? error : EIO;
    Abandon();
}

bool CWholeFileReplacement::Begin(const CString& path)
{
    // Resolved once and kept, so the temporary file lies in the real file's folder, where rename
    // stays within one directory, and Commit renames over the file and not the link.
    m_target = AfxFollowLinks(path.Str());
    struct stat old {};
    const bool existed = ::stat(m_target.c_str(), &old) == 0;
    // The folder may let this user replace a file the user was not let write: the file's own
    // protection is the user's word.
    const int refused = !existed && errno != ENOENT                                                 ? errno
                        : existed && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0 ? errno
                        : existed && !S_ISREG(old.st_mode)                                          ? EISDIR
                        : (m_out = AfxMakeTempBeside(m_target, m_temp)) < 0                         ? errno
                                                                                                    : 0;
    if (refused != 0) {
        Fail(refused);
        return false;
    }
    // fchmod ignores the umask, so it is taken off by hand: with 022, a new file gets 0666 & ~022
    // = 0644. An existing file passes on its twelve permission bits, set-id and sticky included.
    const mode_t mode = existed ? old.st_mode & 07777 : 0666 & ~static_cast<mode_t>(AfxUmask());
    // The owner first: a change of owner clears the set-id bits that fchmod then sets.
    if (!((!existed || AfxKeepOwner(m_out, old)) && ::fchmod(m_out, mode) == 0))
        Fail(errno);
    return m_error == 0;
}

bool CWholeFileReplacement::Write(std::string_view bytes)
{
    if (m_out < 0)
        return false;
    // Small pieces gather here. With 200 KiB held, a piece of 100 KiB reaches the 256 KiB limit:
    // the 200 are flushed first, to keep the order, and the 100 go straight to the file.
    if (m_buffer.size() + bytes.size() < kReplacementChunk) {
        m_buffer.append(bytes);
        return true;
    }
    Flush();
    // Flush may have failed and closed the descriptor, hence the second look at m_out.
    if (m_out >= 0 && !AfxWriteAll(m_out, bytes))
        Fail(errno);
    return m_error == 0;
}

void CWholeFileReplacement::Flush()
{
    if (m_out >= 0 && !m_buffer.empty() && !AfxWriteAll(m_out, m_buffer))
        Fail(errno);
    m_buffer.clear();
}

bool CWholeFileReplacement::Commit()
{
    // Without a Begin, or on a second Commit after a successful one, there is no descriptor and no
    // error yet, so EBADF is reported.
    if (m_out < 0) {
        if (m_error == 0)
            m_error = EBADF;
        return false;
    }
    Flush();
    // Synced before the rename: otherwise a crash could leave the target's name on a file whose
    // bytes never reached the disk.
    if (m_out >= 0 && ::fsync(m_out) != 0)
        Fail(errno);
    if (m_error != 0)
        return false;
    const int out = m_out;
    // Given up before close, so that Abandon, called through Fail, cannot close the same number
    // twice. m_temp stays set until the rename succeeds, so a failure still removes the file.
    m_out = -1;
    if (::close(out) != 0 || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    m_temp.clear();
    // Once renamed the file is in place, whatever the folder's sync says; the sync makes the
    // rename last.
    if (const int dir = ::open(AfxDirectoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void CWholeFileReplacement::Abandon()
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

std::string AfxFollowLinks(std::string path)
{
    // The bound ends a circle of links; the path reached by then is returned and the caller's next
    // system call reports the trouble.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return path;
        std::string next(target, static_cast<std::size_t>(n));
        // A relative link counts from the folder of the link itself: /a/b pointing to c/d becomes
        // /a/c/d.
        if (next.front() != '/') {
            const auto slash = path.rfind('/');
            if (slash != std::string::npos)
                next.insert(0, path, 0, slash + 1);
        }
        path = std::move(next);
    }
    return path;
}

std::string AfxDirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/x" gives "/", not an empty string; "/a/x" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AfxBaseNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AfxWriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so each round continues from done.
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

bool AfxKeepOwner(int fd, const struct stat& old)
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

unsigned AfxUmask()
{
    // Used when /proc cannot be read or has no Umask line.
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

int AfxMakeTempBeside(const std::string& target, std::string& name)
{
    name = AfxDirectoryOf(target) + "/." + AfxBaseNameOf(target) + std::string(kTempInfix) + "XXXXXX" +
           std::string(kTempSuffix);
    // mkostemps fills in the X's in place, so name ends up as the real path; it needs the suffix
    // length to find them. The file is created exclusively, never opened over an existing one.
    return ::mkostemps(name.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
}

bool AfxIsTempOf(std::string_view name, std::string_view base)
{
    // For base "log" the prefix is 1 + 3 + 14 = 18, and the whole name 18 + 6 + 4 = 28 characters.
    // The length is compared first, which keeps the index and substr calls after it in range.
    const std::size_t prefix = 1 + base.size() + kTempInfix.size();
    if (name.size() != prefix + 6 + kTempSuffix.size() || name[0] != '.' || name.substr(1, base.size()) != base ||
        name.substr(1 + base.size(), kTempInfix.size()) != kTempInfix || !name.ends_with(kTempSuffix))
        return false;
    for (const char c : name.substr(prefix, 6))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

void AfxRemoveTempsOf(const std::string& target)
{
    const std::string base = AfxBaseNameOf(target);
    const int dir = ::open(AfxDirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    // From here the stream owns dir: closedir closes it, and only a failed fdopendir leaves that
    // to this function.
    DIR* entries = ::fdopendir(dir);
    if (!entries) {
        ::close(dir);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!AfxIsTempOf(entry->d_name, base))
            continue;
        // Checked and removed relative to the open folder, without following links, so a link or
        // folder with a matching name is left alone.
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}
