// The day log at twenty years of use (about 7,300 sections): saving one day against plainly
// copying the same file, finding a late day, and the average.
//
// DayLog/SaveMiddleDay (and SaveLastDay) carry the counters that matter: save_ms and copy_ms are medians over
// the run, measured side by side on the same file and disk, and save_per_copy is their ratio
// (the goal is at most 2). The copy is what any careful copy does: read, write, fsync. The
// save additionally locks, renames and syncs the directory.
#include "daylog/DaySave.h"
#include "daylog/LogDays.h"
#include "daylog/LogReader.h"
#include "daylog/OftenEaten.h"
#include "toolkit/core/Time.h"

#include "Loud.h"
#include "Median.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 7305; // 20 years
const char* const kFoods[] = {
    "Appel",  "Brood bruin",    "Kaas 48+",      "Melk halfvol", "Pindakaas", "Cr\xe8me fra\xee\x63he",
    "Banaan", "Yoghurt magere", "Rijst gekookt", "Kipfilet"};

std::string KeyOfDay(int day)
{
    // Noon, so that no change of daylight saving time moves the date.
    return (CTime(2003, 1, 1, 12, 0, 0) + CTimeSpan(day, 0, 0, 0)).Format("%m/%d/%Y").Str();
}

struct Setup {
    fs::path dir;
    fs::path log;
    fs::path copy;
    std::size_t bytes = 0;
    double average = 0; // of the days' totals, as written

    Setup()
    {
        std::string pattern = (fs::temp_directory_path() / "daylog-bench-XXXXXX").string();
        ExpectFixture(mkdtemp(pattern.data()) != nullptr, "bench_daylog", "no scratch folder in " + pattern);
        dir = pattern;
        log = dir / "minvaro.log";
        copy = dir / "kopie.log";
        std::string text;
        double sum = 0;
        for (int day = 0; day < kDays; ++day) {
            const int entries = 3 + day % 6;
            text += LogHeaderLine(CString(KeyOfDay(day))).Str();
            text += LogTotalLine(entries * 1.5).Str();
            for (int i = 0; i < entries; ++i)
                text += LogEntryLine(kFoods[(day + i) % std::size(kFoods)], 1.5).Str();
            sum += entries * 1.5;
        }
        average = sum / kDays;
        FILE* file = std::fopen(log.c_str(), "wb");
        ExpectFixture(file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fclose(file) == 0,
                      "bench_daylog", "the 20-year log was not written");
        bytes = text.size();

        // Read back as the program reads it: its first and last day, and every day in the average.
        for (const int day : {0, kDays - 1}) {
            CLogReader reader;
            reader.SetPath(CString(log.string()));
            CLogDay read;
            ExpectFixture(reader.ReadDay(CString(KeyOfDay(day)), read) && read.rows.size() == std::size_t(3 + day % 6),
                          "bench_daylog", "day " + KeyOfDay(day) + " does not read back from the 20-year log");
        }
        CLogReader reader;
        reader.SetPath(CString(log.string()));
        const double read = reader.AveragePoints();
        ExpectFixture(std::abs(read - average) < 1e-6, "bench_daylog",
                      "the 20-year log's average reads " + std::to_string(read) + ", not " + std::to_string(average));
    }

    ~Setup() { fs::remove_all(dir); }
};

Setup& TheLog()
{
    static Setup setup;
    return setup;
}

// read, write, and, when asked, fsync: the plain copy the save is measured against.
void PlainCopy(const fs::path& from, const fs::path& to, bool sync)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    static std::vector<char> buffer(64 * 1024);
    ssize_t n;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
        if (::write(out, buffer.data(), static_cast<std::size_t>(n)) != n)
            std::abort();
    if (sync && ::fsync(out) != 0)
        std::abort();
    ::close(out);
    ::close(in);
}

