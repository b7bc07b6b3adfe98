// The Budget window's suggestion on a twenty-year log (7,305 days, about 1.3 MB) and twenty years
// of daily weighings, as the window works it out when it opens: one pass over the log keeping the
// 28 days before today, one read of the weight file, the trend of every weighing, the pace and the
// rule (the target is 10 ms); the rule alone on what was read; and the main window's week, read at
// every change of day (one pass keeping seven days). Needs no display.
#include "daylog/BudgetAdvice.h"
#include "daylog/LogDays.h"
#include "daylog/LogFormat.h"
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "daylog/WeightTrend.h"
#include "toolkit/core/Time.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 7305; // 20 years, the last one today
const int kToday = OverviewDayNumber(2022, 12, 31);
const char* const kFoods[] = {"Appel", "Brood bruin", "Kaas 48+", "Melk halfvol", "Pindakaas", "Yoghurt"};

struct Setup {
    fs::path dir;
    fs::path log;
    fs::path weights;

    Setup()
    {
        std::string pattern = (fs::temp_directory_path() / "budget-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        log = dir / "minvaro.log";
        // 5 to 10 entries a day of 7.5 points, 37.5 to 75 points, as make-fixtures.sh writes.
        std::string text;
        for (int day = 0; day < kDays; ++day) {
            int y = 0, m = 0, d = 0;
            OverviewDateOfDayNumber(kToday - kDays + 1 + day, y, m, d);
            char key[16];
            std::snprintf(key, sizeof key, "%02d/%02d/%04d", m, d, y);
            const int entries = 5 + day % 6;
            text += LogHeaderLine(CString(key)).Str();
            text += LogTotalLine(entries * 7.5).Str();
            for (int i = 0; i < entries; ++i)
                text += LogEntryLine(kFoods[(day + i) % std::size(kFoods)], 7.5).Str();
        }
        FILE* file = std::fopen(log.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);

        // A weighing every day, drifting down and up again.
        weights = dir / "minvaro-gewicht.csv";
        CWeightFile weightFile;
        for (int day = 0; day < kDays; ++day)
            weightFile.Set({kToday - kDays + 1 + day, 850 + (day % 200 < 100 ? -(day % 100) : day % 100 - 100)});
        const std::string csv = weightFile.Text();
        file = std::fopen(weights.c_str(), "wb");
        std::fwrite(csv.data(), 1, csv.size(), file);
        std::fclose(file);
    }

    ~Setup() { fs::remove_all(dir); }
};

Setup& TheData()
{
    static Setup setup;
    return setup;
}

// What the window does when it opens, from the files to the figures it words.
void SuggestBench(benchmark::State& state)
{
    const Setup& setup = TheData();
    int budget = 0;
    for (auto _ : state) {
        std::vector<CLogDatedDay> days;
        if (LogReadDaysBetween(CString(setup.log.string()), kToday - kBudgetAdviceDays, kToday - 1, days).Failed())
            state.SkipWithError("the log could not be read");
        CWeightFile file;
        if (WeightReadFile(CString(setup.weights.string()), file).Failed())
            state.SkipWithError("the weight file could not be read");
        const CBudgetAdvice advice = BudgetAdviceOf(days, WeightTrendOf(file.Weighings()), kToday, 50);
        if (!advice.Ready())
            state.SkipWithError("no suggestion");
        budget = advice.budget;
        benchmark::DoNotOptimize(advice.use);
    }
    state.counters["budget"] = budget;
}
BENCHMARK(SuggestBench)->Name("Budget/SuggestOn20YearLogAndWeighings")->Unit(benchmark::kMillisecond);

// The rule alone, on the days and weighings read: the window works it out again at each tempo.
void RuleBench(benchmark::State& state)
{
    const Setup& setup = TheData();
    std::vector<CLogDatedDay> days;
    CWeightFile file;
    if (LogReadDaysBetween(CString(setup.log.string()), kToday - kBudgetAdviceDays, kToday - 1, days).Failed() ||
        WeightReadFile(CString(setup.weights.string()), file).Failed())
        state.SkipWithError("the files could not be read");
    const std::vector<CWeightTrendPoint> trend = WeightTrendOf(file.Weighings());
    for (auto _ : state)
        benchmark::DoNotOptimize(BudgetAdviceOf(days, trend, kToday, 50).budget);
}
BENCHMARK(RuleBench)->Name("Budget/RuleAlone")->Unit(benchmark::kMicrosecond);

// The main window's week: the other days of the shown day's week, read at every change of day.
void WeekBench(benchmark::State& state)
{
    const Setup& setup = TheData();
    const int monday = kToday - OverviewWeekday(kToday);
    std::size_t read = 0;
    for (auto _ : state) {
        std::vector<CLogDatedDay> days;
        if (LogReadDaysBetween(CString(setup.log.string()), monday, monday + 6, days).Failed())
            state.SkipWithError("the log could not be read");
        read = days.size();
        benchmark::DoNotOptimize(days.data());
    }
    state.counters["days_read"] = static_cast<double>(read);
}
BENCHMARK(WeekBench)->Name("Budget/WeekOf20YearLog")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
