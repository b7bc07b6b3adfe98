// The end-to-end scripts click by the main window's rectangles in dialog units, kept in ui.sh
// (and a script's own additions to its table); each must be the program's own template, or the
// clicks land beside the control once the template moves it.
// Usage: test_e2e_ui_template FOLDER (the folder of ui.sh and the scripts)
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::filesystem::path g_folder;

#define CONTROL(name, id)                                                                                              \
    {                                                                                                                  \
        name, id, #id                                                                                                  \
    }

// Each name of ui.sh's table, and the control of the main window it stands for.
struct Control {
    const char* name;
    int id;
    const char* idName;
};
constexpr Control kControls[] = {
    CONTROL("category", IDC_CATEGORY_LIST), CONTROL("food", IDC_FOOD_LIST),     CONTROL("add", IDC_ADD),
    CONTROL("remove", IDC_REMOVE),          CONTROL("days", IDC_DAY_LIST),      CONTROL("save", IDC_SAVE),
    CONTROL("height", IDC_HEIGHT),          CONTROL("weight", IDC_WEIGHT),      CONTROL("forward", IDC_DAY_FORWARD),
    CONTROL("back", IDC_DAY_BACK),          CONTROL("search", IDC_SEARCH_TEXT), CONTROL("total", IDC_TOTAL),
};

#undef CONTROL

const DialogTemplate& MainTemplate()
{
    for (const DialogTemplate& dialog : MinvaroResources().dialogs) {
        if (dialog.id == IDD_MINVARO_DIALOG)
            return dialog;
    }
    throw std::runtime_error("the resources hold no main window");
}

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What bash prints for SCRIPT run with FILE as $1: the table as the scripts see it, not as a
// pattern would guess it. Fails the test when bash does.
std::string Bash(const std::string& script, const std::filesystem::path& file)
{
    const std::string command = "bash -c " + Quoted(script) + " bash " + Quoted(file.string()) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run bash";
        return {};
    }
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "bash on " << file << ":\n" << out;
    return out;
}

constexpr const char* kPrintTable =
    R"sh(for k in "${!control[@]}"; do printf 'control %s %s\n' "$k" "${control[$k]}"; done)sh";

struct Rectangle {
    std::string name;
    std::string numbers; // as the script has them, for the message
    int x = 0, y = 0, cx = 0, cy = 0;
};

// The "control NAME X Y W H" lines of OUT; a value that is not four numbers fails the test.
std::vector<Rectangle> Rectangles(const std::string& out, const std::string& script)
{
    std::vector<Rectangle> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        Rectangle r;
        if (!(words >> kind) || kind != "control" || !(words >> r.name))
            continue;
        std::getline(words, r.numbers);
        r.numbers.erase(0, r.numbers.find_first_not_of(' '));
        std::istringstream numbers(r.numbers);
        std::string rest;
        if (!(numbers >> r.x >> r.y >> r.cx >> r.cy) || numbers >> rest) {
            ADD_FAILURE() << script << ": control[" << r.name << "] is \"" << r.numbers
                          << "\", not four numbers x y width height";
            continue;
        }
        found.push_back(r);
    }
    return found;
}

// Each rectangle against the template's item of the control its name stands for.
void ExpectTheTemplates(const std::vector<Rectangle>& rectangles, const std::string& script)
{
    const DialogTemplate& dialog = MainTemplate();
    for (const Rectangle& r : rectangles) {
        const auto control = std::find_if(std::begin(kControls), std::end(kControls),
                                          [&](const Control& c) { return r.name == c.name; });
        if (control == std::end(kControls)) {
            ADD_FAILURE() << script << " names control[" << r.name
                          << "], which has no id in kControls (tests/e2e/UiTemplateTest.cpp): add it there";
            continue;
        }
        const auto item = std::find_if(dialog.items.begin(), dialog.items.end(),
                                       [&](const DialogItem& i) { return i.id == control->id; });
        if (item == dialog.items.end()) {
            ADD_FAILURE() << script << "'s control[" << r.name << "] is " << control->idName
                          << ", which the main window's template no longer has";
            continue;
        }
        if (r.x != item->x || r.y != item->y || r.cx != item->cx || r.cy != item->cy)
            ADD_FAILURE() << script << "'s control[" << r.name << "] (" << control->idName << ") is \"" << r.numbers
                          << "\"; the program's template has \"" << item->x << ' ' << item->y << ' ' << item->cx << ' '
                          << item->cy << "\" (x y width height in dialog units, res/Resources.cpp)";
    }
}

TEST(UiTemplate, DialogSizeIsTheTemplates)
{
    const std::string out =
        Bash(R"sh(set -eu; source "$1"; printf '%s %s\n' "$dialog_w" "$dialog_h")sh", g_folder / "ui.sh");
    std::istringstream words(out);
    int w = 0, h = 0;
    ASSERT_TRUE(words >> w >> h) << "ui.sh sets no dialog_w and dialog_h: " << out;
    const DialogTemplate& dialog = MainTemplate();
    if (w != dialog.cx || h != dialog.cy)
        ADD_FAILURE() << "ui.sh has dialog_w=" << w << " dialog_h=" << h << "; the program's main window is "
                      << dialog.cx << " x " << dialog.cy << " dialog units (res/Resources.cpp)";
}

TEST(UiTemplate, EveryRectangleOfUiShIsTheTemplates)
{
    const std::string out = Bash(std::string(R"sh(set -eu; source "$1"; )sh") + kPrintTable, g_folder / "ui.sh");
    const std::vector<Rectangle> rectangles = Rectangles(out, "ui.sh");
    ASSERT_FALSE(rectangles.empty()) << "ui.sh's table control=( ... ) came out empty: " << out;
    ExpectTheTemplates(rectangles, "ui.sh");
}

// A script may add to the table (beyond.sh: the total), by lines control[NAME]="X Y W H".
TEST(UiTemplate, EveryRectangleAScriptAddsIsTheTemplates)
{
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(g_folder)) {
        if (entry.path().extension() == ".sh" && entry.path().filename() != "ui.sh")
            scripts.push_back(entry.path());
    }
    ASSERT_FALSE(scripts.empty()) << "no scripts in " << g_folder;
    for (const auto& script : scripts) {
        const std::string out =
            Bash(std::string(R"sh(set -eu; declare -A control=(); )sh"
                             R"sh(eval "$(grep -E '^[[:space:]]*control\[[^]]*\]=' "$1" || true)"; )sh") +
                     kPrintTable,
                 script);
        ExpectTheTemplates(Rectangles(out, script.filename().string()), script.filename().string());
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER (the folder of ui.sh and the end-to-end scripts)\n", argv[0]);
        return 2;
    }
    g_folder = argv[1];
    return RUN_ALL_TESTS();
}
