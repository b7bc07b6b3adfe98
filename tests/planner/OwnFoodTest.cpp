// Own foods: Insert or the food list's menu opens "Nieuw voedingsmiddel", Return adds the food
// to the chosen category of the database on disk and it shows at once; every refusal leaves
// the file as it was and tells why.
#include "catalogue/OwnFood.h"
#include "PlannerFixture.h"
#include "app/OwnFoodDlg.h"
#include "catalogue/CatalogueFile.h"
#include "daylog/FolderLock.h"
#include "planner/Messages.h"
#include "support/OtherCopy.h"

#include <QApplication>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Two categories with a food each: a food added to Fruit has to land before "[Brood]", so a test
// sees whether the category behind it survived. Refused and cancelled additions compare the file
// with this same text.
const std::string kOwnFoodCatalogue = "[Fruit]\n\"Appel\" 0.5\n[Brood]\n\"Bruin brood\" 1.5\n";

class OwnFoodTest : public PlannerTest {
protected:
    // Leaves the first category chosen and the focus in the food list, which is what Insert needs:
    // the key goes to the widget with the focus, and the food goes to the chosen category.
    CDialog& StartInFruit(const std::string& catalogue = kOwnFoodCatalogue)
    {
        CDialog& d = StartWith(catalogue, "");
        SelectAndNotify(IDC_CATEGORY_LIST, 0);
        Focus(FoodList(d));
        return d;
    }
    // Reads from disk at each call, so a test compares what was written and not what the dialog
    // holds in memory.
    std::string Database() const { return dir.Read("minvaroDB.txt"); }
};

TEST_F(OwnFoodTest, InsertOpensTheDialogAndReturnAddsTheFoodToTheListAndTheFile)
{
    CDialog& d = StartInFruit();
    // The focus has to be observed while the dialog is open, so the handler stores what it saw and
    // the checks follow after Insert. Starting at false makes them fail too when no dialog opens.
    bool startedInDescription = false;
    bool tabbedToPoints = false;
    seams.onModal = [&](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        Activate(dialog);
        startedInDescription = HasFocus(added.m_description);
        QTest::keyClicks(QApplication::focusWidget(), "Testvoer, 1 stuk");
        Key(Qt::Key_Tab);
        tabbedToPoints = HasFocus(added.m_points);
        // The comma is taken as the decimal sign; the file then gets "2.50", with a point and two
        // decimals.
        QTest::keyClicks(QApplication::focusWidget(), "2,5");
        Key(Qt::Key_Return);
        EXPECT_TRUE(dialog.IsEnded());
    };
    Key(Qt::Key_Insert);
    ASSERT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_TRUE(startedInDescription);
    EXPECT_TRUE(tabbedToPoints);
    // The food is appended to its own category, and the existing lines keep their "0.5" and "1.5":
    // they are not rewritten with two decimals.
    EXPECT_EQ(Database(), "[Fruit]\n\"Appel\" 0.5\n\"Testvoer, 1 stuk\" 2.50\n[Brood]\n\"Bruin brood\" 1.5\n");
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Testvoer, 1 stuk"}));
    // Category 0 stays chosen and row 1, the new food, is selected, which is why the add command
    // below needs no selection first.
    EXPECT_EQ(Shown(), std::make_pair(0, 1));
    EXPECT_EQ(WidgetOf(&d)->focusWidget(), WidgetOf(&FoodList(d)));

    // It is a food like any other: it goes into the day, and the search finds it.
    Command(IDC_ADD, BN_CLICKED);
    EXPECT_EQ(DayRows(), (std::vector<Row>{{"Testvoer, 1 stuk", "2.50"}}));
    // A point counts for 25 kCal: 2.50 x 25 = 62.50.
    EXPECT_EQ(TextOf(IDC_TOTAL), "Totaal aantal punten: 2.50 = 62.50 kCal  ");
    // Another category is chosen before the search, so the match has to come from outside it and
    // "Zoek" has to go back to Fruit, row 1.
    SelectAndNotify(IDC_CATEGORY_LIST, 1);
    Type(EditOf(d, IDC_SEARCH_TEXT), "testvoer");
    EXPECT_EQ(Foods(), std::vector<std::string>{"Testvoer, 1 stuk"}) << "among the matches as typed";
    Click(ItemOf(d, IDC_SEARCH));
    EXPECT_EQ(InItsCategory(), std::make_pair(0, 1));
}

