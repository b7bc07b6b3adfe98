// The food table: the food database loaded into its tables (their limits, bad files, files that
// cannot be read), lookups by description and the search through it, without any window.
#include "catalogue/FoodTable.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/FoodSearch.h"
#include "daylog/AtomicFile.h"
#include "planner/Messages.h"
#include "support/Support.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string Categories(int count, int foodsEach)
{
    std::ostringstream f;
    for (int c = 0; c < count; ++c) {
        f << "[Cat " << c << "]\n";
        for (int i = 0; i < foodsEach; ++i)
            f << "\"Food " << c << "-" << i << "\" " << c << "." << (i % 100) << "\n";
    }
    return f.str();
}

// A food table loaded from bytes, as from a file.
struct Loaded {
    explicit Loaded(const std::string& bytes) { table.LoadBytes(bytes); }
    CFoodTable table;
};

TEST(FoodTable, CategoriesPastTheTablesAreSkippedWithTheirFoods)
{
    Loaded db(Categories(101, 2) + "\"Straggler\" 7\n");
    const CFoodTable& t = db.table;
    EXPECT_EQ(t.CategoryCount(), 100);
    // The last table keeps only its own foods: nothing of category 101 slips into it.
    ASSERT_EQ(t.FoodCount(99), 2);
    EXPECT_EQ(t.Food(99, 1), "Food 99-1");
    EXPECT_DOUBLE_EQ(t.Points(99 * 1000 + 1), 99.1);
    EXPECT_DOUBLE_EQ(t.Points(99, 1), 99.1);
}

TEST(FoodTable, FoodsPastTheirCategoryRangeAreSkippedAndStayPaired)
{
    std::ostringstream f;
    f << "[Veel]\n";
    for (int i = 0; i < 1002; ++i)
        f << "\"Item " << i << "\" " << (i + 1) << "\n";
    f << "[Daarna]\n\"Volgende\" 3.25\n";
    Loaded db(f.str());
    const CFoodTable& t = db.table;
    ASSERT_EQ(t.FoodCount(0), 1000);
    EXPECT_EQ(t.Food(0, 999), "Item 999");
    EXPECT_DOUBLE_EQ(t.Points(999), 1000.0);
    ASSERT_EQ(t.FoodCount(1), 1);
    EXPECT_DOUBLE_EQ(t.Points(1000), 3.25); // not overwritten by the excess of the first category
}

TEST(FoodTable, AMissingFileIsNoProblemAndLoadsNothing)
{
    TempDir dir;
    std::filesystem::create_symlink(dir / "elders.txt", dir / "link.txt");
    for (const char* name : {"minvaroDB.txt", "link.txt"}) {
        CFoodTable table;
        const CFoodTableLoad load = table.Load((dir / name).string(), &FileDigest);
        EXPECT_EQ(load.status, CFoodTableLoad::Status::Missing) << name;
        EXPECT_EQ(table.CategoryCount(), 0);
        EXPECT_EQ(table.LoadedDigest(), 0u);
    }
}

// A database that is there but cannot be read loads nothing and says why, at once (a pipe
// nobody writes to must not block the start, nor a device feed it without end), as the window
// words it.
struct Unreadable {
    const char* name;
    std::function<void(const std::filesystem::path& database)> make;
    const char* why;
    // A case reads by its name in the report, not as the bytes of the struct.
    friend void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }
};

class UnreadableDatabase : public testing::TestWithParam<Unreadable> {
protected:
    void TearDown() override { CatalogueReadFaultSeam() = nullptr; }
    TempDir dir;
};

TEST_P(UnreadableDatabase, LoadsNothingAndSaysWhy)
{
    const std::filesystem::path database = dir / "minvaroDB.txt";
    GetParam().make(database);
    CFoodTable table;
    const CFoodTableLoad load = table.Load(database.string());
    // A read error partway keeps what was read before it, as a line-by-line read would.
    const bool partly = load.status == CFoodTableLoad::Status::Loaded;
    EXPECT_TRUE(partly ? load.readError != 0 : load.status == CFoodTableLoad::Status::Unreadable);
    EXPECT_EQ(table.CategoryCount(), 0);
    const std::string why = partly ? CatalogueUnreadableText(database.string(), load.readError, 0)
                                   : CatalogueUnreadableText(database.string(), load.error, load.type);
    EXPECT_EQ(why, "Het bestand met voedingsmiddelen kan niet worden gelezen:\n\n" + database.string() + "\n\n" +
                       GetParam().why);
}

