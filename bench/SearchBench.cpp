// One press of "Zoek" on the largest catalogue the tables hold, 100 categories of 1000 foods,
// through the dialog's message path as a click takes it. Target: at most 5 ms a press.
#include "app/DietApp.h"
#include "catalogue/FoodSearch.h"
#include "catalogue/FoodTable.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/core/Seams.h"

#include "Loud.h"
#include "MainWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kWords[] = {"Appel",         "Zuurkool met worst", "Yoghurt, halfvol", "Purée",
                              "Crème fraîche", "Volkoren brood",     "Gehakt, mager",    "Geïmporteerde kaas",
                              "Tomatensoep",   "Bami goreng",        "Pindakaas, 1 mes", "Karnemelk"};

// Descriptions of ordinary length, all different. "Kwark" stands once in every category, at
// food 500; "brûlée" only in the very last food, so searching for it scans everything.
std::string LargestCatalogue()
{
    std::string text;
    for (int c = 0; c < kCatalogueMaxCategories; ++c) {
        text += "[Categorie " + std::to_string(c) + "]\n";
        for (int f = 0; f < kCatalogueMaxFoods; ++f) {
            std::string description = std::string(kWords[f % std::size(kWords)]) + " nr. " + std::to_string(f);
            if (f == 500)
                description = "Magere kwark, " + std::to_string(c);
            if (c == kCatalogueMaxCategories - 1 && f == kCatalogueMaxFoods - 1)
                description = "Crème brûlée";
            text += "\"" + description + "\" 1.5\n";
        }
    }
    return text;
}

CDialog* g_dlg = nullptr;

void Press(CDialog& dlg)
{
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH, BN_CLICKED),
                    reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_SEARCH)->m_hWnd));
}

void StartOver(const char* text)
{
    g_dlg->GetDlgItem(IDC_SEARCH_TEXT)->SetWindowText(text);
    CFoodSearch::Reset();
}

// By the category's name: while the field holds text the live list of matches stands above the
// file's categories in the category list.
bool LastFoodChosen()
{
    auto* categories = static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_CATEGORY_LIST));
    const int chosen = categories->GetCurSel();
    if (chosen < 0)
        return false;
    CString name;
    categories->GetText(chosen, name);
    return name == CString("Categorie " + std::to_string(kCatalogueMaxCategories - 1)) &&
           static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_FOOD_LIST))->GetCurSel() == kCatalogueMaxFoods - 1;
}

// The worst press once the catalogue is folded: every description is examined, the last one
// matches, and its category's 1000 foods fill the food list.
void BM_SearchScansAllAndFindsTheLast(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming(); // the live list the field's change makes is measured by bench_live_search
        StartOver("brûlée");
        state.ResumeTiming();
        Press(*g_dlg);
    }
    if (!LastFoodChosen())
        state.SkipWithError("the last food was not found");
}
BENCHMARK(BM_SearchScansAllAndFindsTheLast)->Unit(benchmark::kMillisecond);

// Every description examined, nothing found.
void BM_SearchFindsNothing(benchmark::State& state)
{
    static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_CATEGORY_LIST))->SetCurSel(0);
    for (auto _ : state) {
        state.PauseTiming();
        StartOver("xyz");
        state.ResumeTiming();
        Press(*g_dlg);
    }
    if (static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_CATEGORY_LIST))->GetCurSel() != 0)
        state.SkipWithError("a food was found");
}
BENCHMARK(BM_SearchFindsNothing)->Unit(benchmark::kMillisecond);

// "Zoek" pressed again and again: one match in each category.
void BM_SearchNextMatch(benchmark::State& state)
{
    StartOver("KWARK");
    for (auto _ : state) {
        if (CFoodSearch::s_searchCategory >= kCatalogueMaxCategories)
            CFoodSearch::Reset();
        Press(*g_dlg);
    }
    if (static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_FOOD_LIST))->GetCurSel() != 500)
        state.SkipWithError("a press did not go on to the next category's kwark");
}
BENCHMARK(BM_SearchNextMatch)->Unit(benchmark::kMillisecond);

