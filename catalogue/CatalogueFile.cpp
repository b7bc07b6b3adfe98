#include "CatalogueFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CCatalogueOpen CatalogueOpenFile(const std::string& path)
{
    CCatalogueOpen result;
    // Not blocking on the open: a pipe nobody writes to would otherwise hold it for good.
    result.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (result.fd < 0) {
        result.error = errno;
        // ENOTDIR: a part of the path is no folder, so there is no entry there either.
        result.status = result.error == ENOENT || result.error == ENOTDIR ? CCatalogueOpen::Status::Missing
                                                                          : CCatalogueOpen::Status::Unreadable;
        return result;
    }
    struct stat st {};
    const bool known = ::fstat(result.fd, &st) == 0;
    if (known && !S_ISREG(st.st_mode))
        result.type = st.st_mode & S_IFMT;
    else if (!known || ::fcntl(result.fd, F_SETFL, 0) != 0) // back to blocking reads
        result.error = errno;
    if (result.error != 0 || result.type != 0) {
        ::close(result.fd);
        result.fd = -1;
        result.status = CCatalogueOpen::Status::Unreadable;
        return result;
    }
    result.status = CCatalogueOpen::Status::Opened;
    result.size = static_cast<std::size_t>(st.st_size);
    return result;
}

std::size_t CatalogueReadFile(int fd, char* to, std::size_t size, int& error)
{
    error = 0;
    std::size_t got = 0;
    while (got < size) {
        const auto& seam = CatalogueReadFaultSeam();
        const int injected = seam ? seam() : 0;
        if (injected != 0)
            errno = injected;
        const ssize_t n = injected != 0 ? -1 : ::read(fd, to + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

namespace {

std::string Why(int error, mode_t type)
{
    if (error == 0) {
        switch (type) {
        case S_IFDIR:
            return "Op die plaats staat een map, geen bestand.";
        case S_IFIFO:
            return "Op die plaats staat een pipe (FIFO), geen gewoon bestand.";
        case S_IFCHR:
        case S_IFBLK:
            return "Op die plaats staat een apparaat, geen gewoon bestand.";
        case S_IFSOCK:
            return "Op die plaats staat een socket, geen gewoon bestand.";
        default:
            return "Op die plaats staat geen gewoon bestand.";
        }
    }
    switch (error) {
    case EACCES:
    case EPERM:
        return "Je hebt geen toestemming om het te lezen.";
    case ELOOP:
        return "Het is een symbolische koppeling die in een kring naar zichzelf verwijst.";
    case ENXIO:
        return "Op die plaats staat een socket of apparaat, geen gewoon bestand.";
    case EIO:
        return "Er trad een fout op bij het lezen van de schijf.";
    default:
        return std::string("Er trad een fout op bij het lezen: ") + std::strerror(error) + ".";
    }
}

} // namespace

std::string CatalogueUnreadableText(const std::string& path, int error, mode_t type)
{
    return "Het bestand met voedingsmiddelen kan niet worden gelezen:\n\n" + path + "\n\n" + Why(error, type);
}

std::function<int()>& CatalogueReadFaultSeam()
{
    static std::function<int()> seam;
    return seam;
}
