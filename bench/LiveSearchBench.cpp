// Finding a food as the user types, on the largest food database the tables hold (100 categories
// of 1000 foods, from bench/make-fixtures.sh in $MINVARO_FIXTURES). Target: at most 5 ms a key,
// from the key's event to the window painted with the new matches, also for one letter that
// matches nearly every food.
//
// LiveSearch/Key/<text>: the field holds the text but its last letter; the last letter is typed
// (a key event to the field, through the layer's message path) and the window repainted.
// LiveSearch/Match/<text>: the ranking alone (catalogue/FoodMatch.h), without a window.
// LiveSearch/Category: a category of 1000 foods chosen, with their points, to the list painted.
#include "app/DietApp.h"
#include "catalogue/FoodMatch.h"
#include "catalogue/FoodTable.h"
#include "res/Resource.h"
#include "toolkit/Controls.h"
#include "toolkit/core/Seams.h"
#include "toolkit/qt/Glue.h"

#include "Loud.h"
#include "MainWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One letter in nearly every description, and in few of them first ("e"); one that starts a
// seventh of them ("a"); a word once in each category; the last food only; two words.
const char* const kTexts[] = {"a", "e", "kwark", "br\xC3\xBBl\xC3\xA9\x65", "zuurkool worst"};

fs::path Fixture(const char* name)
{
    const char* fixtures = std::getenv("MINVARO_FIXTURES");
    if (!fixtures)
        FixtureFailed("bench_live_search", "MINVARO_FIXTURES must name the folder of bench/make-fixtures.sh");
    return fs::path(fixtures) / "large" / name;
}

CDialog* g_dlg = nullptr;
QWidget* g_field = nullptr;

// The text as the user types it: a key press and its release, the letter's text in the press.
void TypeLast(const QString& text)
{
    const QString letter = text.right(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(g_field, &press);
    QApplication::sendEvent(g_field, &release);
}

void Key(benchmark::State& state, const char* text)
{
    const QString typed = QString::fromUtf8(text);
    const std::string before = typed.chopped(1).toStdString();
    CWnd* field = g_dlg->GetDlgItem(IDC_SEARCH_TEXT);
    for (auto _ : state) {
        state.PauseTiming();
        field->SetWindowText(before.c_str());
        QApplication::processEvents();
        state.ResumeTiming();
        TypeLast(typed);
        // The refilled lists painted, as the user sees them.
        QApplication::processEvents();
    }
    CString now;
    field->GetWindowText(now);
    auto* foods = static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_FOOD_LIST));
    if (now.Str() != typed.toStdString() || foods->GetCurSel() != 0)
        state.SkipWithError("the key did not list the matches");
    state.counters["listed"] = foods->GetCount();
}

void Match(benchmark::State& state, const char* text)
{
    auto& table = const_cast<CFoodTable&>(FoodTableOf(*g_dlg));
    int count = 0;
    for (auto _ : state) {
        const CFoodMatch match = CFoodMatch::Find(table, text, {});
        count = match.count;
        benchmark::DoNotOptimize(match.foods.data());
    }
    state.counters["matches"] = count;
}

// Choosing a category of 1000 foods, each shown with its points beside it and described for a
// screen reader, to the list painted.
void Category(benchmark::State& state)
{
    CWnd* field = g_dlg->GetDlgItem(IDC_SEARCH_TEXT);
    field->SetWindowText("");
    auto* categories = static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_CATEGORY_LIST));
    int item = 0;
    for (auto _ : state) {
        categories->SetCurSel(item++ % categories->GetCount());
        g_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CATEGORY_LIST, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(categories->m_hWnd));
        QApplication::processEvents();
    }
    state.counters["listed"] = static_cast<CListBox*>(g_dlg->GetDlgItem(IDC_FOOD_LIST))->GetCount();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    AfxInitForTests(argc, argv, MinvaroResources());

    std::string pattern = (fs::temp_directory_path() / "live-search-bench-XXXXXX").string();
    ExpectFixture(mkdtemp(pattern.data()) != nullptr, "bench_live_search", "no scratch folder in " + pattern);
    const fs::path dir = pattern;
    fs::copy_file(Fixture("minvaroDB.txt"), dir / "minvaroDB.txt");
    fs::copy_file(Fixture("minvaro.log"), dir / "minvaro.log");
    AfxSeams& seams = AfxGetSeams();
    seams.moduleFileName = [&] { return CString((dir / "minvaro").string()); };
    seams.messageBox = [](const CString&, const CString&, UINT) { return IDOK; };

    CDietApp app;
    auto dlg = MakeMainWindow();
    app.m_pMainWnd = dlg.get();
    SetMainWindowFiles(*dlg, CString((dir / "minvaroDB.txt").string()), CString((dir / "minvaro.log").string()),
                       CString((dir / "minvaro-gewicht.csv").string()));
    ExpectFixture(dlg->Create() != FALSE, "bench_live_search", "the main window was not made");
    g_dlg = dlg.get();
    ExpectFixture(FoodTableOf(*dlg).CategoryCount() == kCatalogueMaxCategories &&
                      FoodTableOf(*dlg).FoodCount(kCatalogueMaxCategories - 1) == kCatalogueMaxFoods,
                  "bench_live_search", "the window does not hold 100 categories of 1000 foods");
    QWidget* window = dlg->m_hWnd->widget;
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Into the field, as the user goes there before typing: the food table is folded then.
    g_dlg->GetDlgItem(IDC_SEARCH_TEXT)->SetFocus();
    QApplication::processEvents();
    g_field = QApplication::focusWidget();
    ExpectFixture(g_field && g_field == g_dlg->GetDlgItem(IDC_SEARCH_TEXT)->m_hWnd->widget, "bench_live_search",
                  "the search field has no focus");

    for (const char* text : kTexts) {
        benchmark::RegisterBenchmark((std::string("LiveSearch/Key/") + text).c_str(), Key, text)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("LiveSearch/Match/") + text).c_str(), Match, text)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("LiveSearch/Category", Category)->Unit(benchmark::kMillisecond);
    const int status = RunBenchmarksLoudly("bench_live_search");

    dlg->DestroyWindow();
    app.m_pMainWnd = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
