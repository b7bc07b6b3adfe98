// Shared by the day log tests: a scratch folder, a guard against message boxes (the day log
// returns what failed and never shows one), a stream that fails partway, and a day saved
// through the one save operation.
#pragma once

#include "daylog/DaySave.h"
#include "daylog/LogFormat.h"
#include "toolkit/core/Seams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A result as a failed expectation shows it.
inline void PrintTo(const CFileResult& result, std::ostream* out)
{
    *out << "{problem " << static_cast<int>(result.problem) << ", error " << result.error << " ("
         << std::strerror(result.error) << ")" << (result.file.IsEmpty() ? "" : ", file " + result.file.Str()) << "}";
}

inline void PrintTo(const CLogSaveOutcome& outcome, std::ostream* out)
{
    *out << "{result " << static_cast<int>(outcome.result) << ", ";
    PrintTo(outcome.problem, out);
    *out << "}";
}

namespace daylogtest {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Row {
    std::string description;
    double points;
};

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string Fixture(const std::string& name)
{
    return ReadBytes(fs::path(MINVARO_DAYLOG_DATA) / name);
}

// A day saved through the one save operation, over whatever the log holds; a new day without
// rows is written too, as an empty section, so that the tests reach every kind of section.
inline CLogSaveOutcome SaveDay(const fs::path& log, const std::string& key, const std::vector<Row>& rows)
{
    CLogDay day;
    for (const Row& row : rows)
        day.rows.push_back({CString(row.description), row.points});
    return LogSaveDay(CString(log.string()), CString(key), day, nullptr, nullptr, LogEmptyDay::Write);
}

inline bool Save(const fs::path& log, const std::string& key, const std::vector<Row>& rows)
{
    return SaveDay(log, key, rows) == LogSaveResult::Saved;
}

// Hands the first `good` bytes of the real stream through, then fails every read with EIO.
inline FILE* FailingAfter(FILE* real, std::size_t good)
{
    struct Cookie {
        FILE* real;
        std::size_t left;
    };
    cookie_io_functions_t io{};
    io.read = [](void* c, char* buf, std::size_t size) -> ssize_t {
        auto* cookie = static_cast<Cookie*>(c);
        if (cookie->left == 0) {
            errno = EIO;
            return -1;
        }
        const std::size_t got = std::fread(buf, 1, std::min(size, cookie->left), cookie->real);
        cookie->left -= got;
        return static_cast<ssize_t>(got);
    };
    io.close = [](void* c) -> int {
        auto* cookie = static_cast<Cookie*>(c);
        std::fclose(cookie->real);
        delete cookie;
        return 0;
    };
    return fopencookie(new Cookie{real, good}, "r", io);
}

// Each test runs in its own folder with message boxes recorded; any box fails the test, as the
// day log tells what failed through its results only (TwoWritersTest's child checks its own).
class DayLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "daylog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        log = dir / "minvaro.log";
        AfxGetSeams().messageBox = [this](const CString& text, const CString&, UINT type) {
            std::lock_guard lock(m_boxMutex);
            m_boxes.push_back(text.Str() + (type == (MB_OK | MB_ICONERROR) ? "" : " (wrong type)"));
            return IDOK;
        };
    }

    void TearDown() override
    {
        AfxGetSeams().messageBox = nullptr;
        LogReadSeam() = nullptr;
        EXPECT_EQ(m_boxes, std::vector<std::string>{}) << "message boxes nobody expected";
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::vector<std::string> TakeBoxes()
    {
        std::lock_guard lock(m_boxMutex);
        return std::exchange(m_boxes, {});
    }

    // Names in a folder, so a test can see that no temporary file is left.
    static std::set<std::string> FilesIn(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path dir;
    fs::path log;

private:
    std::mutex m_boxMutex;
    std::vector<std::string> m_boxes;
};

} // namespace daylogtest