// A food table of its own, freshly loaded, as the window's is before its first search: the
// window's table cannot be made to forget its folded descriptions.
void FreshTable(CFoodTable& table)
{
    static const std::string bytes = LargestCatalogue();
    table.Clear();
    table.LoadBytes(bytes);
}

// Folding all 100,000 descriptions for the search, which the first search that scans everything
// does (start-up does not).
void BM_PrepareSearch(benchmark::State& state)
{
    CFoodTable table;
    for (auto _ : state) {
        state.PauseTiming();
        FreshTable(table);
        state.ResumeTiming();
        table.PrepareSearch();
    }
    if (!table.FoldedFoods(kCatalogueMaxCategories - 1).IsAttached())
        state.SkipWithError("the descriptions were not folded");
}
BENCHMARK(BM_PrepareSearch)->Unit(benchmark::kMillisecond);

// The first search of the run in the worst case: it folds every category on its way to the last
// food (the lists are not filled, which the press above measures).
void BM_FirstSearchScansAllAndFindsTheLast(benchmark::State& state)
{
    CFoodTable table;
    CFoodSearch::CMatch match;
    for (auto _ : state) {
        state.PauseTiming();
        FreshTable(table);
        CFoodSearch::Reset();
        state.ResumeTiming();
        match = CFoodSearch::Next(table, "brûlée");
    }
    if (match.category != kCatalogueMaxCategories - 1 || match.food != kCatalogueMaxFoods - 1)
        state.SkipWithError("the last food was not found");
}
BENCHMARK(BM_FirstSearchScansAllAndFindsTheLast)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    AfxInitForTests(argc, argv, MinvaroResources());

    const fs::path dir = fs::temp_directory_path() / ("minvaro-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream(dir / "minvaroDB.txt", std::ios::binary) << LargestCatalogue();
        std::ofstream(dir / "minvaro.log", std::ios::binary) << "";
    }
    AfxSeams& seams = AfxGetSeams();
    seams.moduleFileName = [&] { return CString((dir / "minvaro").string()); };
    seams.messageBox = [](const CString&, const CString&, UINT) { return IDOK; };

    // The program's own way to its files: the data folder beside the program, as a portable copy
    // has it, chosen by the application before the window is made.
    CDietApp app;
    auto dlg = MakeMainWindow();
    PrepareMainWindow(app, *dlg);
    app.m_pMainWnd = dlg.get();
    ExpectFixture(dlg->Create() != FALSE, "bench_search", "the main window was not made");
    g_dlg = dlg.get();
    ExpectFixture(FoodTableOf(*dlg).CategoryCount() == kCatalogueMaxCategories, "bench_search",
                  "the window holds " + std::to_string(FoodTableOf(*dlg).CategoryCount()) + " categories of " +
                      std::to_string(kCatalogueMaxCategories));
    for (int c = 0; c < kCatalogueMaxCategories; ++c)
        ExpectFixture(FoodTableOf(*dlg).FoodCount(c) == kCatalogueMaxFoods, "bench_search",
                      "category " + std::to_string(c) + " holds " + std::to_string(FoodTableOf(*dlg).FoodCount(c)) +
                          " foods of " + std::to_string(kCatalogueMaxFoods));
    ExpectFixture(static_cast<CListBox*>(dlg->GetDlgItem(IDC_CATEGORY_LIST))->GetCount() == kCatalogueMaxCategories,
                  "bench_search",
                  "the category list shows " +
                      std::to_string(static_cast<CListBox*>(dlg->GetDlgItem(IDC_CATEGORY_LIST))->GetCount()) +
                      " items");

    const int status = RunBenchmarksLoudly("bench_search");

    dlg->DestroyWindow();
    app.m_pMainWnd = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
