// Loading the food database into the main dialog: limits of the tables, bad files and files
// that cannot be read.
#include "catalogue/CatalogueFile.h"
#include "planner/Messages.h"
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QListWidget>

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

using LoadCatalogueTest = DietDlgTest;

TEST_F(LoadCatalogueTest, CategoriesPastTheTablesAreSkippedWithTheirFoods)
{
    WriteFile("minvaroDB.txt", Categories(101, 2) + "\"Straggler\" 7\n");
    CDialog& d = Start();
    EXPECT_EQ(FoodTableOf(d).CategoryCount(), 100);
    EXPECT_EQ(CategoryList(d).GetCount(), 100);
    // The last table keeps only its own foods: nothing of category 101 slips into it.
    ASSERT_EQ(FoodTableOf(d).FoodCount(99), 2);
    EXPECT_EQ(FoodTableOf(d).Food(99, 1), "Food 99-1");
    EXPECT_DOUBLE_EQ(FoodTableOf(d).Points(99 * 1000 + 1), 99.1);
}

TEST_F(LoadCatalogueTest, FoodsPastTheirCategoryRangeAreSkippedAndStayPaired)
{
    std::ostringstream f;
    f << "[Veel]\n";
    for (int i = 0; i < 1002; ++i)
        f << "\"Item " << i << "\" " << (i + 1) << "\n";
    f << "[Daarna]\n\"Volgende\" 3.25\n";
    WriteFile("minvaroDB.txt", f.str());
    CDialog& d = Start();
    ASSERT_EQ(FoodTableOf(d).FoodCount(0), 1000);
    EXPECT_EQ(FoodTableOf(d).Food(0, 999), "Item 999");
    EXPECT_DOUBLE_EQ(FoodTableOf(d).Points(999), 1000.0);
    ASSERT_EQ(FoodTableOf(d).FoodCount(1), 1);
    EXPECT_DOUBLE_EQ(FoodTableOf(d).Points(1000), 3.25); // not overwritten by the excess of the first category
}

