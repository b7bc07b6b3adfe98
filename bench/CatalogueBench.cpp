// Loading the largest food database the tables hold (100 categories of 1000 foods, 5 MB) against
// plainly reading the same file line by line; and loading food databases of 32 and 128 MiB
// without a single line end, which must take time in proportion to their size.
//
// Catalogue/Load carries the counters that matter: load_ms and read_ms are medians measured side
// by side on the same file, and load_per_read is their ratio. Catalogue/LoadWithoutLineEnds/N
// gives load_ms and ms_per_mib for a file of N MiB: the two sizes' ms_per_mib should be alike.
#include "app/DataFolder.h"
#include "catalogue/FoodTable.h"
#include "res/Resource.h"

#include "Loud.h"
#include "MainWindow.h"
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
        if (!fixtures)
            FixtureFailed("bench_catalogue", "MINVARO_FIXTURES must name the folder of bench/make-fixtures.sh");
        const fs::path file = fs::path(fixtures) / "large" / "minvaroDB.txt";
        std::error_code ec;
        ExpectFixture(fs::file_size(file, ec) > 0 && !ec, "bench_catalogue", file.string() + " is missing or empty");
        std::string pattern = (fs::temp_directory_path() / "catalogue-bench-XXXXXX").string();
        ExpectFixture(mkdtemp(pattern.data()) != nullptr, "bench_catalogue", "no scratch folder in " + pattern);
        dir = pattern;
        fs::copy_file(file, dir / "minvaroDB.txt");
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
        auto dlg = MakeMainWindow();
        SetMainWindowFiles(*dlg, DataCataloguePath(CString(setup.dir.string())), CString(), CString());
        state.ResumeTiming();
        const auto t0 = Clock::now();
        LoadMainWindowCatalogue(*dlg);
        const auto t1 = Clock::now();
        PlainRead(setup.dir / "minvaroDB.txt");
        const auto t2 = Clock::now();
        load.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        read.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        if (FoodTableOf(*dlg).CategoryCount() != 100 || FoodTableOf(*dlg).FoodCount(0) != 1000 ||
            FoodTableOf(*dlg).FoodCount(99) != 1000)
            state.SkipWithError("catalogue not loaded: not 100 categories of 1000 foods");
    }
    state.counters["load_ms"] = Median(load);
    state.counters["read_ms"] = Median(read);
    state.counters["load_per_read"] = Median(load) / Median(read);
}
BENCHMARK(Load)->Name("Catalogue/Load")->Unit(benchmark::kMillisecond)->Iterations(30);

// A file of state.range(0) MiB of food lines run together without a line end, as the line
// buffer reads it: every piece of 1023 bytes is parsed (the first as a category, the rest as
// its foods, most of them past the table's end).
struct NoLineEnds {
    fs::path dir;
    explicit NoLineEnds(std::size_t mib)
    {
        std::string pattern = (fs::temp_directory_path() / "catalogue-bench-XXXXXX").string();
        ExpectFixture(mkdtemp(pattern.data()) != nullptr, "bench_catalogue", "no scratch folder in " + pattern);
        dir = pattern;
        std::string bytes = "[Fruit] ";
        const std::string food = "\"Appel, 1 middelgroot (150 g)\" 3.12 ";
        while (bytes.size() < (mib << 20))
            bytes += food;
        bytes.resize(mib << 20);
        FILE* file = std::fopen((dir / "minvaroDB.txt").c_str(), "wb");
        ExpectFixture(file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                          std::fclose(file) == 0,
                      "bench_catalogue", "the food database of " + std::to_string(mib) + " MiB was not written");
    }
    ~NoLineEnds() { fs::remove_all(dir); }
};

void LoadWithoutLineEnds(benchmark::State& state)
{
    const auto mib = static_cast<std::size_t>(state.range(0));
    const NoLineEnds setup(mib);
    std::vector<double> load;
    for (auto _ : state) {
        state.PauseTiming();
        auto dlg = MakeMainWindow();
        SetMainWindowFiles(*dlg, DataCataloguePath(CString(setup.dir.string())), CString(), CString());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        LoadMainWindowCatalogue(*dlg);
        load.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (FoodTableOf(*dlg).CategoryCount() != 1 || FoodTableOf(*dlg).FoodCount(0) != 1000)
            state.SkipWithError("catalogue not loaded as the line rules read it");
    }
    state.counters["load_ms"] = Median(load);
    state.counters["ms_per_mib"] = Median(load) / static_cast<double>(mib);
}
BENCHMARK(LoadWithoutLineEnds)
    ->Name("Catalogue/LoadWithoutLineEnds")
    ->Arg(32)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

// The dialog's controls need the platform, even when no window is made.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    AfxInitForTests(argc, argv, MinvaroResources());
    return RunBenchmarksLoudly("bench_catalogue");
}