TEST_F(OwnFoodTest, KilocaloriesCountAsPointsInAWindows1252FileWithCrLf)
{
    // The byte E1 is a letter in Windows-1252 but no valid UTF-8 before an "r", and the lines end
    // in CR LF; the added line has to follow both conventions.
    CDialog& d = StartWith("[Zuivel]\r\n\"Kw\xE1rk\" 1\r\n", "");
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    Focus(FoodList(d));
    seams.onModal = [&](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        // The typed text is UTF-8, and its two bytes C3 A8 must reach the file as the single byte
        // E8. The literal is split because "c" is a hex digit and would otherwise be read as part
        // of the escape before it.
        Type(added.m_description, "Cr\xC3\xA8me fra\xC3\xAE"
                                  "che");
        // At 25 kcal to a point this is 250 / 25 = 10, written as "10.00".
        Type(added.m_points, "250 kcal");
        Key(Qt::Key_Return);
    };
    Key(Qt::Key_Insert);
    EXPECT_EQ(Database(), "[Zuivel]\r\n\"Kw\xE1rk\" 1\r\n\"Cr\xE8me fra\xEE"
                          "che\" 10.00\r\n");
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Kw\xE1rk", "Cr\xE8me fra\xEE"
                                                             "che"}));
}

TEST_F(OwnFoodTest, EscapeCancelsAndWritesNothing)
{
    StartInFruit();
    // Both fields hold acceptable input by the time Escape is pressed, so the unchanged file is
    // due to the cancel and not to a refusal.
    seams.onModal = [&](CDialog& dialog) {
        Activate(dialog);
        QTest::keyClicks(QApplication::focusWidget(), "Testvoer");
        Key(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "1");
        Key(Qt::Key_Escape);
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(dialog.GetResult(), IDCANCEL);
    };
    Key(Qt::Key_Insert);
    EXPECT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_EQ(Database(), kOwnFoodCatalogue);
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel"}));
}

TEST_F(OwnFoodTest, TheFoodListsMenuOffersOwnFoodByMouseAndKeyboard)
{
    CDialog& d = StartInFruit();
    QWidget* window = WidgetOf(&d);
    // The right clicks below go to the native window handle, which showing the window creates.
    window->show();
    seams.onModal = [](CDialog& dialog) { dialog.EndDialog(IDCANCEL); };
    seams.menuChoices = {IDM_OWN_FOOD, IDM_OWN_FOOD, IDM_OWN_FOOD};
    QWidget* list = WidgetOf(&FoodList(d));
    // A right click sent to the window passes through Qt's own delivery, which turns it into a
    // context menu request for the widget under it. That takes a position in window coordinates,
    // hence the mapping of the list's centre.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, list->mapTo(window, list->rect().center()));
    // The focus is set anew before each key, because a key goes to whichever widget has the focus
    // once the previous dialog has closed.
    Focus(FoodList(d));
    Key(Qt::Key_Menu);
    Focus(FoodList(d));
    Key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(seams.menus.size(), 3u);
    EXPECT_EQ(seams.menus[0],
              (std::vector<std::string>{"Toevoegen\tEnter", "Nieuw voedingsmiddel...\tInsert", "",
                                        "Als losse regels toevoegen\tShift+Enter", "Nieuwe maaltijd...\tCtrl+N",
                                        "Maaltijd wijzigen...\tCtrl+E", "Maaltijd verwijderen\tDelete"}));
    EXPECT_EQ(seams.menus[1], seams.menus[0]);
    EXPECT_EQ(seams.menus[2], seams.menus[0]);
    EXPECT_EQ(seams.modalDialogs.size(), 3u);
    // Outside the food list the keys and the right click stay what they were.
    Focus(CategoryList(d));
    Key(Qt::Key_Insert);
    // Still three: Insert in the category list opened no dialog.
    EXPECT_EQ(seams.modalDialogs.size(), 3u);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, EmptySpotOfTheFace(d));
    ASSERT_EQ(seams.menus.size(), 4u);
    EXPECT_NE(seams.menus[3], seams.menus[0]);
}

// Each refusal: the reason in a box, the file byte for byte as it was, the window still open at
// the field to correct (or closed when nothing in it can help).
struct Refusal {
    // Becomes the last part of the test's name, so it must be unique and a valid piece of an
    // identifier.
    const char* name;
    // Both the database at the start and the bytes expected afterwards.
    std::string file;
    std::string description;
    std::string points;
    // The expected box text is looked up from this value, so a case tests which reason is given
    // and not how it is worded.
    OwnFoodError error;
    int focusId; // the field the window stays at, 0 when it closed
    // A case reads by its name in the report, not as the bytes of the struct.
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
};

// Foods "Vrucht 0" to "Vrucht 999", 1000 in all, which fills the category: one more is refused
// with CategoryFull.
std::string FullFruit()
{
    std::string file = "[Fruit]\n";
    for (int i = 0; i < 1000; ++i)
        file += "\"Vrucht " + std::to_string(i) + "\" 1\n";
    return file;
}

class OwnFoodRefusal : public OwnFoodTest, public testing::WithParamInterface<Refusal> {};

