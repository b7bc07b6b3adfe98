// The main window's system menu, About box, Help, and the ways it ends.
#include "support/DietDlgFixture.h"
#include "toolkit/qt/Glue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace {

using WindowTest = DietDlgTest;

// The reference points into seams.menus, so fetch it again after an action that can record another
// menu.
const std::vector<std::string>& LastMenu(const SeamRecorder& seams)
{
    // Static, so the reference returned when no menu was recorded stays valid after the call.
    static const std::vector<std::string> none;
    return seams.menus.empty() ? none : seams.menus.back();
}

TEST_F(WindowTest, RightClickOnTheFaceShowsTheSystemMenuWithAbout)
{
    CDialog& d = Start();
    WidgetOf(&d)->show();
    seams.menuChoices = {IDM_ABOUTBOX};
    std::string aboutCaption;
    seams.onModal = [&](CDialog& about) {
        CString caption;
        about.GetWindowText(caption);
        aboutCaption = caption.Str();
        about.EndDialog(IDOK);
    };
    // An empty spot of the face, through the window as the desktop delivers a click.
    QTest::mouseClick(WidgetOf(&d)->windowHandle(), Qt::RightButton, {}, EmptySpotOfTheFace(d));
    ASSERT_EQ(seams.menus.size(), 1u);
    const auto& items = LastMenu(seams);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], "");
    EXPECT_EQ(items.back(), "&About Minvaro...");
    EXPECT_EQ(seams.modalDialogs.size(), 1u);
    EXPECT_EQ(aboutCaption, "About Minvaro");
    EXPECT_FALSE(d.IsEnded());
}

// The window's icon and the About box's picture come from the icon rendered at every size from
// 16 to 256 pixels, so that a desktop at twice the scale shows them sharp.
TEST_F(WindowTest, TheWindowAndTheAboutBoxShowTheProgramIconAtEverySize)
{
    CDialog& d = Start();
    const QList<QSize> sizes = WidgetOf(&d)->windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;

    seams.menuChoices = {IDM_ABOUTBOX};
    QImage picture;
    seams.onModal = [&](CDialog& about) {
        for (const QLabel* label : WidgetOf(&about)->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                picture = label->pixmap().toImage();
        about.EndDialog(IDOK);
    };
    d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32) * qApp->devicePixelRatio());
    const QImage twice = WidgetOf(&d)->windowIcon().pixmap(QSize(32, 32), 2.0).toImage();
    EXPECT_EQ(twice.size(), QSize(64, 64)) << "drawn for the scale, not enlarged";
}

