// Merging a conflict copy of each kind of data file at the largest the program reads, through the
// same file functions the window uses (reading without the lock, the check and the replacement
// under it):
//   Merge/Log             a 20-year log and another computer's 20-year log with days and rows
//                         of its own (as tests/reliability/merge_kill.sh);
//   Merge/LogEmptyLines   the same log and a 64 MiB copy of empty lines (time in proportion to
//                         the copy, memory flat; a 1 GiB one was measured with --merge);
//   Merge/Catalogue       100 categories of 500 foods and a copy of 100 x 1000, half of them
//                         new: a result of 100 x 1000, the most the loader reads; with
//                         descriptions of ordinary length (5 MB) and of the longest (100 MB);
//   Merge/Weights         8 MiB of weighings and a copy of 8 MiB of other days: 16 MiB;
//   Merge/Settings        512 KiB of keys and a copy of 512 KiB of others: 1 MiB.
// merge_ms is the median of the whole merge; lock_ms the longest the data folder's lock was held
// in the run, seen from another thread that keeps trying to take it (the target is under a
// second).
#include "catalogue/CatalogueFile.h"
#include "catalogue/CatalogueMerge.h"
#include "daylog/DataMerge.h"
#include "daylog/LogMerge.h"
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "toolkit/core/ProfileFile.h"
#include "toolkit/core/Time.h"

