// Opening and reading the food database from disk, for the loader. Only a regular file is read:
// a pipe would block the start for good and a device such as /dev/zero would feed it for
// minutes. A database that is missing is no problem (the lists stay empty); one that exists but
// cannot be read is, and what is returned says why (the error number, or the kind of file that
// stands there), for the window to tell the user. Nothing here shows or prints anything.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

// What the loader reads of a food database: the first 100 categories, the first 1000 foods of
// each, and the file up to 1 GiB (far more than 100 categories of 1000 foods of the longest lines
// can fill); what lies beyond is skipped.
inline constexpr int kCatalogueMaxCategories = 100;
inline constexpr int kCatalogueMaxFoods = 1000;
inline constexpr std::size_t kCatalogueMaxFileBytes = std::size_t(1) << 30;

struct CCatalogueOpen {
    enum class Status {
        Opened,     // fd is open for reading and size is the file's size
        Missing,    // no entry there, or a symbolic link to nothing
        Unreadable, // it exists, but is no regular file or cannot be opened: see error and type
    };
    Status status = Status::Missing;
    int fd = -1;
    std::size_t size = 0;
    int error = 0;   // why it could not be opened (an errno value), 0 when it is no regular file
    mode_t type = 0; // the kind of file (the S_IFMT bits) when it is no regular file
};

CCatalogueOpen CatalogueOpenFile(const std::string& path);

// Reads up to size bytes; fewer when the file has fewer (it may have shrunk since it was
// measured). When a read fails, error receives its errno value and what was read until then
// counts.
std::size_t CatalogueReadFile(int fd, char* to, std::size_t size, int& error);

// Tests: when set, it is asked before each read of CatalogueReadFile and may return an error
// number to fail that read with (0 lets the real read run).
std::function<int()>& CatalogueReadFaultSeam();
