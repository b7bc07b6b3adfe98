// The table of actions: every key it gives is the one the help page and the README name, for the
// same place; and an item of a list's menu does what its key does.
#include "planner/Actions.h"
#include "PlannerFixture.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

struct DocRow {
    std::vector<std::string> keys;
    std::string where;
};

std::string ReadSource(const std::string& name)
{
    std::ifstream in(std::string(MINVARO_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The keys of a table's key cell: "Ctrl+Y, Ctrl+Shift+Z", "+ / -", "Ctrl+Z / Ctrl+Y (Ctrl+Shift+Z)".
std::vector<std::string> KeysOf(std::string cell)
{
    cell = std::regex_replace(cell, std::regex(R"( / |, | \(|\))"), "|");
    std::vector<std::string> keys;
    std::istringstream parts(cell);
    for (std::string key; std::getline(parts, key, '|');)
        if (!key.empty())
            keys.push_back(key);
    return keys;
}

// The help page's table of keys: "<tr><td>key</td><td>where</td><td>what</td></tr>".
std::vector<DocRow> HelpRows()
{
    std::vector<DocRow> rows;
    const std::string page = ReadSource("data/Minvaro.html");
    const std::regex row(R"(<tr><td>(.*?)</td><td>(.*?)</td><td>.*?</td></tr>)");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it)
        rows.push_back({KeysOf(std::regex_replace((*it)[1].str(), std::regex("<[^>]*>"), "")), (*it)[2].str()});
    return rows;
}

// The README's: "| key | where | does |".
std::vector<DocRow> ReadmeRows()
{
    std::vector<DocRow> rows;
    const std::string readme = ReadSource("README.md");
    const std::regex row(R"(\n *\| ([^|\n]+) \| ([^|\n]+) \| [^|\n]+ \|)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row); it != std::sregex_iterator(); ++it)
        rows.push_back({KeysOf((*it)[1].str()), (*it)[2].str()});
    return rows;
}

bool Names(const std::vector<DocRow>& rows, const std::string& key, const std::string& where)
{
    return std::any_of(rows.begin(), rows.end(), [&](const DocRow& row) {
        return std::find(row.keys.begin(), row.keys.end(), key) != row.keys.end() &&
               row.where.find(where) != std::string::npos;
    });
}

TEST(Actions, EveryKeyIsTheOneTheHelpPageAndTheReadmeName)
{
    const std::vector<DocRow> help = HelpRows();
    const std::vector<DocRow> readme = ReadmeRows();
    ASSERT_GT(help.size(), 10u);
    ASSERT_GT(readme.size(), 10u);
    const auto place = [](ActionKeys where, bool dutch) -> std::string {
        switch (where) {
        case ActionKeys::Anywhere:
            return dutch ? "overal" : "anywhere";
        case ActionKeys::OutsideText:
            return dutch ? "buiten tekstvelden" : "outside text fields";
        case ActionKeys::FoodList:
            return dutch ? "lijst met voedingsmiddelen" : "food list";
        case ActionKeys::DayList:
            return dutch ? "daglijst" : "day list";
        case ActionKeys::DayOrFoodList:
            return dutch ? "daglijst en lijst met voedingsmiddelen" : "day list and food list";
        }
        return "";
    };
    for (const CAction& action : DietActions()) {
        if (!*action.keyText)
            continue;
        SCOPED_TRACE(ActionMenuText(action));
        EXPECT_TRUE(Names(help, action.keyText, place(action.where, true))) << "the help page";
        EXPECT_TRUE(Names(readme, action.keyText, place(action.where, false))) << "the README";
    }
    // Ctrl+Shift+Z, the redo's second key, is named too.
    EXPECT_TRUE(Names(help, "Ctrl+Shift+Z", "buiten tekstvelden"));
    EXPECT_TRUE(Names(readme, "Ctrl+Shift+Z", "outside text fields"));
}

TEST(Actions, EachIdIsOneAction)
{
    std::vector<UINT> ids;
    for (const CAction& action : DietActions())
        ids.push_back(action.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// "Toevoegen" in the food list's menu adds the food as Enter there does.
TEST_F(PlannerTest, TheFoodListsMenuAddsTheChosenFood)
{
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n\"Peer\" 1\n");
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    ClickRow(FoodList(d), 1);
    seams.menuChoices = {IDM_ADD};
    Focus(FoodList(d));
    Key(Qt::Key_Menu);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Peer", "1.00"}}));
    Key(Qt::Key_Return);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Peer", "1.00"}, {"Peer", "1.00"}}));
}

} // namespace
