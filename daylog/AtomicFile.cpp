#include "AtomicFile.h"

#include "toolkit/core/WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    return AfxReadWholeFile(path, bytes, maxBytes);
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
    return {FileProblem::NotWritten, errno};
}
