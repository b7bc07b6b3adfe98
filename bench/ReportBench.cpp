// The report of a year with every row ("Met alle regels") on a twenty-year log (7,305 days of 5
// to 12 rows) with a weighing every day and a budget that changes: from the files to the PDF's
// bytes on disk, as "PDF bewaren..." and --report make it (the log's days of the year read, the
// weighings and the settings, the content, the pages laid out, the charts and the text drawn into
// the PDF, the file replaced in one step). And its parts: reading and working out the content
// alone, and laying out and drawing the PDF in memory alone; and 8 weeks with every row. Target: a
// year with every row within 1 s. Runs on the offscreen platform.
#include "app/ReportFile.h"
#include "app/ReportPages.h"
#include "daylog/LogFormat.h"
#include "daylog/Overview.h"
#include "res/Resource.h"
#include "toolkit/Dialog.h"
#include "toolkit/Print.h"
#include "toolkit/core/Seams.h"
#include "toolkit/core/Time.h"

#include "Loud.h"
#include "Median.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 7305; // 20 years
const char* const kFoods[] = {"Brood, volkoren, 1 snee",
                              "Kaas 48+, 1 plak",
                              "Appel, 1 middelgroot",
                              "Melk halfvol, 1 glas",
                              "Cr\xc3\xa8me fra\xc3\xae\x63he, 1 el",
                              "Spaghetti bolognese, 1 bord",
                              "2 x Kipfilet, 100 g",
                              "M\xc3\xbcsli met noten, 1 kom",
                              "Stroopwafel",
                              "Erwtensoep, 1 kom"};

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Write(const fs::path& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

struct Setup {
    fs::path dir;
    CReportSources sources;
    int first = OverviewDayNumber(2003, 1, 1);
    int last = first + kDays - 1;

    Setup()
    {
        std::string pattern = (fs::temp_directory_path() / "report-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            FixtureFailed("bench_report", "no folder for the files");
        dir = pattern;
        sources = {CString((dir / "minvaro.log").string()), CString((dir / "minvaro-gewicht.csv").string()),
                   CString((dir / "minvaro.ini").string())};
        std::string log, weights = "date,weight_kg\n";
        for (int day = 0; day < kDays; ++day) {
            // Noon, so that no change of daylight saving time moves the date.
            const CTime noon = CTime(2003, 1, 1, 12, 0, 0) + CTimeSpan(day, 0, 0, 0);
            const int entries = 5 + day % 8;
            log += LogHeaderLine(noon.Format("%m/%d/%Y")).Str();
            log += LogTotalLine(entries * 4.25).Str();
            for (int i = 0; i < entries; ++i)
                log += LogEntryLine(kFoods[(day + i) % std::size(kFoods)], 3.5 + (day + i) % 3).Str();
            const int tenths = 850 + (day % 730 < 365 ? day % 365 : 365 - day % 365) / 4 - 45 + (day * 7) % 13;
            weights += std::string(noon.Format("%Y-%m-%d").GetString()) + "," + std::to_string(tenths / 10) + "." +
                       std::to_string(tenths % 10) + "\n";
        }
        Write(dir / "minvaro.log", log);
        Write(dir / "minvaro-gewicht.csv", weights);
        Write(dir / "minvaro.ini", "[Gewicht]\nStreefgewicht=75.0\n[Budget]\n2022-06-01=45.00\n2022-10-01=42.50\n");
    }
    ~Setup() { fs::remove_all(dir); }
};

Setup& TheFiles()
{
    static Setup setup;
    return setup;
}

// The log's last day is today; the report is of the year up to it, or its last 8 weeks.
int FirstOf(const Setup& setup, bool year)
{
    return year ? setup.last - 364 : setup.last - 55;
}

CReport Read(const Setup& setup, bool year, bool rows)
{
    CReport report;
    if (ReportRead(setup.sources, FirstOf(setup, year), setup.last, rows, setup.last, report).Failed())
        FixtureFailed("bench_report", "the log and the weighings could not be read");
    return report;
}

// From the files to the PDF on disk.
void WholeBench(benchmark::State& state)
{
    const Setup& setup = TheFiles();
    const bool year = state.range(0) != 0;
    const bool rows = state.range(1) != 0;
    const CString target((setup.dir / "rapport.pdf").string());
    std::vector<double> ms;
    for (auto _ : state) {
        const double start = CpuMs();
        const CReport report = Read(setup, year, rows);
        if (ReportSavePdf(target, report, {setup.sources.logPath}).Failed())
            state.SkipWithError("the PDF was not written");
        ms.push_back(CpuMs() - start);
    }
    const CReport report = Read(setup, year, rows);
    const CReportPages pages(report, kReportPageWidth, kReportPageHeight);
    state.counters["cpu_ms"] = Median(ms);
    state.counters["pages"] = pages.PageCount();
    state.counters["lines"] = static_cast<double>(report.lines.size());
    state.counters["kB"] = static_cast<double>(fs::file_size(setup.dir / "rapport.pdf")) / 1024.0;
    state.SetLabel(std::string(year ? "a year" : "8 weeks") + (rows ? ", every row" : ", totals"));
}
BENCHMARK(WholeBench)
    ->Name("Report/FilesToPdf")
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The parts of a year with every row: reading the files and working the content out; laying it
// out and drawing the PDF in memory.
void ContentBench(benchmark::State& state)
{
    const Setup& setup = TheFiles();
    std::vector<double> ms;
    std::size_t lines = 0;
    for (auto _ : state) {
        const double start = CpuMs();
        lines = Read(setup, true, true).lines.size();
        ms.push_back(CpuMs() - start);
    }
    state.counters["cpu_ms"] = Median(ms);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(ContentBench)->Name("Report/YearContent")->Unit(benchmark::kMillisecond)->Iterations(10);

void PagesBench(benchmark::State& state)
{
    const CReport report = Read(TheFiles(), true, true);
    std::vector<double> ms;
    for (auto _ : state) {
        const double start = CpuMs();
        CPageDC pdf;
        if (!pdf.CreatePdf() || ReportPrint(pdf, report) == 0)
            state.SkipWithError("no PDF");
        benchmark::DoNotOptimize(pdf.GetPdfBytes().size());
        ms.push_back(CpuMs() - start);
    }
    state.counters["cpu_ms"] = Median(ms);
}
BENCHMARK(PagesBench)->Name("Report/YearPagesToPdfInMemory")->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    AfxInitForTests(argc, argv, MinvaroResources());
    const Setup& setup = TheFiles();
    AfxGetSeams().clock = [&setup] {
        int y = 0, m = 0, d = 0;
        OverviewDateOfDayNumber(setup.last, y, m, d);
        return CTime(y, m, d, 12, 0, 0).GetTime();
    };
    return RunBenchmarksLoudly("bench_report");
}
