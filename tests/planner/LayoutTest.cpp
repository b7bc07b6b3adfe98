// The main window's size: the lists take the room it gains, the other controls keep their places
// to the nearest edge, it is never smaller than its template, and its size comes back at the next
// start.
#include "PlannerFixture.h"

#include <QScreen>
#include <QTreeWidget>

#include <filesystem>

namespace {

const char* const kLayoutCatalogue = "[Fruit]\n\"Appel, een heel lange beschrijving van een middelgrote appel\" 0.5\n";

class LayoutTest : public PlannerTest {
protected:
    // Ends the program as Escape does and starts it again on the same data folder, with these
    // settings when given.
    CDialog& Restart(const char* settings = nullptr)
    {
        kEndings[0].run(seams, *dlg);
        dlg->DestroyWindow();
        dlg.reset();
        if (settings)
            dir.Write("minvaro.ini", settings);
        CDialog& d = Start();
        WidgetOf(&d)->show();
        return d;
    }
    QRect Geometry(int id) const { return WidgetOf(dlg->GetDlgItem(id))->geometry(); }
    QSize TemplateSize() const
    {
        CRect size(0, 0, 301, 316);
        dlg->MapDialogRect(&size);
        return {size.Width(), size.Height()};
    }
};

} // namespace

TEST_F(LayoutTest, TheListsTakeTheRoomAndTheOtherControlsKeepTheirEdges)
{
    CDialog& d = StartWith(kLayoutCatalogue);
    QWidget* window = WidgetOf(&d);
    ASSERT_EQ(window->size(), TemplateSize());
    EXPECT_EQ(window->minimumSize(), TemplateSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* days = static_cast<QTreeWidget*>(WidgetOf(&DayList(d)));
    const int description = days->columnWidth(0);
    const int points = days->columnWidth(1);

    struct Follows {
        int id;
        int left, top, width, height; // how much of the growth (200 wide, 150 high) each side takes
    };
    const Follows follows[] = {
        {IDC_CATEGORY_LIST, 0, 0, 100, 75}, {IDC_FOOD_LIST, 100, 0, 100, 75}, {IDC_SEARCH_TEXT, 0, 75, 0, 0},
        {IDC_RESET, 0, 75, 0, 0},           {IDC_ADD, 200, 75, 0, 0},         {IDC_REMOVE, 200, 75, 0, 0},
        {IDC_DAY_LIST, 0, 75, 200, 75},     {IDC_HEIGHT, 0, 150, 0, 0},       {IDC_BMI, 200, 150, 0, 0},
        {IDC_BMI_GROUP, 0, 150, 200, 0},    {IDC_TOTAL, 0, 150, 0, 0},        {IDC_DATE_PICKER, 200, 150, 0, 0},
        {IDC_DAY_BACK, 200, 150, 0, 0},     {IDC_SAVE, 200, 150, 0, 0},       {IDCANCEL, 200, 150, 0, 0},
        {IDC_MAIL_LINK, 0, 150, 0, 0},
    };
    std::vector<QRect> before;
    for (const Follows& f : follows)
        before.push_back(Geometry(f.id));

    window->resize(TemplateSize() + QSize(200, 150));
    for (std::size_t i = 0; i < std::size(follows); ++i) {
        const Follows& f = follows[i];
        SCOPED_TRACE(f.id);
        const QRect now = Geometry(f.id);
        EXPECT_EQ(now.left() - before[i].left(), f.left);
        EXPECT_EQ(now.top() - before[i].top(), f.top);
        EXPECT_EQ(now.width() - before[i].width(), f.width);
        EXPECT_EQ(now.height() - before[i].height(), f.height);
    }
    EXPECT_EQ(days->columnWidth(0), description + 200) << "a long description is no longer cut";
    EXPECT_EQ(days->columnWidth(1), points);

    // An odd growth: the two top lists still meet, and the food list ends at the same margin.
    window->resize(TemplateSize() + QSize(201, 151));
    EXPECT_EQ(Geometry(IDC_FOOD_LIST).right(), window->width() - 1 - (TemplateSize().width() - 1 - before[1].right()));
    EXPECT_EQ(Geometry(IDC_FOOD_LIST).left() - Geometry(IDC_CATEGORY_LIST).right(),
              before[1].left() - before[0].right());

    // Never below the template, which is where every control started.
    window->resize(100, 100);
    EXPECT_EQ(window->size(), TemplateSize());
    for (std::size_t i = 0; i < std::size(follows); ++i)
        EXPECT_EQ(Geometry(follows[i].id), before[i]) << follows[i].id;
    EXPECT_EQ(days->columnWidth(0), description);

    // Maximised from the window's menu: the lists grow to the screen.
    d.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ProcessEvents();
    EXPECT_TRUE(d.IsZoomed());
    if (window->size() != TemplateSize()) { // the offscreen screen may be no larger than the window
        EXPECT_GT(Geometry(IDC_DAY_LIST).width(), before[6].width());
    }
    d.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessEvents();
    EXPECT_FALSE(d.IsZoomed());
}

TEST_F(LayoutTest, TheSizeComesBackAtTheNextStart)
{
    CDialog* d = &StartWith(kLayoutCatalogue);
    const QSize least = TemplateSize();
    WidgetOf(d)->resize(least + QSize(120, 80));
    d = &Restart();
    EXPECT_EQ(WidgetOf(d)->size(), least + QSize(120, 80));
    const std::string kept =
        "[Venster]\nGrootte=" + std::to_string(least.width() + 120) + "x" + std::to_string(least.height() + 80) + "\n";
    EXPECT_EQ(dir.Read("minvaro.ini"), kept);

    // Maximised, the size it had before is kept too.
    d->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ProcessEvents();
    d = &Restart();
    EXPECT_TRUE(d->IsZoomed());
    EXPECT_EQ(dir.Read("minvaro.ini"), "[Venster]\nGrootte=" + std::to_string(least.width() + 120) + "x" +
                                           std::to_string(least.height() + 80) + "\nGemaximaliseerd=1\n");
    d->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ProcessEvents();
    EXPECT_EQ(WidgetOf(d)->size(), least + QSize(120, 80));

    // Back at the template's size, nothing of it is a setting any more.
    WidgetOf(d)->resize(least);
    d = &Restart();
    EXPECT_EQ(dir.Read("minvaro.ini").find("Grootte"), std::string::npos);
    EXPECT_EQ(dir.Read("minvaro.ini").find("Gemaximaliseerd"), std::string::npos);

    // What no size is, or one the window cannot have, gives a window it can have.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    struct Case {
        std::string setting;
        QSize size;
    };
    const Case cases[] = {
        {"Grootte=groot", least},
        {"Grootte=0x0", least},
        {"Grootte=-5x900", least},
        {"Grootte=100x100", least},
        {"Grootte=900x", least},
        {"Grootte=600x600 meer", least},
        {"Grootte=99999x99999", screen.expandedTo(least)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        d = &Restart(("[Venster]\n" + c.setting + "\n").c_str());
        EXPECT_EQ(WidgetOf(d)->size(), c.size);
    }
}