TEST_P(OwnFoodRefusal, TellsWhyAndKeepsTheFile)
{
    const Refusal& r = GetParam();
    StartInFruit(r.file);
    bool stayedAtField = false;
    seams.onModal = [&](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        added.m_description.SetWindowText(r.description.c_str());
        added.m_points.SetWindowText(r.points.c_str());
        Activate(dialog);
        Key(Qt::Key_Return);
        if (r.focusId) {
            EXPECT_FALSE(dialog.IsEnded());
            // A refused Return leaves the dialog open, so the handler reads the focus first and
            // then has to end the dialog itself.
            stayedAtField = HasFocus(*dialog.GetDlgItem(r.focusId));
            dialog.EndDialog(IDCANCEL);
        } else {
            EXPECT_TRUE(dialog.IsEnded());
            // A closed window has no field to check. Setting the flag here still lets the check
            // after Insert catch a dialog that never opened.
            stayedAtField = true;
        }
    };
    Key(Qt::Key_Insert);
    EXPECT_TRUE(stayedAtField);
    EXPECT_EQ(Database(), r.file);
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{OwnFoodErrorText(r.error)});
}

// The byte EB makes this a Windows-1252 file, which has no byte for the letter typed as C4 8D in
// the NotIn1252 case.
const std::string kOwnFood1252 = "[Fruit]\r\n\"Sperzieb\xEBnen\" 1\r\n";

// Each case breaks one rule and keeps the rest acceptable, so one reason applies. At the limits,
// "Ei" has just two letters, "-1" is a number but below zero, and "1000,5" reads as 1000.5, just
// above 1000.
INSTANTIATE_TEST_SUITE_P(Refusals, OwnFoodRefusal,
                         testing::Values(Refusal{"EmptyDescription", kOwnFoodCatalogue, "", "1",
                                                 OwnFoodError::EmptyDescription, IDC_OWN_FOOD_DESCRIPTION},
                                         Refusal{"TooShortToBeRead", kOwnFoodCatalogue, "Ei", "1",
                                                 OwnFoodError::ShortDescription, IDC_OWN_FOOD_DESCRIPTION},
                                         Refusal{"Quote", kOwnFoodCatalogue, "Tosti \"ham\"", "3",
                                                 OwnFoodError::QuoteInDescription, IDC_OWN_FOOD_DESCRIPTION},
                                         Refusal{"NotIn1252", kOwnFood1252, "Gr\xC4\x8Dka salade", "3",
                                                 OwnFoodError::NotRepresentable, IDC_OWN_FOOD_DESCRIPTION},
                                         Refusal{"PointsNotANumber", kOwnFoodCatalogue, "Peer", "veel",
                                                 OwnFoodError::PointsNotNumber, IDC_OWN_FOOD_POINTS},
                                         Refusal{"PointsNegative", kOwnFoodCatalogue, "Peer", "-1",
                                                 OwnFoodError::PointsNegative, IDC_OWN_FOOD_POINTS},
                                         Refusal{"PointsAbove1000", kOwnFoodCatalogue, "Peer", "1000,5",
                                                 OwnFoodError::PointsTooHigh, IDC_OWN_FOOD_POINTS},
                                         Refusal{"CategoryFull", FullFruit(), "Peer", "1", OwnFoodError::CategoryFull,
                                                 0}),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(OwnFoodTest, WithoutACategoryItSaysSo)
{
    CDialog& d = StartWith(kOwnFoodCatalogue, "");
    // No category has been selected, but the focus is in the food list, so Insert is handled and
    // the refusal comes from the missing category.
    Focus(FoodList(d));
    Key(Qt::Key_Insert);
    EXPECT_TRUE(seams.modalDialogs.empty());
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{OwnFoodErrorText(OwnFoodError::NoCategory)});
    EXPECT_EQ(Database(), kOwnFoodCatalogue);
}

TEST_F(OwnFoodTest, AFileChangedMeanwhileIsNotWrittenButShown)
{
    StartInFruit();
    const std::string changed = "[Groente]\n\"Prei\" 0.5\n[Fruit]\n\"Appel\" 0.5\n";
    // Position 0 now holds Groente, while the dialog still shows Fruit there. Adding by position
    // would put Peer in the wrong category, so the addition is refused although Fruit still exists
    // further down.
    WriteFile("minvaroDB.txt", changed);
    seams.onModal = [&](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        added.m_description.SetWindowText("Peer");
        added.m_points.SetWindowText("1");
        Activate(dialog);
        Key(Qt::Key_Return);
        EXPECT_TRUE(dialog.IsEnded());
    };
    Key(Qt::Key_Insert);
    EXPECT_EQ(Database(), changed);
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{OwnFoodErrorText(OwnFoodError::CategoryChanged)});
    EXPECT_EQ(FoodTableOf(*dlg).CategoryCount(), 2);
    // The old catalogue had two categories as well; the name at position 0 is what proves the
    // reload.
    EXPECT_EQ(FoodTableOf(*dlg).Category(0), "Groente");
}

