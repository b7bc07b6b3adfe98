/*
 * Gives the toolkit's whole-file functions the names the data folder's code uses, and turns their
 * errors into CFileResult. Most functions here only forward; the digest and the locked change are
 * worked out in this file. FileChangeUnderLock ties the pieces together: it takes the folder lock,
 * clears leftovers, reads, lets the caller change the bytes, and passes them to FileReplace only
 * when they differ.
 */
#include "AtomicFile.h"

#include "FolderLock.h"
#include "toolkit/core/WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;

// bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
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
    // Copied rather than read through a cast pointer, as p need not be aligned to 8. The word
    // takes the machine's byte order, and so does the digest.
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
    // For 45 bytes this loop takes 32, the next loop one word of 8, and the last one the remaining
    // 5 bytes singly.
    for (; left >= 32; p += 32, left -= 32)
        for (int i = 0; i < 4; ++i)
            lanes[i] = DigestRound(lanes[i], WordAt(p + 8 * i));
    // Below 32 bytes the lanes still hold their starting values, so the digest then depends on the
    // length and the two tail loops.
    std::uint64_t digest = bytes.size();
    for (const std::uint64_t lane : lanes)
        digest = RotateLeft(digest ^ Avalanche(lane), 27) * kPrime1 + kPrime3;
    for (; left >= 8; p += 8, left -= 8)
        digest = RotateLeft(digest ^ DigestRound(0, WordAt(p)), 27) * kPrime1 + kPrime3;
    // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and the
    // digest would differ between platforms.
    for (; left > 0; ++p, --left)
        digest = RotateLeft(digest ^ (static_cast<unsigned char>(*p) * kPrime3), 11) * kPrime1;
    return Avalanche(digest);
}

bool FileReadWhole(const CString& path, std::string& bytes, std::size_t maxBytes)
{
    return AfxReadWholeFile(path, bytes, maxBytes);
}

bool FileReadWhole(int fd, std::string& bytes, std::size_t maxBytes)
{
    return AfxReadWholeFile(fd, bytes, maxBytes);
}

std::string FileDirectoryOf(const std::string& path)
{
    return AfxDirectoryOf(path);
}

std::string FileBaseNameOf(const std::string& path)
{
    return AfxBaseNameOf(path);
}

int FileMakeTempBeside(const std::string& target, std::string& name)
{
    return AfxMakeTempBeside(target, name);
}

bool FileIsTempOf(std::string_view name, std::string_view base)
{
    return AfxIsTempOf(name, base);
}

void FileRemoveLeftovers(const std::string& target)
{
    AfxRemoveTempsOf(target);
}

unsigned FileUmask()
{
    return AfxUmask();
}

std::string FileFollowLinks(std::string path)
{
    return AfxFollowLinks(std::move(path));
}

bool FileKeepOwner(int fd, const struct stat& old)
{
    return AfxKeepOwner(fd, old);
}

CFileResult FileReplace(const CString& path, std::string_view bytes)
{
    if (AfxReplaceFile(path, bytes, AfxOtherFile::WriteInto))
        return {};
    // errno is read straight after the failed call, before anything else can overwrite it.
    return {FileProblem::NotWritten, errno};
}

CFileResult CFileReplacement::Begin(const CString& path)
{
    return m_replacement.Begin(path) ? CFileResult{} : Problem();
}

void CFileReplacement::Write(std::string_view bytes)
{
    m_replacement.Write(bytes);
}

CFileResult CFileReplacement::Commit()
{
    return m_replacement.Commit() ? CFileResult{} : Problem();
}

void CFileReplacement::Abandon()
{
    m_replacement.Abandon();
}

CFileResult CFileReplacement::Problem() const
{
    return m_replacement.Error() != 0 ? CFileResult{FileProblem::NotWritten, m_replacement.Error()} : CFileResult{};
}

CFileResult FileChangeUnderLock(const CString& path, const CString& logPath,
                                const std::function<bool(std::string& bytes)>& read,
                                const std::function<std::optional<std::string>(const std::string& old)>& change)
{
    // Held from the read to the replacement.
    const std::string log = FileFollowLinks(logPath.Str());
    // The log's links are followed first, so copies that reach the same log through different
    // links ask for the same lock.
    CFolderLock lock;
    if (const CFileResult locked = lock.Acquire(FileDirectoryOf(log), FileBaseNameOf(log)); locked.Failed())
        return locked;
    // Without the lock, a temporary file found here could belong to a save still running in
    // another copy.
    if (lock.Locked())
        FileRemoveLeftovers(FileFollowLinks(path.Str()));
    std::string old;
    if (!read(old))
        return {FileProblem::NotRead, errno};
    const std::optional<std::string> changed = change(old);
    // Equal bytes count as no change, so the file is not rewritten; the caller gets the same empty
    // result as after a successful replacement.
    if (!changed || *changed == old)
        return {};
    return FileReplace(path, *changed);
}
