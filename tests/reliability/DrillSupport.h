// What the drills' programs share: the checks they count and report, the files they read and
// write whole, and how a drill starts itself again as a driven process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The drill's own program, for Spawn; set from argv[0] in main.
inline std::string g_self;
inline int g_passed = 0;
inline int g_failed = 0;

inline void Check(bool ok, const std::string& what)
{
    if (ok) {
        ++g_passed;
    } else {
        ++g_failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

inline int Finish()
{
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The drill's program again with these arguments, its standard output to out (when >= 0) and
// its standard error appended to errFile.
inline pid_t Spawn(const std::vector<std::string>& args, int out, const std::string& errFile)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (out >= 0)
            ::dup2(out, 1);
        if (FILE* err = std::fopen(errFile.c_str(), "a"))
            ::dup2(::fileno(err), 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(g_self.c_str()));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(g_self.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// What a driven process tells on its pipe as it works: a line for each step done, the number of
// steps done so far. Closes the pipe's end when it goes.
class CStepReports {
public:
    explicit CStepReports(int fd) : m_fd(fd) {}
    CStepReports(const CStepReports&) = delete;
    CStepReports& operator=(const CStepReports&) = delete;
    ~CStepReports() { ::close(m_fd); }

    // Waits for the first line: the process has begun its steps.
    void WaitForFirst() { Read(true); }
    // Kills the process and waits for its end, then reads the rest; false when it was not the
    // kill that ended it.
    bool Kill(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        Read(false);
        return WIFSIGNALED(status);
    }
    // The steps the last whole line reported, or `otherwise` when none came.
    long LastReported(long otherwise) const
    {
        const auto end = m_text.rfind('\n');
        if (end == std::string::npos || end == 0)
            return otherwise;
        const auto start = m_text.rfind('\n', end - 1);
        return std::strtol(m_text.c_str() + (start == std::string::npos ? 0 : start + 1), nullptr, 10);
    }

private:
    void Read(bool untilFirstLine)
    {
        char buffer[4096];
        for (ssize_t n; !(untilFirstLine && m_text.find('\n') != std::string::npos) &&
                        (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            m_text.append(buffer, static_cast<std::size_t>(n));
    }

    int m_fd;
    std::string m_text;
};