void LinkTo(const std::filesystem::path& target, const std::filesystem::path& database)
{
    std::filesystem::create_symlink(target, database);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableDatabase,
    testing::Values(Unreadable{"Directory", [](const auto& db) { std::filesystem::create_directory(db); },
                               "Op die plaats staat een map, geen bestand."},
                    Unreadable{"NamedPipe", [](const auto& db) { ASSERT_EQ(::mkfifo(db.c_str(), 0600), 0); },
                               "Op die plaats staat een pipe (FIFO), geen gewoon bestand."},
                    Unreadable{"LinkToAPipe",
                               [](const auto& db) {
                                   ASSERT_EQ(::mkfifo((db.parent_path() / "fifo").c_str(), 0600), 0);
                                   LinkTo(db.parent_path() / "fifo", db);
                               },
                               "Op die plaats staat een pipe (FIFO), geen gewoon bestand."},
                    Unreadable{"LinkToDevZero", [](const auto& db) { LinkTo("/dev/zero", db); },
                               "Op die plaats staat een apparaat, geen gewoon bestand."},
                    Unreadable{"LinkToDevUrandom", [](const auto& db) { LinkTo("/dev/urandom", db); },
                               "Op die plaats staat een apparaat, geen gewoon bestand."},
                    Unreadable{"LinkLoop", [](const auto& db) { LinkTo(db, db); },
                               "Het is een symbolische koppeling die in een kring naar zichzelf verwijst."},
                    Unreadable{"ReadError",
                               [](const auto& db) {
                                   std::ofstream(db) << "[Fruit]\n\"Appel\" 0.5\n";
                                   CatalogueReadFaultSeam() = [] { return EIO; };
                               },
                               "Er trad een fout op bij het lezen van de schijf."}),
    [](const testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.name); });

// Root reads any file, so the file's own protection is tried by a normal user, in a child.
TEST(CatalogueFile, NoPermissionToReadIsUnreadable)
{
    TempDir dir;
    const std::string database = (dir / "minvaroDB.txt").string();
    dir.Write("minvaroDB.txt", "[Fruit]\n");
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    std::filesystem::permissions(database, std::filesystem::perms::owner_write, std::filesystem::perm_options::replace);
    const passwd* user = ::getpwnam("minvaro-test");
    if (!user)
        user = ::getpwnam("nobody");
    if (::geteuid() == 0 && !user)
        GTEST_SKIP() << "no normal user to read the file as";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0))
            ::_exit(2);
        // A folder the user cannot enter (a TMPDIR under /root, mode 0700) refuses the open too,
        // for want of permission to reach the file rather than to read it.
        struct stat reached;
        if (::stat(database.c_str(), &reached) != 0)
            ::_exit(3);
        const CCatalogueOpen file = CatalogueOpenFile(database);
        ::_exit(file.status == CCatalogueOpen::Status::Unreadable && file.error == EACCES ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot become a normal user here";
    ASSERT_NE(WEXITSTATUS(status), 3) << "the normal user cannot reach " << database;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the open was not refused for want of permission";
    EXPECT_EQ(CatalogueUnreadableText(database, EACCES, 0),
              "Het bestand met voedingsmiddelen kan niet worden gelezen:\n\n" + database +
                  "\n\nJe hebt geen toestemming om het te lezen.");
}