#include "Median.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Scratch()
{
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "merge-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The longest the folder's lock was held while it ran, seen from a thread that keeps trying to
// take it without waiting (a lock is one per open folder, so this one meets the merge's).
class CLockWatch {
public:
    explicit CLockWatch(const fs::path& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), m_thread([this] { Watch(); })
    {
    }
    ~CLockWatch()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    double LongestMs() const { return m_longest.load(); }

private:
    void Watch()
    {
        Clock::time_point heldSince{};
        bool held = false;
        while (!m_stop) {
            const auto now = Clock::now();
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                ::flock(m_fd, LOCK_UN);
                held = false;
            } else if (!held) {
                held = true;
                heldSince = now;
            } else {
                const double ms = std::chrono::duration<double, std::milli>(now - heldSince).count();
                if (ms > m_longest)
                    m_longest = ms;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    int m_fd;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_longest{0};
    std::thread m_thread;
};

// Runs merge on a fresh copy of the data file each time, with the times as counters.
template <typename Merge>
void Run(benchmark::State& state, const fs::path& data, const std::string& bytes, Merge merge)
{
    std::vector<double> times;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Write(data, bytes);
        CLockWatch watch(data.parent_path());
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!merge())
            state.SkipWithError("the merge failed");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.PauseTiming();
        longest = std::max(longest, watch.LongestMs());
        state.ResumeTiming();
    }
    state.counters["merge_ms"] = Median(times);
    state.counters["lock_ms"] = longest;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}

std::string KeyOfDay(int day)
{
    return (CTime(2006, 12, 14, 12, 0, 0) + CTimeSpan(day, 0, 0, 0)).Format("%m/%d/%Y").Str();
}

// 7,305 days of 5 to 10 rows (1.3 MB, as bench/make-fixtures.sh writes it); the copy has a row of
// its own on every 50th day, some days the same as the log's, and 30 days after the log's last.
void LogAndCopy(std::string& log, std::string& copy)
{
    const char* const foods[] = {
        "Appel",  "Brood bruin", "Kaas 48+",      "Melk halfvol", "Pindakaas", "Cr\xe8me fra\xee\x63he",
        "Banaan", "Yoghurt",     "Rijst gekookt", "Kipfilet"};
    for (int n = 0; n < 7305 + 30; ++n) {
        CString rows, total;
        for (int i = 0; i < 5 + n % 6; ++i) {
            CString row;
            row.Format("\t\"%s\"\t%d.50\r\n", foods[(n + i) % 10], i % 3);
            rows += row;
        }
        total.Format("Totaal=%.2f\r\n", 1.5 * (5 + n % 6));
        CString header, own;
        header.Format("[%s]\r\n", KeyOfDay(n).c_str());
        own.Format("\t\"Kaas %d\"\t1.00\r\n", n);
        if (n < 7305)
            log.append(header.View()).append(total.View()).append(rows.View());
        if (n % 50 == 0 || n >= 7305)
            copy.append(header.View()).append("Totaal=0.00\r\n").append(rows.View()).append(own.View());
        else if (n % 13 == 0)
            copy.append(header.View()).append(total.View()).append(rows.View());
    }
}

void LogBench(benchmark::State& state, bool emptyLines)
{
    const fs::path dir = Scratch() / (emptyLines ? "log-empty" : "log");
    fs::create_directories(dir);
    std::string log, copy;
    LogAndCopy(log, copy);
    if (emptyLines)
        copy = std::string(std::size_t(64) << 20, '\n');
    Write(dir / "kopie.log", copy);
    const CString logPath((dir / "minvaro.log").string()), copyPath((dir / "kopie.log").string());
    Run(state, dir / "minvaro.log", log, [&] {
        CLogMerge merge;
        return !LogMergeFile(logPath, copyPath, merge).Failed();
    });
    state.counters["copy_MB"] = static_cast<double>(copy.size()) / 1e6;
}

void BM_MergeLog(benchmark::State& state)
{
    LogBench(state, false);
}
BENCHMARK(BM_MergeLog)->Name("Merge/Log")->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

void BM_MergeLogEmptyLines(benchmark::State& state)
{
    LogBench(state, true);
}
BENCHMARK(BM_MergeLogEmptyLines)
    ->Name("Merge/LogEmptyLines")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The file, merged by the one function the window uses for these kinds.
template <typename Merge>
void DataBench(benchmark::State& state, const char* name, const std::string& file, const std::string& copy,
               std::size_t maxBytes, Merge merge)
{
    const fs::path dir = Scratch() / name;
    fs::create_directories(dir);
    const CString path((dir / name).string()), logPath((dir / "minvaro.log").string());
    Run(state, dir / name, file, [&] {
        return !DataMergeFile(path, logPath, maxBytes, [&](const std::string& old) -> std::optional<std::string> {
                    return merge(old, copy);
                }).Failed();
    });
    state.counters["copy_MB"] = static_cast<double>(copy.size()) / 1e6;
}

void BM_MergeCatalogue(benchmark::State& state)
{
    const bool longest = state.range(0) != 0;
    std::string file, copy;
    for (int c = 0; c < 100; ++c) {
        const std::string header = "[Categorie " + std::to_string(c) + "]\r\n";
        file += header;
        copy += header;
        for (int f = 0; f < 1000; ++f) {
            std::string description = "Voedsel " + std::to_string(c) + "-" + std::to_string(f) + ", 1 portie";
            description += std::string(longest ? 1000 - description.size() : 30, 'x');
            const std::string line = "\"" + description + "\" " + std::to_string(f % 9) + ".50\r\n";
            if (f % 2 == 0)
                file += line;
            copy += line;
        }
    }
    DataBench(state, longest ? "minvaroDB-longest.txt" : "minvaroDB.txt", file, copy, kCatalogueMaxFileBytes,
              [](const std::string& old, const std::string& theirs) -> std::optional<std::string> {
                  CCatalogueMerge merge = CatalogueMergeBytes(old, theirs);
                  if (merge.limit != CatalogueMergeLimit::None)
                      std::abort();
                  return std::move(merge.bytes);
              });
}
BENCHMARK(BM_MergeCatalogue)
    ->Name("Merge/Catalogue")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_MergeWeights(benchmark::State& state)
{
    std::string file = "date,weight_kg\n", copy = "date,weight_kg\n";
    int day = OverviewDayNumber(1900, 1, 1);
    for (; file.size() + 32 < kWeightFileMaxBytes / 2; ++day)
        file += WeightLineOf({day, 800 + day % 50}) + "\n";
    for (; copy.size() + 32 < kWeightFileMaxBytes / 2; ++day)
        copy += WeightLineOf({day, 810 + day % 50}) + "\n";
    DataBench(state, "minvaro-gewicht.csv", file, copy, kWeightFileMaxBytes,
              [](const std::string& old, const std::string& theirs) -> std::optional<std::string> {
                  CWeightMerge merge = WeightMergeBytes(old, theirs);
                  if (merge.tooLarge)
                      std::abort();
                  return std::move(merge.bytes);
              });
}
BENCHMARK(BM_MergeWeights)->Name("Merge/Weights")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_MergeSettings(benchmark::State& state)
{
    std::string file = "[Persoon]\nLengte=180\n[Lijst]\n", copy = "[Lijst]\n";
    for (int key = 0; file.size() + 32 < kProfileFileMaxBytes / 2; ++key)
        file += "eigen" + std::to_string(key) + "=1\n";
    for (int key = 0; copy.size() + 32 < kProfileFileMaxBytes / 2; ++key)
        copy += "kopie" + std::to_string(key) + "=1\n";
    DataBench(state, "minvaro.ini", file, copy, kProfileFileMaxBytes,
              [](const std::string& old, const std::string& theirs) -> std::optional<std::string> {
                  CSettingsMerge merge = SettingsMergeBytes(old, theirs);
                  if (merge.tooLarge)
                      std::abort();
                  return std::move(merge.bytes);
              });
}
BENCHMARK(BM_MergeSettings)->Name("Merge/Settings")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch());
    return 0;
}
