// What every benchmark program shares: a figure measured on nothing is worse than none, so a
// program whose fixture did not load, or one of whose benchmarks skipped with an error, says so
// on standard error and ends with status 1 (Google Benchmark alone would report the error in its
// table and end with 0).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Ends the program at once: the data it was to measure is not there, or not as it was made.
[[noreturn]] inline void FixtureFailed(const char* program, const std::string& what)
{
    std::fprintf(stderr, "%s: the fixture did not load: %s\n", program, what.c_str());
    std::exit(1);
}

inline void ExpectFixture(bool loaded, const char* program, const std::string& what)
{
    if (!loaded)
        FixtureFailed(program, what);
}

namespace loud {

// The display the flags ask for (--benchmark_format, --benchmark_counters_tabular), noting each
// run that ended in an error on the way.
class Reporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.error_occurred)
                errors.push_back(run.benchmark_name() + ": " + run.error_message);
        display_->ReportRuns(runs);
    }
    void Finalize() override { display_->Finalize(); }

    std::vector<std::string> errors;

private:
    benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();
};

} // namespace loud

// Runs the benchmarks the command line names; the program's status: 0, or 1 when none matched
// or any failed.
inline int RunBenchmarksLoudly(const char* program)
{
    loud::Reporter reporter;
    const std::size_t matched = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (matched == 0) {
        std::fprintf(stderr, "%s: no benchmark matches --benchmark_filter\n", program);
        return 1;
    }
    for (const std::string& error : reporter.errors)
        std::fprintf(stderr, "%s: FAILED %s\n", program, error.c_str());
    return reporter.errors.empty() ? 0 : 1;
}