// Each action is in the window's menu with its key after a tab, and the item does what the key
// does: the same window opens, or the same page.
TEST_F(WindowTest, TheSystemMenuOffersEveryActionAndEachDoesWhatItsKeyDoes)
{
    WriteFile("Minvaro.html", "<p>Hulp</p>");
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n");
    SelectAndNotify(IDC_CATEGORY_LIST, 0);
    std::vector<std::string> shown; // the captions of the windows opened, then the pages
    seams.onModal = [&](CDialog& dialog) {
        CString caption;
        dialog.GetWindowText(caption);
        shown.push_back(caption.Str());
        dialog.EndDialog(IDCANCEL);
    };
    const auto takeShown = [&] {
        std::vector<std::string> all = std::exchange(shown, {});
        all.insert(all.end(), seams.opened.begin(), seams.opened.end());
        seams.opened.clear();
        return all;
    };
    const struct {
        const char* item;
        UINT id;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {"&Overzicht...\tCtrl+O", IDM_OVERVIEW, Qt::Key_O, Qt::ControlModifier},
        {"&Gewicht...\tCtrl+G", IDM_WEIGHT, Qt::Key_G, Qt::ControlModifier},
        {"N&ieuw voedingsmiddel...\tInsert", IDM_NEW_FOOD, Qt::Key_Insert, {}},
        {"&Help\tF1", IDM_HELP, Qt::Key_F1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Focus(FoodList(d));
        QTest::keyClick(WidgetOf(&FoodList(d)), c.key, c.mods);
        const std::vector<std::string> byKey = takeShown();
        ASSERT_EQ(byKey.size(), 1u);

        seams.menuChoices = {c.id};
        Focus(FoodList(d));
        QTest::keyClick(WidgetOf(&FoodList(d)), Qt::Key_Space, Qt::AltModifier);
        ASSERT_FALSE(seams.menus.empty());
        const auto& items = LastMenu(seams);
        EXPECT_NE(std::find(items.begin(), items.end(), c.item), items.end());
        EXPECT_EQ(takeShown(), byKey);
    }
    const auto& items = LastMenu(seams);
    for (const char* kept : {"&About Minvaro...", "&Sluiten\tAlt+F4"})
        EXPECT_NE(std::find(items.begin(), items.end(), kept), items.end()) << kept;
    EXPECT_FALSE(d.IsEnded());
}

// The window's own items, each offered only where it can do something: restore only a maximised
// or minimised window, move and size only one that is neither, maximise only one that is not.
TEST_F(WindowTest, TheWindowsOwnItemsCanBeChosenOnlyWhereTheyDoSomething)
{
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n");
    const std::vector<std::string> own = {"&Vorige grootte", "Ver&plaatsen", "&Formaat wijzigen", "Mi&nimaliseren",
                                          "Ma&ximaliseren"};
    const auto offered = [&] {
        d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.m_hWnd), -1);
        EXPECT_FALSE(seams.menus.empty());
        std::vector<std::string> items(seams.menus.back().begin(), seams.menus.back().begin() + 5);
        EXPECT_EQ(items, own);
        return std::vector<bool>(seams.menuEnabled.back().begin(), seams.menuEnabled.back().begin() + 5);
    };
    EXPECT_EQ(offered(), (std::vector<bool>{false, true, true, true, true}));
    // Each item its own letter: of two with one letter, the key only goes from one to the other.
    std::set<char> letters;
    for (const std::string& item : seams.menus.back()) {
        const std::size_t amp = item.find('&');
        if (amp != std::string::npos && amp + 1 < item.size()) {
            EXPECT_TRUE(letters.insert(static_cast<char>(std::tolower(item[amp + 1]))).second) << item;
        }
    }
    seams.menuChoices = {SC_MAXIMIZE};
    d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.m_hWnd), -1);
    ProcessEvents();
    ASSERT_TRUE(d.IsZoomed());
    EXPECT_EQ(offered(), (std::vector<bool>{true, false, false, true, false}));
    // Chosen anyway (by its key while the menu was built), a move of a maximised window is none.
    d.SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
    QTest::keyClick(WidgetOf(&CategoryList(d)), Qt::Key_Escape);
    EXPECT_TRUE(d.IsEnded()) << "no move waited for the keys, so Escape ends the program as ever";
}

// "Verplaatsen" and "Formaat wijzigen": the window waits for the keys or a press. The arrows move
// or size it, Return keeps it so and Escape puts it back, without ending the program; a press on
// the window where no window manager takes it over drags it until the release.
TEST_F(WindowTest, MoveAndSizeFromTheMenuFollowTheKeysAndTheMouse)
{
    CDialog& d = StartWith("[Fruit]\n\"Appel\" 0.5\n");
    QWidget* window = WidgetOf(&d);
    Focus(CategoryList(d));
    const QRect start = window->geometry();
    const QPoint frame = window->pos(); // where the window's frame is, which a move moves
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    };

    d.SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(window->pos(), frame + QPoint(15, 8));
    key(Qt::Key_Escape);
    EXPECT_EQ(window->geometry(), start);
    EXPECT_FALSE(d.IsEnded()) << "Escape ends the move, not the program";

    d.SendMessage(WM_SYSCOMMAND, SC_SIZE, 0);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(window->size(), start.size() + QSize(8, 8));
    EXPECT_EQ(window->pos(), frame);
    key(Qt::Key_Right);
    EXPECT_EQ(window->size(), start.size() + QSize(8, 8)) << "after Return the keys are the window's again";

    d.SendMessage(WM_SYSCOMMAND, SC_MOVE, 0);
    QWidget* list = WidgetOf(&DayList(d));
    const QPoint at = list->rect().center();
    QTest::mousePress(list, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 20)), list->mapToGlobal(QPointF(at + QPoint(30, 20))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(list, &move);
    QTest::mouseRelease(list, Qt::LeftButton, {}, at + QPoint(30, 20));
    EXPECT_EQ(window->pos(), frame + QPoint(30, 20));
    EXPECT_EQ(DayList(d).GetSelectedCount(), 0u) << "the press was the move's, not the list's";
    EXPECT_FALSE(d.IsEnded());
}

