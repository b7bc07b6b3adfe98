// Loading the largest food database the tables hold (100 categories of 1000 foods, 5 MB) against
// plainly reading the same file line by line.
//
// Catalogue/Load carries the counters that matter: load_ms and read_ms are medians measured side
// by side on the same file, and load_per_read is their ratio.
#include "app/DietDlg.h"
#include "res/Resource.h"

#include "Median.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The largest food database, from bench/make-fixtures.sh (in $MINVARO_FIXTURES).
struct Setup {
    fs::path dir;
    Setup()
    {
        const char* fixtures = std::getenv("MINVARO_FIXTURES");
        if (!fixtures) {
            std::fprintf(stderr, "MINVARO_FIXTURES must name the folder of bench/make-fixtures.sh\n");
            std::exit(1);
        }
        std::string pattern = (fs::temp_directory_path() / "catalogue-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        fs::copy_file(fs::path(fixtures) / "large" / "minvaroDB.txt", dir / "minvaroDB.txt");
    }
    ~Setup() { fs::remove_all(dir); }
};

void PlainRead(const fs::path& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    char line[1024];
    std::size_t bytes = 0;
    while (std::fgets(line, sizeof line, file))
        bytes += std::char_traits<char>::length(line);
    std::fclose(file);
    benchmark::DoNotOptimize(bytes);
}

void Load(benchmark::State& state)
{
    static Setup setup;
    std::vector<double> load, read;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        state.PauseTiming();
        auto dlg = std::make_unique<CDietDlg>();
        dlg->m_appDir = setup.dir.string().c_str();
        dlg->m_appDir += "/";
        state.ResumeTiming();
        const auto t0 = Clock::now();
        dlg->LoadCatalogue();
        const auto t1 = Clock::now();
        PlainRead(setup.dir / "minvaroDB.txt");
        const auto t2 = Clock::now();
        load.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        read.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        if (dlg->m_foods[99].GetSize() != 1000)
            state.SkipWithError("catalogue not loaded");
    }
    state.counters["load_ms"] = Median(load);
    state.counters["read_ms"] = Median(read);
    state.counters["load_per_read"] = Median(load) / Median(read);
}
BENCHMARK(Load)->Name("Catalogue/Load")->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

// The dialog's controls need the platform, even when no window is made.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    AfxInitForTests(argc, argv, MinvaroResources());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
