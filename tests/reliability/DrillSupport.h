// What the drills' programs share: the checks they count and report, the files they read and
// write whole, and how a drill starts itself again as a driven process.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/types.h>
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