// The main window's save of a day with three rows, over the day's section.
bool SaveDay(const fs::path& log, const std::string& key)
{
    static const CLogDay day{{{"Appel", 1.5}, {"Brood bruin", 1.5}, {"Kaas 48+", 1.5}}};
    return LogSaveDay(CString(log.string()), CString(key), day, nullptr) == LogSaveResult::Saved;
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void PlainCopyBench(benchmark::State& state)
{
    Setup& setup = TheLog();
    const bool sync = state.range(0) != 0;
    for (auto _ : state)
        PlainCopy(setup.log, setup.copy, sync);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.bytes));
    state.SetLabel(sync ? "read+write+fsync" : "read+write, no fsync");
}
BENCHMARK(PlainCopyBench)->Name("DayLog/PlainCopy")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void SaveDayBench(benchmark::State& state, int day)
{
    Setup& setup = TheLog();
    const std::string key = KeyOfDay(day);
    std::vector<double> saves, copies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!SaveDay(setup.log, key))
            state.SkipWithError("the save failed");
        const auto saved = std::chrono::steady_clock::now();
        saves.push_back(Milliseconds(saved - start));

        // The copy next to it, under the same conditions, but outside the measured time.
        state.PauseTiming();
        const auto copyStart = std::chrono::steady_clock::now();
        PlainCopy(setup.log, setup.copy, true);
        copies.push_back(Milliseconds(std::chrono::steady_clock::now() - copyStart));
        state.ResumeTiming();
    }
    const double save = Median(saves), copy = Median(copies);
    state.counters["save_ms"] = save;
    state.counters["copy_ms"] = copy;
    state.counters["save_per_copy"] = copy > 0 ? save / copy : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.bytes));
}
BENCHMARK_CAPTURE(SaveDayBench, middle, kDays / 2)->Name("DayLog/SaveMiddleDay")->Unit(benchmark::kMillisecond);
// Today's day, the usual save: the last section, so every line of the log is examined.
BENCHMARK_CAPTURE(SaveDayBench, last, kDays - 1)->Name("DayLog/SaveLastDay")->Unit(benchmark::kMillisecond);

void FindLateDayBench(benchmark::State& state)
{
    Setup& setup = TheLog();
    const CString key(KeyOfDay(kDays - 10));
    for (auto _ : state) {
        CLogReader reader;
        reader.SetPath(CString(setup.log.string()));
        CLogDay day;
        if (!reader.ReadDay(key, day))
            state.SkipWithError("the day was not found");
        benchmark::DoNotOptimize(day);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.bytes));
}
BENCHMARK(FindLateDayBench)->Name("DayLog/FindLateDay")->Unit(benchmark::kMillisecond);

// Argument 1: the foods eaten often gathered in the same pass, as the main window reads it.
void AveragePointsBench(benchmark::State& state)
{
    Setup& setup = TheLog();
    COftenEaten often;
    double average = 0;
    for (auto _ : state) {
        CLogReader reader;
        reader.SetPath(CString(setup.log.string()));
        average = reader.AveragePoints(state.range(0) ? &often : nullptr);
        benchmark::DoNotOptimize(average);
    }
    // The saves above have changed two days since the log was made: the mean of its days as the
    // overview reads them.
    std::vector<CLogDatedDay> days;
    double sum = 0;
    if (LogReadAllDays(CString(setup.log.string()), days).Failed() || days.size() != std::size_t(kDays))
        state.SkipWithError("the log does not read back as 20 years of days");
    for (const CLogDatedDay& day : days)
        sum += day.total;
    if (days.empty() || std::abs(average - sum / static_cast<double>(days.size())) > 1e-6)
        state.SkipWithError("the average is not every day's");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup.bytes));
}
BENCHMARK(AveragePointsBench)->Name("DayLog/AveragePoints")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A log without a single line end (what a crash can leave: NULs), of 32 MiB and of 128 MiB:
// finding a day, the average and saving a day each read it once, so ms_per_MiB stays about the
// same for both sizes, and memory (rss_growth_MiB, resident memory added by the run) does not
// follow the log's size.
std::size_t ResidentKiB()
{
    std::size_t kib = 0;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %zu", &kib) == 1)
                break;
        std::fclose(status);
    }
    return kib;
}

void LineEndFreeBench(benchmark::State& state)
{
    const std::size_t mib = static_cast<std::size_t>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "daylog-bench-XXXXXX").string();
    ExpectFixture(mkdtemp(pattern.data()) != nullptr, "bench_daylog", "no scratch folder in " + pattern);
    const fs::path dir = pattern, log = dir / "minvaro.log";
    const std::string nuls(mib << 20, '\0');
    std::size_t peak = 0;
    const std::size_t before = ResidentKiB();
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        FILE* file = std::fopen(log.c_str(), "wb");
        std::fwrite(nuls.data(), 1, nuls.size(), file);
        std::fclose(file);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CLogReader reader;
        reader.SetPath(CString(log.string()));
        if (reader.FindDay(CString(KeyOfDay(0))))
            state.SkipWithError("a day was found in NULs");
        benchmark::DoNotOptimize(reader.AveragePoints());
        if (!SaveDay(log, KeyOfDay(0)))
            state.SkipWithError("the save failed");
        times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        peak = std::max(peak, ResidentKiB());
    }
    fs::remove_all(dir);
    state.counters["ms_per_MiB"] = Median(times) / static_cast<double>(mib);
    state.counters["rss_growth_MiB"] = static_cast<double>(peak > before ? peak - before : 0) / 1024.0;
}
BENCHMARK(LineEndFreeBench)->Name("DayLog/LineEndFree")->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TheLog(); // made and read back before any benchmark runs
    return RunBenchmarksLoudly("bench_daylog");
}