TEST_F(LoadCatalogueTest, MissingDatabaseStartsEmptyAndSilently)
{
    CDialog& d = Start();
    EXPECT_FALSE(LoadCatalogue(d));
    EXPECT_EQ(CategoryList(d).GetCount(), 0);
    EXPECT_EQ(FoodList(d).GetCount(), 0);
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(LoadCatalogueTest, LinkToNothingStartsEmptyAndSilently)
{
    std::filesystem::create_symlink(dir / "elders.txt", dir / "minvaroDB.txt");
    CDialog& d = Start();
    EXPECT_EQ(CategoryList(d).GetCount(), 0);
    EXPECT_TRUE(seams.boxes.empty());
}

// A database that is there but cannot be read: the lists stay empty and one message names the
// file and why, at once (a pipe nobody writes to must not block the start, nor a device feed it
// without end).
struct Unreadable {
    const char* name;
    std::function<void(const std::filesystem::path& database)> make;
    const char* why;
};

class UnreadableDatabase : public DietDlgTest, public testing::WithParamInterface<Unreadable> {
protected:
    void TearDown() override
    {
        CatalogueReadFaultSeam() = nullptr;
        DietDlgTest::TearDown();
    }
};

TEST_P(UnreadableDatabase, StartsEmptyAndSaysWhyOnce)
{
    const std::filesystem::path database = dir / "minvaroDB.txt";
    GetParam().make(database);
    CDialog& d = Start();
    EXPECT_EQ(CategoryList(d).GetCount(), 0);
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Het bestand met voedingsmiddelen kan niet worden gelezen:\n\n" + database.string() +
                                 "\n\n" + GetParam().why);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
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
// without any line end, load what they hold.
TEST_F(LoadCatalogueTest, NulFilledAndLineEndFreeDatabasesLoadWhatTheyHold)
{
    const std::string blanks((8 << 20) / 1023 * 1023, ' ');
    for (const auto& [bytes, categories] :
         std::vector<std::pair<std::string, int>>{{std::string(8 << 20, '\0'), 0}, {blanks + "[Verstopt]", 1}}) {
        WriteFile("minvaroDB.txt", bytes);
        CDialog& d = Start();
        EXPECT_EQ(CategoryList(d).GetCount(), categories);
    }
}

TEST_F(LoadCatalogueTest, BinaryDatabaseNeverBreaksTheStart)
{
    std::mt19937 random(7);
    std::string bytes(4 << 20, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    WriteFile("minvaroDB.txt", bytes);
    CDialog& d = Start();
    EXPECT_LE(FoodTableOf(d).CategoryCount(), 100);
    for (int c = 0; c < FoodTableOf(d).CategoryCount(); ++c)
        EXPECT_LE(FoodTableOf(d).FoodCount(c), 1000);
}

// The descriptions stay in the block the file was read into, rewritten in place where quotes
// come out; each must still read back whole, with its own points, next to its neighbours.
TEST_F(LoadCatalogueTest, DescriptionsReadBackAsTheLineRulesGiveThem)
{
    const std::string longLine = std::string(1023, 'x') + "\"Na een lange regel\" 4\n";
    WriteFile("minvaroDB.txt", "[Fruit]\r\n"
                               "\"Appel\" 0.5\r\n"
                               "\"Tosti \"ham\" kaas\" 3\r\n"
                               "   \"Ingesprongen\" 1.25\n"
                               "\t\"Met tab\" 2\n"
                               "\"Ei\" 1\n" +
                                   longLine +
                                   "\"Kaas\" \"1.5\"\n"
                                   "[Brood]\n"
                                   "\"Cr\xE8me \"br\xFBl\xE9\x65\"\" 7.75\n");
    CDialog& d = Start();
    const std::vector<std::pair<std::string, double>> fruit = {
        {"Appel", 0.5},   {"Tosti ham kaas", 3},     {"Ingesprongen", 1.25},
        {"\tMet tab", 2}, {"Na een lange regel", 4}, {"Kaas 1.5", 0}};
    ASSERT_EQ(FoodTableOf(d).FoodCount(0), static_cast<int>(fruit.size()));
    for (int i = 0; i < FoodTableOf(d).FoodCount(0); ++i) {
        EXPECT_EQ(FoodTableOf(d).Food(0, i).View(), fruit[i].first);
        EXPECT_EQ(std::strlen(FoodTableOf(d).Food(0, i)), fruit[i].first.size()); // ends where it should
        EXPECT_DOUBLE_EQ(FoodTableOf(d).Points(i), fruit[i].second);
    }
    ASSERT_EQ(FoodTableOf(d).FoodCount(1), 1);
    EXPECT_EQ(FoodTableOf(d).Food(1, 0), "Cr\xE8me br\xFBl\xE9\x65");
    EXPECT_DOUBLE_EQ(FoodTableOf(d).Points(1000), 7.75);

    // The food list holds the same bytes.
    CategoryList(d).SetCurSel(0);
    Command(IDC_CATEGORY_LIST, LBN_SELCHANGE);
    CString back;
    FoodList(d).GetText(1, back);
    EXPECT_EQ(back, "Tosti ham kaas");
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

TEST_F(LoadCatalogueTest, BothEncodingsShowTheSameLettersAndKeepTheirBytes)
{
    WriteFile("minvaroDB.txt", "[Cr\xC3\xA8me]\n[Cr\xE8me]\n");
    CDialog& d = Start();
    auto* list = static_cast<QListWidget*>(WidgetOf(&CategoryList(d)));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Cr\xC3\xA8me"));
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("Cr\xC3\xA8me"));
    CString back;
    CategoryList(d).GetText(1, back);
    EXPECT_EQ(back, "Cr\xE8me");
}

} // namespace
