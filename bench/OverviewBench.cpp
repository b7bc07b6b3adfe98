// Opening the overview of the weeks on a twenty-year log (7,305 days): the one pass over the
// log (LogReadAllDays) and the period and week computation the window then does, for the
// default period and for everything; and the same for the weight trend, on twenty years of
// daily weighings. Needs no display; the window itself adds the drawing of what is computed here.
#include "daylog/LogDays.h"
#include "daylog/LogFormat.h"
#include "daylog/Overview.h"
#include "daylog/WeightFile.h"
#include "daylog/WeightTrend.h"
#include "toolkit/core/Time.h"

#include "Loud.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 7305; // 20 years
const char* const kFoods[] = {"Appel",        "Brood bruin", "Kaas 48+",
                              "Melk halfvol", "Pindakaas",   "Cr\xe8me fra\xee\x63he"};

struct Setup {
    fs::path dir;
    fs::path log;
    fs::path weights;

    Setup()
    {
        std::string pattern = (fs::temp_directory_path() / "overview-bench-XXXXXX").string();
        ExpectFixture(mkdtemp(pattern.data()) != nullptr, "bench_overview", "no scratch folder in " + pattern);
        dir = pattern;
        log = dir / "minvaro.log";
        std::string text;
        for (int day = 0; day < kDays; ++day) {
            // Noon, so that no change of daylight saving time moves the date.
            const CString key = (CTime(2003, 1, 1, 12, 0, 0) + CTimeSpan(day, 0, 0, 0)).Format("%m/%d/%Y");
            const int entries = 3 + day % 6;
            text += LogHeaderLine(key).Str();
            text += LogTotalLine(entries * 7.5).Str();
            for (int i = 0; i < entries; ++i)
                text += LogEntryLine(kFoods[(day + i) % std::size(kFoods)], 7.5).Str();
        }
        FILE* file = std::fopen(log.c_str(), "wb");
        ExpectFixture(file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fclose(file) == 0,
                      "bench_overview", "the 20-year log was not written");

        // A weighing every day, drifting down and up again.
        weights = dir / "minvaro-gewicht.csv";
        CWeightFile weightFile;
        const int first = OverviewDayNumber(2003, 1, 1);
        for (int day = 0; day < kDays; ++day)
            weightFile.Set({first + day, 850 + (day % 200 < 100 ? -(day % 100) : day % 100 - 100)});
        const std::string csv = weightFile.Text();
        file = std::fopen(weights.c_str(), "wb");
        ExpectFixture(file && std::fwrite(csv.data(), 1, csv.size(), file) == csv.size() && std::fclose(file) == 0,
                      "bench_overview", "the 20 years of weighings were not written");

        // Read back as the window reads them: every day, every weighing.
        std::vector<CLogDatedDay> days;
        ExpectFixture(!LogReadAllDays(CString(log.string()), days).Failed() && days.size() == kDays, "bench_overview",
                      "the 20-year log reads back as " + std::to_string(days.size()) + " days");
        CWeightFile read;
        ExpectFixture(!WeightReadFile(CString(weights.string()), read).Failed() && read.Weighings().size() == kDays,
                      "bench_overview",
                      "the weight file reads back as " + std::to_string(read.Weighings().size()) + " weighings");
    }

    ~Setup() { fs::remove_all(dir); }
};

Setup& TheLog()
{
    static Setup setup;
    return setup;
}

void OpenOverviewBench(benchmark::State& state)
{
    const Setup& setup = TheLog();
    const auto period = static_cast<OverviewPeriod>(state.range(0));
    std::size_t shown = 0;
    for (auto _ : state) {
        std::vector<CLogDatedDay> days;
        if (LogReadAllDays(CString(setup.log.string()), days).Failed())
            state.SkipWithError("the log could not be read");
        // Today is the log's last day, as for someone who logs every day.
        const COverview overview = OverviewOf(days, period, 2022, 12, 31);
        shown = overview.days.size();
        benchmark::DoNotOptimize(overview.average);
    }
    state.counters["days_shown"] = static_cast<double>(shown);
    state.SetLabel(period == OverviewPeriod::All ? "Alles" : "8 weken");
    if (shown != (period == OverviewPeriod::All ? std::size_t(kDays) : std::size_t(56)))
        state.SkipWithError("the period does not show its days");
}
BENCHMARK(OpenOverviewBench)
    ->Name("Overview/OpenOn20YearLog")
    ->Arg(static_cast<int>(OverviewPeriod::EightWeeks))
    ->Arg(static_cast<int>(OverviewPeriod::All))
    ->Unit(benchmark::kMillisecond);

// Choosing another period: the computation alone, on the days already read.
void ChoosePeriodBench(benchmark::State& state)
{
    std::vector<CLogDatedDay> days;
    if (LogReadAllDays(CString(TheLog().log.string()), days).Failed())
        state.SkipWithError("the log could not be read");
    std::size_t shown = 0;
    for (auto _ : state) {
        const COverview overview = OverviewOf(days, OverviewPeriod::All, 2022, 12, 31);
        shown = overview.days.size();
        benchmark::DoNotOptimize(overview.average);
    }
    if (shown != std::size_t(kDays))
        state.SkipWithError("everything does not show every day");
}
BENCHMARK(ChoosePeriodBench)->Name("Overview/ChooseEverything")->Unit(benchmark::kMicrosecond);

// What the opening adds for the weights: the one read of the weight file, the trend of every
// weighing, and the weighings of the period shown.
void OpenTrendBench(benchmark::State& state)
{
    const Setup& setup = TheLog();
    const auto period = static_cast<OverviewPeriod>(state.range(0));
    std::size_t shown = 0;
    for (auto _ : state) {
        CWeightFile file;
        if (WeightReadFile(CString(setup.weights.string()), file).Failed())
            state.SkipWithError("the weight file could not be read");
        const std::vector<CWeightTrendPoint> trend = WeightTrendOf(file.Weighings());
        const CWeightPeriod weighed = WeightPeriodOf(trend, period, OverviewDayNumber(2022, 12, 31));
        shown = weighed.end - weighed.begin;
        benchmark::DoNotOptimize(trend.data());
    }
    state.counters["weighings_shown"] = static_cast<double>(shown);
    state.SetLabel(period == OverviewPeriod::All ? "Alles" : "8 weken");
    if (shown != (period == OverviewPeriod::All ? std::size_t(kDays) : std::size_t(56)))
        state.SkipWithError("the period does not show its weighings");
}
BENCHMARK(OpenTrendBench)
    ->Name("Overview/TrendOn20YearsOfWeighings")
    ->Arg(static_cast<int>(OverviewPeriod::EightWeeks))
    ->Arg(static_cast<int>(OverviewPeriod::All))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TheLog(); // made and read back before any benchmark runs
    return RunBenchmarksLoudly("bench_overview");
}
