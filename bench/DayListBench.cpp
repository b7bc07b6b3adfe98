// A day of 10,000 entries (a pasted or imported log) in the shown window: adding a row, saving
// the day, and changing the day (back to a day of a few entries, which saves the big one, then
// forward again, which loads it). Each is one click's message, timed with the window's repaint
// that follows; the target is at most 100 ms each. Run it on a real display (Xvfb), where each
// trip to the window system costs what it costs for a user.
//
// The data is bench/make-fixtures.sh's bigday set, in $MINVARO_FIXTURES.
#include "app/DietApp.h"
#include "catalogue/FoodTable.h"
#include "daylog/ShownDay.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/core/Seams.h"

#include "Loud.h"
#include "MainWindow.h"
#include "Median.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

CDialog* g_dlg = nullptr;
int g_boxes = 0;

void Click(int id)
{
    CWnd* button = g_dlg->GetDlgItem(id);
    g_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
    QApplication::processEvents();
}

double Timed(int id)
{
    const auto start = Clock::now();
    Click(id);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Check(benchmark::State& state, int rowsAtLeast)
{
    if (DayOf(*g_dlg).Count() < rowsAtLeast)
        state.SkipWithError("the big day is not shown");
    if (g_boxes)
        state.SkipWithError("a message box was shown");
}

void BM_AddRow(benchmark::State& state)
{
    static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_CATEGORY_LIST))->SetCurSel(0);
    g_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CATEGORY_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(g_dlg->GetDlgItem(IDC_CATEGORY_LIST)->m_hWnd));
    static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_FOOD_LIST))->SetCurSel(0);
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(Timed(IDC_ADD));
    state.counters["add_ms"] = Median(ms);
    Check(state, 10000);
}
BENCHMARK(BM_AddRow)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_Save(benchmark::State& state)
{
    std::vector<double> ms;
    for (auto _ : state)
        ms.push_back(Timed(IDC_SAVE));
    state.counters["save_ms"] = Median(ms);
    Check(state, 10000);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Iterations(15);

// Away from the big day, changed by a row so that leaving it saves it, and back (loading it).
void BM_ChangeDay(benchmark::State& state)
{
    std::vector<double> away, back;
    for (auto _ : state) {
        Click(IDC_ADD); // not timed: a day left unchanged is not written
        away.push_back(Timed(IDC_DAY_BACK));
        if (DayOf(*g_dlg).Count() >= 10000)
            state.SkipWithError("the shown day did not change");
        back.push_back(Timed(IDC_DAY_FORWARD));
    }
    state.counters["away_ms"] = Median(away);
    state.counters["back_ms"] = Median(back);
    Check(state, 10000);
}
BENCHMARK(BM_ChangeDay)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* fixtures = std::getenv("MINVARO_FIXTURES");
    if (!fixtures)
        FixtureFailed("bench_daylist", "MINVARO_FIXTURES must name the folder of bench/make-fixtures.sh");
    AfxInitForTests(argc, argv, MinvaroResources());

    // A copy, as saving changes the log.
    const fs::path dir = fs::temp_directory_path() / ("minvaro-daylist-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const char* name : {"minvaroDB.txt", "minvaro.log"})
        fs::copy_file(fs::path(fixtures) / "bigday" / name, dir / name, fs::copy_options::overwrite_existing);
    AfxSeams& seams = AfxGetSeams();
    seams.moduleFileName = [&] { return CString((dir / "minvaro").string()); };
    seams.messageBox = [](const CString&, const CString&, UINT) { return ++g_boxes, IDOK; };

    // The program's own way to its files: the data folder beside the program, as a portable copy
    // has it, chosen by the application before the window is made.
    CDietApp app;
    auto dlg = MakeMainWindow();
    PrepareMainWindow(app, *dlg);
    app.m_pMainWnd = dlg.get();
    ExpectFixture(dlg->Create() != FALSE, "bench_daylist", "the main window was not made");
    dlg->ShowWindow(SW_SHOW);
    QApplication::processEvents();
    g_dlg = dlg.get();
    ExpectFixture(FoodTableOf(*dlg).CategoryCount() == kCatalogueMaxCategories, "bench_daylist",
                  "the window holds " + std::to_string(FoodTableOf(*dlg).CategoryCount()) +
                      " categories of the food database");
    ExpectFixture(DayOf(*dlg).Count() == 10000, "bench_daylist",
                  "today shows " + std::to_string(DayOf(*dlg).Count()) + " rows, not 10,000");
    ExpectFixture(g_boxes == 0, "bench_daylist", "a message box was shown at start");

    const int status = RunBenchmarksLoudly("bench_daylist");

    dlg->DestroyWindow();
    app.m_pMainWnd = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