// Files the line rules read piece by piece to their end, as a crash may leave them (NULs) or
// without any line end, load what they hold; binary garbage never passes the tables' limits.
TEST(FoodTable, NulFilledLineEndFreeAndBinaryDatabasesLoadWhatTheyHold)
{
    const std::string blanks((8 << 20) / 1023 * 1023, ' ');
    for (const auto& [bytes, categories] :
         std::vector<std::pair<std::string, int>>{{std::string(8 << 20, '\0'), 0}, {blanks + "[Verstopt]", 1}}) {
        Loaded db(bytes);
        EXPECT_EQ(db.table.CategoryCount(), categories);
    }
    std::mt19937 random(7);
    std::string bytes(4 << 20, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    Loaded db(bytes);
    EXPECT_LE(db.table.CategoryCount(), 100);
    for (int c = 0; c < db.table.CategoryCount(); ++c)
        EXPECT_LE(db.table.FoodCount(c), 1000);
}

// The descriptions stay in the block the file was read into, rewritten in place where quotes
// come out; each must still read back whole, with its own points, next to its neighbours.
TEST(FoodTable, DescriptionsReadBackAsTheLineRulesGiveThem)
{
    const std::string longLine = std::string(1023, 'x') + "\"Na een lange regel\" 4\n";
    TempDir dir;
    dir.Write("minvaroDB.txt", "[Fruit]\r\n"
                               "\"Appel\" 0.5\r\n"
                               "\"Tosti \"ham\" kaas\" 3\r\n"
                               "   \"Ingesprongen\" 1.25\n"
                               "\t\"Met tab\" 2\n"
                               "\"Ei\" 1\n" +
                                   longLine +
                                   "\"Kaas\" \"1.5\"\n"
                                   "[Brood]\n"
                                   "\"Cr\xE8me \"br\xFBl\xE9\x65\"\" 7.75\n");
    CFoodTable t;
    ASSERT_EQ(t.Load((dir / "minvaroDB.txt").string(), &FileDigest).status, CFoodTableLoad::Status::Loaded);
    EXPECT_EQ(t.LoadedDigest(), FileDigest(dir.Read("minvaroDB.txt"))) << "of the bytes as read, before the parse";
    const std::vector<std::pair<std::string, double>> fruit = {
        {"Appel", 0.5},   {"Tosti ham kaas", 3},     {"Ingesprongen", 1.25},
        {"\tMet tab", 2}, {"Na een lange regel", 4}, {"Kaas 1.5", 0}};
    ASSERT_EQ(t.FoodCount(0), static_cast<int>(fruit.size()));
    for (int i = 0; i < t.FoodCount(0); ++i) {
        EXPECT_EQ(t.Food(0, i).View(), fruit[i].first);
        EXPECT_EQ(std::strlen(t.Food(0, i)), fruit[i].first.size()); // ends where it should
        EXPECT_DOUBLE_EQ(t.Points(i), fruit[i].second);
    }
    ASSERT_EQ(t.FoodCount(1), 1);
    EXPECT_EQ(t.Food(1, 0), "Cr\xE8me br\xFBl\xE9\x65");
    EXPECT_DOUBLE_EQ(t.Points(1000), 7.75);
}

// Points texts are read without strtod where the digits allow it: the value must be the very
// double strtod gives, to the last bit, or totals and the log would drift from what is shown.
TEST(PointsText, ReadsExactlyAsStrtod)
{
    std::mt19937_64 random(14);
    for (int n = 0; n < 200000; ++n) {
        const int digits = 1 + static_cast<int>(random() % 17);
        std::string text = random() % 5 == 0 ? "-" : "";
        for (int k = 0; k < digits; ++k)
            text += static_cast<char>('0' + random() % 10);
        const int decimals = static_cast<int>(random() % (digits + 1));
        if (decimals > 0)
            text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
        ASSERT_EQ(AfxAtof(text), std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(FoodTable, AClearedTableLoadsAgainFromScratch)
{
    Loaded db("[Fruit]\n\"Appel\" 0.5\n");
    CFoodTable& t = db.table;
    ASSERT_EQ(t.FoldedFoods(0).GetSize(), 1);
    t.Clear();
    EXPECT_EQ(t.CategoryCount(), 0);
    EXPECT_EQ(t.FoodCount(0), 0);
    t.LoadBytes("[Brood]\n\"Volkoren\" 1\n\"Wit\" 1.5\n");
    ASSERT_EQ(t.CategoryCount(), 1);
    EXPECT_EQ(t.Category(0), "Brood");
    EXPECT_DOUBLE_EQ(t.Points(0, 1), 1.5);
    EXPECT_EQ(t.FoldedFoods(0)[1], "WIT") << "folded anew, not the old table's";
}

// Lookup by description: the first food with exactly those bytes, in the file's order, in any
// category; a description no food has is left out.
TEST(FoodTable, EachDescriptionIsFoundAtItsFirstFood)
{
    Loaded db("[Fruit]\n\"Appel\" 0.5\n\"Peer\" 1\n[Vaak]\n\"Peer\" 2\n\"Kaas\" 3\n\"appel\" 4\n");
    const auto where = db.table.FirstOfEach({"Peer", "Kaas", "Appel", "Ui", "appel", ""});
    EXPECT_EQ(where,
              (std::unordered_map<std::string_view, int>{{"Peer", 1}, {"Kaas", 1001}, {"Appel", 0}, {"appel", 1002}}));
}

// The search: across categories, match after match, accents and case left out; the same text
// goes on, another starts over, and there is no wrap-around until Reset.
TEST(FoodSearch, FindsMatchAfterMatchAcrossCategories)
{
    Loaded db("[Fruit]\n\"Appel\" 0.5\n\"Appelmoes\" 1\n[Toetjes]\n\"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65\" 7\n"
              "\"Taart met appel\" 4\n\"M\xFCsli\" 2\n");
    CFoodSearch::s_lastSearch.Empty();
    CFoodSearch::Reset();
    using Match = std::pair<int, int>;
    const auto next = [&](const char* text) {
        const CFoodSearch::CMatch m = CFoodSearch::Next(db.table, text);
        return Match{m.category, m.food};
    };
    EXPECT_EQ(next("appel"), Match(0, 0));
    EXPECT_EQ(next("APPEL"), Match(0, 1)) << "the same text in another case goes on";
    EXPECT_EQ(next("Appel"), Match(1, 1));
    EXPECT_EQ(next("appel"), Match(-1, -1));
    EXPECT_EQ(next("appel"), Match(-1, -1)) << "no wrap-around";
    CFoodSearch::Reset();
    EXPECT_EQ(next("appel"), Match(0, 0));
    EXPECT_EQ(next("creme"), Match(1, 0)) << "another text starts over; accents left out";
    EXPECT_EQ(next("muesli"), Match(1, 2)) << "an umlaut also as German writes it without the dots";
    EXPECT_EQ(next("musli"), Match(1, 2));
}

} // namespace
