#include "CatalogueFile.h"

#include <cerrno>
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

std::function<int()>& CatalogueReadFaultSeam()
{
    static std::function<int()> seam;
    return seam;
}
