// Where the data lives: beside the program, in the user's data folder, or in a folder named on
// the command line; and what the user is told when a folder cannot be used.
#include "app/DataFolder.h"
#include "res/Resource.h"
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QTest>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Checks where DataChooseFolder puts the diary and the foods, on real files in temporary folders.
// The plain tests lay out an installed or portable program with WriteAll and Install, call Choose,
// then compare both the returned CDataFolder and what is on disk afterwards. The fixtures further
// down go through the dialog instead: programPath or the data-dir option is set first, then Start
// opens the window, which must find the same folders. The option is emptied again in TearDown so
// that one test's folder does not reach the next.
constexpr const char* kShippedFoods = "[Fruit]\n\"Appel\" 0.5\n";

// The folder fields of CDataFolder end in a slash, so expected values need one too. Pass a path
// without a slash at its end, or the result has two.
std::string Folder(const fs::path& p)
{
    return p.string() + "/";
}

// Binary, so that the "\r\n" of the day log is compared byte for byte. A file that is not there
// reads as an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the missing parent folders and replaces a file already there. The stream is a temporary,
// closed at the end of its statement, so the bytes can be read back as soon as this returns.
void WriteAll(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The program as installed under root/usr, with its shipped files.
fs::path Install(const fs::path& root)
{
    WriteAll(root / "usr/share/minvaro/minvaroDB.txt", kShippedFoods);
    WriteAll(root / "usr/share/minvaro/Minvaro.html", "<p>Hulp</p>");
    // An empty file will do: the tests pass on the program's path and never run it.
    WriteAll(root / "usr/bin/minvaro", "");
    return root / "usr/bin/minvaro";
}

// Leaves the fourth argument of DataChooseFolder at its default, with which folders are made and
// foods copied. An empty `chosen` stands for no folder named on the command line.
CDataFolder Choose(const fs::path& program, const fs::path& chosen, const fs::path& dataHome)
{
    return DataChooseFolder(CString(program.string()), CString(chosen.string()), CString(dataHome.string()));
}

TEST(DataFolderTest, AProgramFolderHoldingDataKeepsEverythingBesideTheProgram)
{
    const struct {
        const char* what;
        // Puts one thing into an otherwise empty program folder. The lambdas capture nothing, so
        // they convert to this plain function pointer.
        void (*make)(const fs::path& dir);
    } cases[] = {
        {"a food database", [](const fs::path& d) { WriteAll(d / "minvaroDB.txt", kShippedFoods); }},
        {"only a day log", [](const fs::path& d) { WriteAll(d / "minvaro.log", ""); }},
        {"a link to a day log that is not there now",
         [](const fs::path& d) { fs::create_symlink(d / "elsewhere.log", d / "minvaro.log"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, as a file left by the one before would decide the outcome of
        // the next.
        TempDir program;
        TempDir home;
        // In the third case elsewhere.log is never made, so a test of existence that follows links
        // finds no log. The link alone must still mark the folder as the one in use.
        c.make(program.Path());
        // The share folder is only named here, not made, so finding it later would show that the
        // choice had created it.
        const CDataFolder f = Choose(program / "minvaro", "", home / "share");
        EXPECT_EQ(f.catalogueDir, Folder(program.Path()));
        EXPECT_EQ(f.logDir, Folder(program.Path()));
        EXPECT_EQ(f.problem, "");
        EXPECT_FALSE(fs::exists(home / "share")) << "nothing made in the user's data folder";
    }
}

TEST(DataFolderTest, InstalledTheDataGoesToThePrivateUserFolderWithACopyOfTheFoods)
{
    TempDir root;
    const fs::path program = Install(root.Path());
    // Neither home, .local nor share exists yet: the choice has to make the whole chain down to
    // minvaro.
    const fs::path dataHome = root / "home/.local/share";
    const CDataFolder f = Choose(program, "", dataHome);

    const fs::path mine = dataHome / "minvaro";
    EXPECT_EQ(f.problem, "");
    EXPECT_EQ(f.logDir, Folder(mine));
    EXPECT_EQ(f.catalogueDir, Folder(mine)) << "the copy is read, so the user's changes count";
    EXPECT_EQ(f.helpFile, (root / "usr/share/minvaro/Minvaro.html").string());
    EXPECT_EQ(ReadAll(mine / "minvaroDB.txt"), kShippedFoods);
    // The mask leaves only the owner's write bit, without which the user could not change the
    // copy.
    EXPECT_NE(fs::status(mine / "minvaroDB.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    // Checks minvaro, share and .local, the parent of dataHome. Each must have exactly the owner's
    // read, write and search rights, with none for the group or others.
    for (const fs::path& made : {mine, dataHome, dataHome.parent_path()})
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    // The one entry is minvaroDB.txt. A temporary file of the copying, or a log made too early,
    // would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), 1) << "no copy left half-way";

    // The user's own foods are never replaced by the shipped ones.
    WriteAll(mine / "minvaroDB.txt", "[Eigen]\n");
    // This second choice finds the folder and the foods in place, which must be neither an error
    // nor a reason to copy again.
    EXPECT_EQ(Choose(program, "", dataHome).problem, "");
    EXPECT_EQ(ReadAll(mine / "minvaroDB.txt"), "[Eigen]\n");
}

TEST(DataFolderTest, AChosenFolderHoldsTheDataWhereverTheProgramIs)
{
    const struct {
        const char* what;
        fs::path (*program)(const fs::path& root);
    } programs[] = {
        {"installed", [](const fs::path& root) { return Install(root); }},
        {"portable",
         [](const fs::path& root) {
             // Here the foods to copy lie beside the program and there is no usr/share. Without a
             // chosen folder this layout would keep its data in app.
             WriteAll(root / "app/minvaroDB.txt", kShippedFoods);
             return root / "app/minvaro";
         }},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.what);
        TempDir root;
        const fs::path program = p.program(root.Path());
        const fs::path chosen = root / "Sync/dagboek";
        // The chosen folder is given with a slash at its end and must come back with one slash,
        // not two.
        const CDataFolder f = Choose(program, chosen.string() + "/", root / "home");
        EXPECT_EQ(f.problem, "");
        EXPECT_EQ(f.logDir, Folder(chosen));
        EXPECT_EQ(f.catalogueDir, Folder(chosen));
        EXPECT_EQ(ReadAll(chosen / "minvaroDB.txt"), kShippedFoods);
        EXPECT_FALSE(fs::exists(root / "home"));
    }

    // A folder that already holds foods keeps them.
    TempDir root;
    WriteAll(root / "Sync/minvaroDB.txt", "[Gedeeld]\n");
    const CDataFolder f = Choose(Install(root.Path()), root / "Sync", root / "home");
    EXPECT_EQ(f.catalogueDir, Folder(root / "Sync"));
    EXPECT_EQ(ReadAll(root / "Sync/minvaroDB.txt"), "[Gedeeld]\n");
}

// For a command that only reads (the export): the same folders, but nothing made or copied.
TEST(DataFolderTest, LookingOnlyMakesAndCopiesNothing)
{
    // One tree serves all cases, since looking may change nothing; the checks after the loop then
    // cover every case at once.
    TempDir root;
    const fs::path program = Install(root.Path());
    WriteAll(root / "Gedeeld/minvaroDB.txt", "[Gedeeld]\n");
    fs::create_directory(root / "Leeg");
    const struct {
        const char* what;
        // The folder expected for the log, whether or not it exists.
        fs::path chosen, folder;
        // Tells which catalogue is expected: the one in that folder, or the shipped one when the
        // folder has no foods to read.
        bool holdsFoods;
    } cases[] = {
        {"the user's data folder, not there yet", "", root / "home/share/minvaro", false},
        {"a chosen folder that is not there", root / "Sync/dagboek", root / "Sync/dagboek", false},
        {"a chosen folder without foods", root / "Leeg", root / "Leeg", false},
        {"a chosen folder with foods", root / "Gedeeld", root / "Gedeeld", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CDataFolder f = DataChooseFolder(CString(program.string()), CString(c.chosen.string()),
                                               CString((root / "home/share").string()), DataFolderUse::LookOnly);
        EXPECT_EQ(f.logDir, Folder(c.folder));
        EXPECT_EQ(f.catalogueDir, c.holdsFoods ? Folder(c.folder) : Folder(root / "usr/share/minvaro"));
        // A folder that is not there yet is no problem when only looking.
        EXPECT_EQ(f.problem, "");
    }
    EXPECT_FALSE(fs::exists(root / "home"));
    EXPECT_FALSE(fs::exists(root / "Sync"));
    EXPECT_TRUE(fs::is_empty(root / "Leeg"));
}

// The data files' names, which the export refuses to write over.
TEST(DataFolderTest, TheDataFilesAreThoseBesideTheLogAndTheFoodsRead)
{
    CDataFolder f;
    f.logDir = "/d/";
    f.catalogueDir = "/usr/share/minvaro/";
    EXPECT_EQ(DataFiles(f),
              (std::vector<CString>{"/d/minvaro.log", "/d/minvaroDB.txt", "/d/minvaro-gewicht.csv", "/d/minvaro.ini",
                                    "/d/minvaro-maaltijden.txt", "/usr/share/minvaro/minvaroDB.txt"}));
    f.catalogueDir = f.logDir;
    // With both folders the same, minvaroDB.txt would be named twice; it is listed once, so the
    // six names become five.
    EXPECT_EQ(DataFiles(f).size(), 5u);
    // The folder is given without its slash here, and the path still gets one.
    EXPECT_EQ(DataLogPath("/d"), "/d/minvaro.log");
}

TEST(DataFolderTest, AFolderThatCannotBeMadeIsNamedAndTheShippedFoodsAreReadInstead)
{
    TempDir root;
    const fs::path program = Install(root.Path());
    // A plain file where a folder is needed. Nothing can be made below it, even by root, whom a
    // folder without write permission would not stop.
    WriteAll(root / "a-file", "");
    const struct {
        const char* what;
        // `folder` is the one that fails and must be named in the message; for the user's data
        // folder that is dataHome with minvaro added.
        fs::path chosen, dataHome, folder;
    } cases[] = {
        {"the user's data folder", "", root / "a-file/share", root / "a-file/share/minvaro"},
        {"a chosen folder", root / "a-file/dagboek", root / "home", root / "a-file/dagboek"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CDataFolder f = Choose(program, c.chosen, c.dataHome);
        EXPECT_NE(f.problem.Find(c.folder.string().c_str()), -1) << f.problem.Str();
        EXPECT_NE(f.problem.Find("kan niet worden gemaakt"), -1) << f.problem.Str();
        EXPECT_EQ(f.logDir, Folder(c.folder)) << "saving goes on telling the user, as with any unwritable log";
        EXPECT_EQ(f.catalogueDir, Folder(root / "usr/share/minvaro"));
    }
}

// The dialog with the program installed: its data in the user's folder, its help page in the
// shared files, and the folder named in the About box.
class InstalledDialogTest : public DietDlgTest {
protected:
    // Only the path is set here. Each test calls Start itself, so that it can still set the
    // data-dir option beforehand.
    void SetUp() override { programPath = Install(dir.Path()).string(); }
    void TearDown() override
    {
        TestApp().SetOption("data-dir", "");
        DietDlgTest::TearDown();
    }
    // Opens the About box through the context menu and returns its folder line. The hook and the
    // menu choice must be in place before the message is sent: the hook reads the text while the
    // box is open and then ends it, so that SendMessage can return.
    std::string AboutBoxFolderLine()
    {
        std::string line;
        seams.onModal = [&](CDialog& about) {
            CString text;
            about.GetDlgItem(IDC_DATA_FOLDER)->GetWindowText(text);
            line = text.Str();
            about.EndDialog(IDOK);
        };
        seams.menuChoices = {IDM_ABOUTBOX};
        // A position of -1 is what Windows sends when the menu is asked for with the keyboard.
        dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->m_hWnd), -1);
        return line;
    }
};

TEST_F(InstalledDialogTest, KeepsTheDayInTheUsersFolderAndSaysWhere)
{
    CDialog& d = Start();
    WidgetOf(&d)->show();
    const fs::path mine = dataHome / "minvaro";
    EXPECT_TRUE(seams.boxes.empty());
    EXPECT_EQ(LogPathOf(d), (mine / "minvaro.log").string());
    ASSERT_EQ(CategoryList(d).GetCount(), 1) << "the copy of the shipped foods is read";
    EXPECT_EQ(AboutBoxFolderLine(),
              "Gegevens in: " + Folder(mine) + "\nMaaltijden en recepten: minvaro-maaltijden.txt");

    Focus(CategoryList(d));
    QTest::keyClick(WidgetOf(&CategoryList(d)), Qt::Key_F1);
    EXPECT_EQ(seams.opened, std::vector<std::string>{(dir / "usr/share/minvaro/Minvaro.html").string()});

    // The category comes first, as it decides which foods the second list holds.
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    SelectAndNotify(IDC_FOOD_LIST, 0);
    Command(IDC_ADD, BN_CLICKED);
    QTest::keyClick(WidgetOf(&CategoryList(d)), Qt::Key_Escape);
    EXPECT_TRUE(d.IsEnded());
    // The file is read only after Escape has closed the window. The date has the month first, and
    // the 0.5 of the food list is written with two decimals.
    EXPECT_EQ(ReadAll(mine / "minvaro.log"), "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n");
}

TEST_F(InstalledDialogTest, AFolderThatCannotBeMadeIsReportedAndTheWindowStillStarts)
{
    WriteFile("a-file", "");
    const fs::path folder = dir / "a-file/dagboek";
    // Set before Start, because the folder is chosen as the dialog starts.
    TestApp().SetOption("data-dir", CString(folder.string()));
    CDialog& d = Start();
    // The day log's own reports of a log it cannot read may follow.
    const std::vector<RecordedBox> boxes = seams.TakeBoxes();
    // Stops the test here if there is no box, as the lines below read boxes[0]. The folder's
    // report has to be the first.
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(folder.string()), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Minvaro");
    // The mask keeps the icon part of the box's type and drops its buttons and other flags.
    EXPECT_EQ(boxes[0].type & 0xF0, UINT(MB_ICONEXCLAMATION));
    ASSERT_NE(d.m_hWnd, nullptr);
    EXPECT_EQ(CategoryList(d).GetCount(), 1) << "the shipped foods are shown all the same";
    EXPECT_EQ(AboutBoxFolderLine(),
              "Gegevens in: " + Folder(folder) + "\nMaaltijden en recepten: minvaro-maaltijden.txt");
}

// A folder named in Latin-1 ("caf\xe9": no UTF-8) holds the diary, named on the command line or
// as the portable program's own folder: its day is shown, and no other folder is made.
class Latin1FolderTest : public DietDlgTest {
protected:
    void SetUp() override
    {
        WriteAll(folder / "minvaroDB.txt", kShippedFoods);
        WriteAll(folder / "minvaro.log", "[05/12/2002]\r\nTotaal=0.50\r\n\t\"Appel\"\t0.50\r\n");
    }
    void TearDown() override
    {
        TestApp().SetOption("data-dir", "");
        DietDlgTest::TearDown();
    }
    void ExpectTheFoldersDay(CDialog& d)
    {
        EXPECT_TRUE(seams.boxes.empty());
        EXPECT_EQ(LogPathOf(d), (folder / "minvaro.log").string());
        EXPECT_EQ(FoodTableOf(d).CategoryCount(), 1); // the list also starts with "Vaak gegeten": Appel
        EXPECT_EQ(DayList(d).GetItemCount(), 1) << "the log's day";
        // The temporary folder may hold only the Latin-1 one. A name changed on its way through a
        // text conversion would show up as a second folder beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
        EXPECT_TRUE(fs::is_empty(dataHome.Path()));
    }
    // The byte E9 begins a three-byte sequence in UTF-8, and here nothing follows it. The path
    // keeps the byte as it is. Being a member initialiser, this is ready before SetUp writes into
    // the folder.
    const fs::path folder = dir / "caf\xe9";
};

TEST_F(Latin1FolderTest, NamedOnTheCommandLine)
{
    // Kept in std::string variables because argv needs writable characters that stay alive during
    // the parsing.
    std::string option = "--data-dir", value = folder.string(), program = "minvaro";
    char* argv[] = {program.data(), option.data(), value.data(), nullptr};
    TestApp();
    ASSERT_EQ(AfxParseCommandLine(3, argv, MinvaroResources()), -1);
    ExpectTheFoldersDay(Start());
}

TEST_F(Latin1FolderTest, ThePortableProgramsOwn)
{
    // No such program file is made: the folder in its path is what counts.
    programPath = (folder / "minvaro").string();
    ExpectTheFoldersDay(Start());
}

} // namespace