TEST_F(OwnFoodTest, AFoodAddedByAnotherCopyMeanwhileIsKept)
{
    StartInFruit();
    // The other copy holds the lock when Return is pressed, and writes its food once this copy
    // asks for the lock (or after 2 s, should it never ask).
    OtherCopy other(dir.Path(), "minvaroDB.txt", "[Fruit]\n\"Appel\" 0.5\n\"Kiwi\" 1\n[Brood]\n\"Bruin brood\" 1.5\n",
                    2000);
    bool asked = false;
    // The first request for the directory lock tells the other copy to go ahead, and the flag
    // keeps later requests from telling it again. Returning 0 injects no error.
    FileSystemFaultSeam() = [&](FileSystemCall call) {
        if (call == FileSystemCall::LockDirectory && !asked) {
            asked = true;
            other.Tell();
        }
        return 0;
    };
    seams.onModal = [&](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        added.m_description.SetWindowText("Peer");
        added.m_points.SetWindowText("1");
        Activate(dialog);
        Key(Qt::Key_Return);
        EXPECT_TRUE(dialog.IsEnded());
    };
    Key(Qt::Key_Insert);
    // The seam refers to local variables of this test, so it must not stay in place after them.
    FileSystemFaultSeam() = nullptr;
    other.Wait();
    // Peer comes after Kiwi because it is added to the file as it stands once the lock is
    // obtained. Working from the catalogue loaded at the start would lose Kiwi.
    EXPECT_EQ(Database(), "[Fruit]\n\"Appel\" 0.5\n\"Kiwi\" 1\n\"Peer\" 1.00\n[Brood]\n\"Bruin brood\" 1.5\n");
    EXPECT_EQ(Foods(), (std::vector<std::string>{"Appel", "Kiwi", "Peer"}));
}

TEST_F(OwnFoodTest, ALockHeldTooLongIsToldAndTheWindowKeepsWhatWasTyped)
{
    StartInFruit();
    // The wait is a shared setting changed through a reference; it is put back below so that later
    // tests do not run with 100 ms.
    const std::chrono::milliseconds wait = FileLockWait();
    FileLockWait() = std::chrono::milliseconds(100);
    OtherCopy other(dir.Path(), "minvaroDB.txt", "", -1);
    bool kept = false;
    seams.onModal = [&](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        added.m_description.SetWindowText("Peer");
        added.m_points.SetWindowText("1");
        Activate(dialog);
        Key(Qt::Key_Return);
        CString description;
        CString points;
        added.m_description.GetWindowText(description);
        added.m_points.GetWindowText(points);
        // Both texts are read before EndDialog, so this holds when Return left the window open
        // with the input intact.
        kept = !dialog.IsEnded() && description == "Peer" && points == "1";
        dialog.EndDialog(IDCANCEL);
    };
    Key(Qt::Key_Insert);
    other.Wait();
    FileLockWait() = wait;
    EXPECT_TRUE(kept);
    EXPECT_EQ(Database(), kOwnFoodCatalogue);
    EXPECT_EQ(seams.TakeBoxTexts(),
              std::vector<std::string>{"Het voedingsmiddel is niet toegevoegd: een ander exemplaar van Minvaro is je "
                                       "gegevens aan het opslaan. Probeer het zo nog eens."});
}

// The reload after an own food reads the database as the start does, and tells once when it
// cannot.
TEST_F(OwnFoodTest, AReloadThatCannotReadTheDatabaseSaysSoOnce)
{
    StartInFruit();
    // Set after the start has loaded the database, so it hits the reload. Peer is in the file
    // afterwards: a failed reload does not undo the addition.
    CatalogueReadFaultSeam() = [] { return EIO; };
    seams.onModal = [&](CDialog& dialog) {
        auto& added = dynamic_cast<COwnFoodDlg&>(dialog);
        added.m_description.SetWindowText("Peer");
        added.m_points.SetWindowText("1");
        Activate(dialog);
        Key(Qt::Key_Return);
    };
    Key(Qt::Key_Insert);
    CatalogueReadFaultSeam() = nullptr;
    EXPECT_EQ(Database(), "[Fruit]\n\"Appel\" 0.5\n\"Peer\" 1.00\n[Brood]\n\"Bruin brood\" 1.5\n");
    EXPECT_EQ(seams.TakeBoxTexts(), std::vector<std::string>{"Het bestand met voedingsmiddelen kan niet worden "
                                                             "gelezen:\n\n" +
                                                             (dir / "minvaroDB.txt").string() +
                                                             "\n\nEr trad een fout op bij het lezen van de schijf."});
}

} // namespace
