// Opening the weight window ("Gewicht") on twenty years of daily weighings (7,305 lines): the
// CPU time from the window's creation (OnInitDialog: the one read of the file, the trend worked
// out once, the table filled for the period) to its first paint, with the default period kept in
// the settings and with "Alles" (every weighing in the table and the chart); and choosing
// "Alles" in the open window. Target: 50 ms to the first paint. Runs on the offscreen platform.
#include "app/WeightDlg.h"
#include "daylog/WeightFile.h"
#include "res/Resource.h"
#include "toolkit/core/Seams.h"
#include "toolkit/qt/Glue.h"

#include "Loud.h"
#include "Median.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 7305; // 20 years

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Setup {
    fs::path dir;
    CString weights, log, settings;

    Setup()
    {
        std::string pattern = (fs::temp_directory_path() / "weight-bench-XXXXXX").string();
        ExpectFixture(mkdtemp(pattern.data()) != nullptr, "bench_weight", "no scratch folder in " + pattern);
        dir = pattern;
        weights = CString((dir / "minvaro-gewicht.csv").string());
        log = CString((dir / "minvaro.log").string());
        settings = CString((dir / "minvaro.ini").string());
        std::string text = "date,weight_kg\n";
        const int first = OverviewDayNumber(2003, 1, 1);
        for (int day = 0; day < kDays; ++day) {
            int y = 0, m = 0, d = 0;
            OverviewDateOfDayNumber(first + day, y, m, d);
            // A slow wave with a daily wobble, between some 75 and 95 kg.
            const int tenths = 850 + (day % 730 < 365 ? day % 365 : 365 - day % 365) / 4 - 45 + (day * 7) % 13;
            char line[32];
            std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d.%d\n", y, m, d, tenths / 10, tenths % 10);
            text += line;
        }
        FILE* file = std::fopen(weights.GetString(), "wb");
        ExpectFixture(file && std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fclose(file) == 0,
                      "bench_weight", "the 20 years of weighings were not written");
        CWeightFile read;
        ExpectFixture(!WeightReadFile(weights, read).Failed() && read.Weighings().size() == kDays, "bench_weight",
                      "the weight file reads back as " + std::to_string(read.Weighings().size()) + " weighings");
    }
    ~Setup() { fs::remove_all(dir); }
};

Setup& TheFile()
{
    static Setup setup;
    return setup;
}

// Today is the file's last day, as for someone who weighs every day.
const CTime kToday(2022, 12, 31, 12, 0, 0);

void Paint(CWnd& wnd)
{
    wnd.m_hWnd->widget->repaint();
}

// The application object, for the settings the window reads (the goal, the period kept).
CWinApp& TheApp()
{
    static CWinApp app("Minvaro");
    return app;
}

void OpenBench(benchmark::State& state)
{
    const Setup& setup = TheFile();
    const bool everything = state.range(0) != 0;
    CWinApp& app = TheApp();
    std::free(const_cast<char*>(app.m_pszProfileName));
    app.m_pszProfileName = ::strdup(setup.settings.GetString());
    app.WriteProfileString("Perioden", "Gewicht", everything ? "Alles" : "8 weken");
    std::vector<double> ms;
    int rows = 0;
    for (auto _ : state) {
        CWeightDlg dlg(setup.weights, setup.log, kToday);
        const double start = CpuMs();
        dlg.Create();
        dlg.ShowWindow(SW_SHOW);
        Paint(dlg);
        ms.push_back(CpuMs() - start);
        rows = dlg.m_table.GetItemCount();
        state.PauseTiming();
        dlg.DestroyWindow();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (rows != (everything ? kDays : 56))
        state.SkipWithError("the period kept is not shown");
    state.counters["cpu_ms"] = Median(ms);
    state.SetLabel(everything ? "Alles" : "8 weken");
}
BENCHMARK(OpenBench)->Name("Weight/OpenOn20Years")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void EverythingBench(benchmark::State& state)
{
    const Setup& setup = TheFile();
    CWeightDlg dlg(setup.weights, setup.log, kToday);
    dlg.Create();
    dlg.ShowWindow(SW_SHOW);
    Paint(dlg);
    std::vector<double> ms;
    for (auto _ : state) {
        const double start = CpuMs();
        dlg.ShowPeriod(OverviewPeriod::All);
        Paint(dlg);
        ms.push_back(CpuMs() - start);
        state.PauseTiming();
        dlg.ShowPeriod(OverviewPeriod::EightWeeks);
        Paint(dlg);
        state.ResumeTiming();
    }
    dlg.ShowPeriod(OverviewPeriod::All);
    if (dlg.m_table.GetItemCount() != kDays)
        state.SkipWithError("not every weighing is shown");
    state.counters["cpu_ms"] = Median(ms);
    dlg.DestroyWindow();
}
BENCHMARK(EverythingBench)->Name("Weight/ChooseEverything")->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    AfxInitForTests(argc, argv, MinvaroResources());
    AfxGetSeams().clock = [] { return kToday.GetTime(); };
    TheFile(); // made and read back before any benchmark runs
    return RunBenchmarksLoudly("bench_weight");
}