TEST_F(WindowTest, KeyboardOpensTheSystemMenuToo)
{
    CDialog& d = Start();
    Focus(EditOf(d, IDC_SEARCH_TEXT));
    QTest::keyClick(WidgetOf(&EditOf(d, IDC_SEARCH_TEXT)), Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(WidgetOf(&EditOf(d, IDC_SEARCH_TEXT)), Qt::Key_Menu);
    EXPECT_EQ(seams.menus.size(), 2u);
    EXPECT_TRUE(seams.modalDialogs.empty());
}

TEST_F(WindowTest, EveryWayOfEndingEnds)
{
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        CDialog& d = Start();
        WidgetOf(&d)->show();
        ending.run(seams, d);
        EXPECT_TRUE(d.IsEnded());
        EXPECT_EQ(d.GetResult(), IDCANCEL);
        d.DestroyWindow();
        dlg.reset();
    }
}

TEST_F(WindowTest, TheCloseBoxGoesThroughTheProgramsOwnExit)
{
    CDialog& d = Start();
    WidgetOf(&d)->show();
    QCloseEvent close;
    QCoreApplication::sendEvent(WidgetOf(&d), &close);
    EXPECT_FALSE(close.isAccepted()) << "Qt does not close the window behind the program's back";
    EXPECT_TRUE(d.IsEnded());
}

TEST_F(WindowTest, EnterNeverEnds)
{
    CDialog& d = Start();
    for (CWnd* control :
         std::initializer_list<CWnd*>{&EditOf(d, IDC_SEARCH_TEXT), &EditOf(d, IDC_HEIGHT), &EditOf(d, IDC_WEIGHT),
                                      &CategoryList(d), &FoodList(d), &DayList(d)}) {
        Focus(*control);
        QTest::keyClick(WidgetOf(control), Qt::Key_Return);
        EXPECT_FALSE(d.IsEnded()) << control->GetDlgCtrlID();
    }
}

TEST_F(WindowTest, HelpOpensThePageNextToTheProgramWhenThereIsOne)
{
    CDialog& d = Start();
    Focus(CategoryList(d));
    QTest::keyClick(WidgetOf(&CategoryList(d)), Qt::Key_F1);
    EXPECT_TRUE(seams.opened.empty());

    WriteFile("Minvaro.html", "<p>Hulp</p>");
    QTest::keyClick(WidgetOf(&CategoryList(d)), Qt::Key_F1);
    ASSERT_EQ(seams.opened.size(), 1u);
    EXPECT_EQ(seams.opened[0], (dir / "Minvaro.html").string());
    EXPECT_FALSE(d.IsEnded());
}

TEST_F(WindowTest, HelpWithNothingToShowItSaysWhereThePageIs)
{
    WriteFile("Minvaro.html", "<p>Hulp</p>");
    CDialog& d = Start();
    seams.desktopOpens = false;
    Focus(CategoryList(d));
    QTest::keyClick(WidgetOf(&CategoryList(d)), Qt::Key_F1);
    const std::vector<std::string> texts = seams.TakeBoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find((dir / "Minvaro.html").string()), std::string::npos) << texts[0];
    EXPECT_FALSE(d.IsEnded());
}

} // namespace
