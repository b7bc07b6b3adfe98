// A folder for a fuzz target's day logs, removed when the program ends. It is on the memory file
// system where there is one: the log writer syncs every save, which on a disk would bound the
// fuzzer to a few dozen runs a second.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const std::filesystem::path& FuzzLogDir()
{
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (base / "minvaro-fuzz-XXXXXX").string();
        if (!mkdtemp(name.data()))
            std::abort();
        return fs::path(name);
    }();
    // Registered after the folder's name, so it runs before that name is destroyed.
    static const bool removed = (std::atexit([] {
                                     std::error_code ignored;
                                     std::filesystem::remove_all(dir, ignored);
                                 }),
                                 true);
    (void)removed;
    return dir;
}
