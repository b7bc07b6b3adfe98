// Changes made to the data files by another program while a window is open, and waiting for the
// window to follow them through the real event loop.
#pragma once

#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// Replaces a file as a sync tool does: written beside it under another name, renamed over it.
inline void ReplaceFile(const std::filesystem::path& file, const std::string& bytes)
{
    const std::filesystem::path temp = file.parent_path() / ("." + file.filename().string() + ".sync.tmp");
    std::ofstream(temp, std::ios::binary) << bytes;
    std::filesystem::rename(temp, file);
}

// Runs the event loop until done() holds; false when it does not within a limit far beyond any
// wait of the program's (a change notice's delay), which is no measure of speed.
inline bool ProcessEventsUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QTest::qWait(20);
    }
    return true;
}
