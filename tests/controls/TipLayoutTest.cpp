// What a tip shows and how: its text (also from the parent), two-part texts, size, placement,
// font and painting.
#include "TipWindowFixture.h"

#include "toolkit/Desktop.h"
#include "toolkit/qt/Glue.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

// Restores the application's font and colours, which some tests change as a desktop would.
class DesktopLook {
public:
    // Copies the look as it is now, so an object has to be declared before the first change a test
    // makes.
    DesktopLook() : m_font(QApplication::font()), m_palette(QApplication::palette()) {}
    // Runs at the end of the test, also when an ASSERT leaves it early. The events are processed
    // here so that the change back is applied before the next test.
    ~DesktopLook()
    {
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
        ProcessEvents();
    }
    static void SetTipColours(QColor back, QColor text)
    {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::ToolTipBase, back);
        palette.setColor(QPalette::ToolTipText, text);
        QApplication::setPalette(palette);
    }

private:
    QFont m_font;
    QPalette m_palette;
};

LOGFONT StatusFont()
{
    NONCLIENTMETRICS ncm;
    // The call needs the structure's size in cbSize beforehand, as Windows tells the versions of
    // the structure apart by it.
    ncm.cbSize = sizeof ncm;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
    return ncm.lfStatusFont;
}

LOGFONT FontOf(const char* face, int height)
{
    LOGFONT lf;
    lf.lfHeight = height;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

::testing::AssertionResult SameFont(const LOGFONT& a, const LOGFONT& b)
{
    // Only height, weight, italic and face count. The failure text names face and height alone, so
    // two fonts differing in weight or slant look the same in it.
    if (a.lfHeight == b.lfHeight && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
        std::strcmp(a.lfFaceName, b.lfFaceName) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.lfFaceName << " " << a.lfHeight << " is not " << b.lfFaceName << " "
                                         << b.lfHeight;
}

// A text's extent in a font, on one line per line feed, nothing wrapped.
CSize Unwrapped(const CString& text, CFont& font)
{
    // The width of 100000 gives long lines room, DT_CALCRECT measures without drawing, and
    // DT_NOPREFIX counts an & as a character. The result is a second opinion on the size, reached
    // without the tip's own measuring.
    CWindowDC dc(nullptr);
    dc.SelectObject(&font);
    CRect r(0, 0, 100000, 0);
    dc.DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    return r.Size();
}

// The popup's size for a text of that extent: 2 + 3 pixels of margin each way.
CSize WithMargins(CSize text)
{
    return {text.cx + 5, text.cy + 5};
}

std::string ShownText(CWnd& tip)
{
    return WidgetOf(&tip)->accessibleName().toStdString();
}

// Leaves room for slightly lighter pixels, yet a dark blue text such as (0, 0, 160) does not count
// as black.
bool IsBlack(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

// ---- texts --------------------------------------------------------------------------------

TEST(TipWindowGetField, CutsATextAtEverySeparator)
{
    // Fields count from 0. A text ending in a separator has an empty last field, and a field
    // number outside the text, -1 included, gives an empty string as well. Only the given
    // separator cuts: with \r, the line feed in the last row but one is ordinary text.
    const struct {
        const char* text;
        int field;
        char sep;
        const char* expected;
    } rows[] = {
        {"een", 0, '\n', "een"},
        {"een", 1, '\n', ""},
        {"een\ntwee", 0, '\n', "een"},
        {"een\ntwee", 1, '\n', "twee"},
        {"een\ntwee", 2, '\n', ""},
        {"een\n", 0, '\n', "een"},
        {"een\n", 1, '\n', ""},
        {"een\n\ndrie", 1, '\n', ""},
        {"een\n\ndrie", 2, '\n', "drie"},
        {"\n", 0, '\n', ""},
        {"", 0, '\n', ""},
        {"een\rtwee\rdrie", 2, '\r', "drie"},
        {"een\ntwee\rdrie", 1, '\r', "drie"},
        {"een", -1, '\n', ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CTipWindow::GetField(row.text, row.field, row.sep), row.expected)
            << "field " << row.field << " of \"" << row.text << "\"";
}

TEST_F(TipWindowTest, AsksTheParentForTheTextOfACallbackToolAtEveryShowingAndPaint)
{
    // The tool id 5 and the control id kOff are told apart below: the request carries the control
    // in idFrom, and 5 is recorded beside it.
    tips().AddTool(Item(kOff), LPSTR_TEXTCALLBACK, nullptr, 5);
    const struct {
        const char* answer;
        std::function<void(TOOLTIPTEXTA&)> fill;
        const char* shown; // empty: no tip
    } rows[] = {
        {"a text pointer", [](TOOLTIPTEXTA& t) { t.lpszText = "Van de ouder"; }, "Van de ouder"},
        {"its buffer", [](TOOLTIPTEXTA& t) { std::strcpy(t.szText, "Uit de buffer"); }, "Uit de buffer"},
        {"a string number",
         [](TOOLTIPTEXTA& t) {
             t.hinst = AfxGetResourceHandle();
             t.lpszText = MAKEINTRESOURCE(kStringOne);
         },
         "Tekst uit de tabel"},
        {"a missing string number",
         [](TOOLTIPTEXTA& t) {
             t.hinst = AfxGetResourceHandle();
             t.lpszText = MAKEINTRESOURCE(kNoString);
         },
         ""},
        {"nothing", [](TOOLTIPTEXTA&) {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        Reset();
        dlg->answer = row.fill;
        dlg->requests.clear();
        dlg->requestIds.clear();
        MoveMouse(Inside(kOff));
        Tick(1);
        ASSERT_FALSE(dlg->requests.empty());
        // The dialog keeps the request as it arrived, before fill writes into it, so these checks
        // show that the tip hands over a blank structure with no leftovers from the row before.
        const TOOLTIPTEXTA& asked = dlg->requests.front();
        EXPECT_EQ(asked.hdr.hwndFrom, tips().m_hWnd);
        EXPECT_EQ(asked.hdr.idFrom, static_cast<UINT_PTR>(kOff));
        EXPECT_EQ(asked.hdr.code, TTN_NEEDTEXTA);
        EXPECT_EQ(asked.lpszText, nullptr);
        EXPECT_STREQ(asked.szText, "");
        EXPECT_EQ(asked.hinst, nullptr);
        EXPECT_EQ(asked.uFlags, 0u);
        EXPECT_EQ(dlg->requestIds.front(), 5u);
        // An empty answer, or a string number that is not in the table, means no popup at all.
        EXPECT_EQ(Shown(), *row.shown != '\0');
        if (Shown()) {
            EXPECT_EQ(ShownText(tips()), row.shown);
            const std::size_t asks = dlg->requests.size();
            Render();
            EXPECT_EQ(dlg->requests.size(), asks + 1) << "asked anew at the paint";
        }
    }
}

TEST_F(TipWindowTest, AClickOnATwoPartTipSwapsItsParts)
{
    // A carriage return separates the parts, a line feed only breaks a line. The first part gets
    // two blanks behind it and the second two in front; a third part is never shown, and a
    // trailing separator still makes a second part, of blanks alone.
    const struct {
        int id;
        const char* text; // null: string kStringTwo
        const char* first;
        const char* second;
    } rows[] = {
        {kFirst, nullptr, "Eerste deel  ", "  Tweede deel"},
        {kSecond, "Een\nregel\rTwee\rDrie", "Een\nregel  ", "  Twee"},
        {kWide, "Alleen\r", "Alleen  ", "  "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        if (row.text)
            tips().AddTool(Item(row.id), row.text);
        else
            tips().AddTool(Item(row.id), kStringTwo);
        Reset();
        ShowTipOf(row.id);
        EXPECT_EQ(ShownText(tips()), row.first);
        EXPECT_TRUE(tips().m_bHasMore);
        // One tick of this timer brings the time shown to 500, the figure that has to survive the
        // clicks below.
        Tick(2);
        const CPoint topLeft = TipRect().TopLeft();

        // Two clicks: the first goes to the second part, the next one back. The corner must stay
        // put while the size follows the part, so the tip's rectangle is read anew for the
        // pointer.
        for (const char* part : {row.second, row.first}) {
            MoveMouse(TipRect().TopLeft() + CPoint(2, 2));
            QTest::mouseClick(WidgetOf(&tips()), Qt::LeftButton, {}, QPoint(2, 2));
            EXPECT_TRUE(Shown());
            EXPECT_EQ(ShownText(tips()), part);
            EXPECT_EQ(tips().m_bSecondPart, part == row.second);
            EXPECT_EQ(TipRect().TopLeft(), topLeft);
            EXPECT_EQ(TipRect().Size(), WithMargins(Unwrapped(part, tips().m_font)));
            EXPECT_TRUE(Running(2));
            EXPECT_EQ(tips().m_nElapsed, 500u) << "the time shown goes on";
        }
    }
    // A tip shown anew starts with the first part.
    Reset();
    MoveMouse(Inside(kFirst));
    // Set by hand, as if the last tip had been left on its second part; showing a tip has to reset
    // it.
    tips().m_bSecondPart = TRUE;
    Tick(1);
    EXPECT_EQ(ShownText(tips()), "Eerste deel  ");
}

// ---- size and placement --------------------------------------------------------------------

TEST_F(TipWindowTest, ATipFitsItsTextUnwrappedWithinTheMargins)
{
    const struct {
        int id;
        const char* text;
        const char* drawn;
        int lines;
    } rows[] = {
        {kFirst, "Gegevens opslaan", "Gegevens opslaan", 1},
        {kSecond,
         "Het totaal aantal punten dat\nper dag genuttigd mag worden\nvoor een afvallend dieet is \nmaximaal 40 "
         "Punten.",
         nullptr, 4},
        {kWide, "Eerste deel\rTweede deel", "Eerste deel  ", 1},
    };
    const int lineHeight = Unwrapped("X", tips().m_font).cy;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        tips().AddTool(Item(row.id), row.text);
        Reset();
        ShowTipOf(row.id);
        const CSize text = Unwrapped(row.drawn ? row.drawn : row.text, tips().m_font);
        EXPECT_EQ(TipRect().Size(), WithMargins(text));
        // Proves that nothing wrapped: the four-line text is exactly four times as high as a
        // single X.
        EXPECT_EQ(text.cy, row.lines * lineHeight);
    }
    // The first part keeps room for the triangle after its text.
    EXPECT_GE(Unwrapped("Eerste deel  ", tips().m_font).cx, Unwrapped("Eerste deel", tips().m_font).cx + 6);
}

TEST_F(TipWindowTest, PlacesATipOnTheScreenAndAboveItsControlWhenItWouldCrossTheBottom)
{
    tips().AddTool(Item(kFirst), "Een");
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    CRect control;
    Item(kFirst)->GetWindowRect(&control);
    // pt is the corner the tip would like to have; expected is left, top, right, bottom for a
    // height of 20. At (cx - 10, 120) a tip 50 wide would end at cx + 40, so it moves left to cx -
    // 50. One wider than the screen starts at 0 and runs off the right. Ending exactly on an edge
    // is no crossing, but from cy - 10 the tip would end at cy + 10, so it goes above the control.
    const struct {
        const char* where;
        CPoint pt;
        int width;
        CRect expected;
    } rows[] = {
        {"room enough", {100, 120}, 50, {100, 120, 150, 140}},
        {"ends at the right edge", {cx - 50, 120}, 50, {cx - 50, 120, cx, 140}},
        {"crosses the right edge", {cx - 10, 120}, 50, {cx - 50, 120, cx, 140}},
        {"wider than the screen", {30, 120}, cx + 40, {0, 120, cx + 40, 140}},
        {"ends at the bottom", {100, cy - 20}, 50, {100, cy - 20, 150, cy}},
        {"crosses the bottom", {100, cy - 10}, 50, {100, control.top - 20, 150, control.top}},
        {"crosses the corner", {cx - 10, cy - 10}, 50, {cx - 50, control.top - 20, cx, control.top}},
    };
    for (const auto& row : rows) {
        const CRect size(0, 0, row.width, 20);
        EXPECT_EQ(tips().CalcTipPosition(row.pt, ToolOf(kFirst), &size), row.expected) << row.where;
    }
}

TEST_F(TipWindowTest, ATipAtTheBottomRightOfTheScreenShowsAboveItsControlEndingAtTheEdge)
{
    tips().AddTool(Item(kWide), "Een uitleg die breder is dan de afstand tot de rand");
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    CRect wide;
    Item(kWide)->GetWindowRect(&wide);
    QWidget* dialog = WidgetOf(dlg.get());
    // Shifts the dialog by the distance between the control's corner and the wanted one, so that
    // the control ends 4 pixels from both edges of the screen.
    dialog->move(dialog->x() + cx - 4 - wide.right, dialog->y() + cy - 4 - wide.bottom);
    ProcessEvents();
    Item(kWide)->GetWindowRect(&wide);
    ASSERT_EQ(wide.BottomRight(), CPoint(cx - 4, cy - 4));

    // The pointer sits near the control's right end, with too little room to its right for the
    // long text and too little below for the tip, so both corrections apply.
    MoveMouse(Inside(kWide, wide.Width() - 3, 4));
    Tick(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipRect().right, cx);
    EXPECT_EQ(TipRect().bottom, wide.top);
}

// Two monitors side by side (UseTwoMonitors): the tip stays on the monitor the pointer is on,
// within that monitor's own edges, and never on the other one.
TEST_F(TipWindowTest, ATipStaysOnTheMonitorUnderThePointer)
{
    tips().AddTool(Item(kFirst), "Een");
    QWidget* dialog = WidgetOf(dlg.get());
    dialog->move(1600, 400); // on the right monitor
    ProcessEvents();
    CRect control;
    Item(kFirst)->GetWindowRect(&control);
    ASSERT_GE(control.left, kRightMonitor.left);
    const int r = kRightMonitor.right, b = kRightMonitor.bottom;
    // The edges that count are those of the pointer's monitor, not of the control's. In the last
    // row the pointer is at (100, 1010) on the left monitor while the control is on the right one:
    // the tip keeps x = 100 and takes only its top, control.top - 20, from the control. From 1270
    // it would reach 1320, so it is moved back to end at 1280, where the right monitor begins.
    const struct {
        const char* where;
        CPoint pointer;
        int width;
        CRect expected;
    } rows[] = {
        {"room enough on the right monitor", {1500, 300}, 50, {1500, 320, 1550, 340}},
        {"crosses the right monitor's right edge", {r - 10, 300}, 50, {r - 50, 320, r, 340}},
        {"wider than the right monitor", {1500, 300}, 1100, {1280, 320, 2380, 340}},
        {"crosses the right monitor's bottom, above the left one's",
         {1500, b - 10},
         50,
         {1500, control.top - 20, 1550, control.top}},
        {"at the left monitor's right edge, not onto the right one", {1270, 300}, 50, {1230, 320, 1280, 340}},
        {"at the left monitor's bottom, below the right one's",
         {100, 1010},
         50,
         {100, control.top - 20, 150, control.top}},
    };
    for (const auto& row : rows) {
        const CRect size(0, 0, row.width, 20);
        EXPECT_EQ(tips().CalcTipPosition(row.pointer + CPoint(0, 20), ToolOf(kFirst), &size), row.expected)
            << row.where;
    }
    // Above its control a tip keeps to the top edge of the monitor.
    dialog->move(1600, kRightMonitor.top - 10);
    ProcessEvents();
    const CRect size(0, 0, 50, 20);
    EXPECT_EQ(tips().CalcTipPosition(CPoint(1700, b + 10), ToolOf(kFirst), &size).top, kRightMonitor.top);
}

TEST_F(TipWindowTest, ATipAtTheRightMonitorsRightEdgeShowsInsideItBelowThePointer)
{
    tips().AddTool(Item(kWide), "Een uitleg die breder is dan de afstand tot de rand");
    CRect wide;
    Item(kWide)->GetWindowRect(&wide);
    QWidget* dialog = WidgetOf(dlg.get());
    // The control ends 4 pixels before the monitor's right edge but at a height of 500, away from
    // its bottom, so only the sideways correction is needed.
    dialog->move(dialog->x() + kRightMonitor.right - 4 - wide.right, dialog->y() + 500 - wide.bottom);
    ProcessEvents();
    Item(kWide)->GetWindowRect(&wide);
    ASSERT_EQ(wide.right, kRightMonitor.right - 4);

    const CPoint pointer = Inside(kWide, wide.Width() - 3, 4);
    MoveMouse(pointer);
    Tick(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(TipRect().right, kRightMonitor.right);
    EXPECT_GE(TipRect().left, kRightMonitor.left);
    EXPECT_EQ(TipRect().top, pointer.y + 20);
}

TEST_F(TipWindowTest, ADerivedTipWindowDecidesWhereItsTipsGoAndHowLargeTheyAre)
{
    tips().AddTool(Item(kFirst), "Een");
    // Measuring and placing can be replaced separately; the popup takes the measured 77 x 33 from
    // (10, 300), hence right 87 and bottom 333.
    tips().measure = [](const CString&, int) { return CRect(0, 0, 77, 33); };
    tips().place = [](CPoint, const CTipTool*, LPCRECT size) { return CRect(CPoint(10, 300), CRect(*size).Size()); };
    ShowTipOf(kFirst);
    EXPECT_EQ(TipRect(), CRect(10, 300, 87, 333));
}

// ---- font ---------------------------------------------------------------------------------

TEST_F(TipWindowTest, TheTipTakesTheSystemStatusFontAndFollowsItsChanges)
{
    EXPECT_TRUE(SameFont(tips().m_logFont, StatusFont()));
    EXPECT_TRUE(tips().m_bSystemFont);
    // Taken before the font changes; the same text must come out larger afterwards, which shows
    // that measuring uses the new font.
    const CSize before = tips().CalcTipRect("Gegevens opslaan", 0).Size();

    DesktopLook look;
    QApplication::setFont(QFont("DejaVu Serif", 15));
    ProcessEvents();
    EXPECT_STREQ(tips().m_logFont.lfFaceName, "DejaVu Serif");
    EXPECT_TRUE(SameFont(tips().m_logFont, StatusFont()));
    const CSize after = tips().CalcTipRect("Gegevens opslaan", 0).Size();
    EXPECT_GT(after.cx, before.cx);
    EXPECT_GT(after.cy, before.cy);
}

TEST_F(TipWindowTest, TheDesktopsFontAndColourChangesReachTheWindowsOnceAppliedAndOnceEach)
{
    DesktopLook look;
    QApplication::setFont(QFont("DejaVu Serif", 12));
    DesktopLook::SetTipColours(Qt::white, Qt::black);
    DesktopLook::SetTipColours(Qt::yellow, Qt::black);
    EXPECT_TRUE(dlg->settingChanges.empty()) << "not before Qt has applied the change";
    ProcessEvents();
    // The two messages may come in either order, so they are sorted: 0 stands for the colours and
    // SPI_SETNONCLIENTMETRICS for the font.
    std::sort(dlg->settingChanges.begin(), dlg->settingChanges.end());
    EXPECT_EQ(dlg->settingChanges, (std::vector<WPARAM>{0, SPI_SETNONCLIENTMETRICS}));
}

TEST_F(TipWindowTest, AFontSetFromOutsideIsCopiedAndKeptAcrossSettingChanges)
{
    DesktopLook look;
    // On the heap so that it can be destroyed in the middle of the test, while the tip goes on
    // using its copy.
    auto sent = std::make_unique<CFont>();
    const LOGFONT mono = FontOf("DejaVu Sans Mono", -15);
    sent->CreateFontIndirect(&mono);
    tips().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(sent->GetSafeHandle()), TRUE);
    const auto own = reinterpret_cast<HFONT>(tips().SendMessage(WM_GETFONT));
    EXPECT_NE(own, sent->GetSafeHandle());
    sent.reset(); // the sender's font may go; the tip keeps its copy
    LOGFONT got;
    ASSERT_TRUE(GetObject(own, sizeof got, &got));
    EXPECT_TRUE(SameFont(got, mono));
    EXPECT_FALSE(tips().m_bSystemFont);

    QApplication::setFont(QFont("DejaVu Serif", 13));
    ProcessEvents();
    EXPECT_TRUE(SameFont(tips().m_logFont, mono));

    // Set to what the system's font is now, the font follows the system again.
    CFont system;
    // Read after the change to DejaVu Serif, so the font sent equals the system's font of this
    // moment. The tip has to see this from the font's description and not from the handle, as
    // system is a font of the test's own.
    const LOGFONT now = StatusFont();
    system.CreateFontIndirect(&now);
    tips().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(system.GetSafeHandle()), TRUE);
    EXPECT_TRUE(tips().m_bSystemFont);
    QApplication::setFont(QFont("DejaVu Sans", 11));
    ProcessEvents();
    EXPECT_STREQ(tips().m_logFont.lfFaceName, "DejaVu Sans");
    EXPECT_TRUE(SameFont(tips().m_logFont, StatusFont()));
}

TEST_F(TipWindowTest, SetFontWithSomethingElseThanAFontGivesTheSystemFont)
{
    int notAFont = 0; // stands for a handle of a font deleted since
    for (const HFONT handle : {HFONT(nullptr), reinterpret_cast<HFONT>(&notAFont)}) {
        CFont mono;
        const LOGFONT lf = FontOf("DejaVu Sans Mono", -15);
        mono.CreateFontIndirect(&lf);
        tips().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(mono.GetSafeHandle()), TRUE);
        // Makes sure the round starts from a font that is not the system's, or the fall back to it
        // would prove nothing.
        ASSERT_FALSE(tips().m_bSystemFont);

        tips().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
        EXPECT_TRUE(SameFont(tips().m_logFont, StatusFont()));
        EXPECT_TRUE(tips().m_bSystemFont);
        EXPECT_NE(tips().SendMessage(WM_GETFONT), 0);
    }
}

// ---- painting -----------------------------------------------------------------------------

TEST_F(TipWindowTest, PaintsAFramedBoxInTheToolsColoursLookingUpTheSystemsAtEveryPaint)
{
    DesktopLook look;
    DesktopLook::SetTipColours(QColor(255, 255, 225), Qt::black);
    tips().AddTool(Item(kFirst), "Gegevens opslaan");
    // The colours are taken when a tool is added: kFirst was added before and keeps the system's,
    // kSecond is added after and gets these.
    tips().m_crBack = RGB(200, 220, 255);
    tips().m_crText = RGB(0, 0, 160);
    tips().AddTool(Item(kSecond), "Eigen kleuren");

    // Goes from the outside in: a black frame one pixel wide, then margin pixels in the exact
    // background colour, then at least 20 differing pixels as a sign of text. The first mismatch
    // is returned with its place.
    const auto framed = [](const QImage& image, QRgb inside) {
        const int w = image.width(), h = image.height();
        for (int x = 0; x < w; ++x)
            for (int y : {0, h - 1})
                if (!IsBlack(image.pixel(x, y)))
                    return testing::AssertionFailure() << "frame at " << x << "," << y;
        for (int y = 0; y < h; ++y)
            for (int x : {0, w - 1})
                if (!IsBlack(image.pixel(x, y)))
                    return testing::AssertionFailure() << "frame at " << x << "," << y;
        // The margins hold no text: the row and column inside the frame are the background.
        for (int x = 1; x < w - 1; ++x)
            for (int y : {1, h - 2})
                if (image.pixel(x, y) != inside)
                    return testing::AssertionFailure() << "margin at " << x << "," << y;
        for (int y = 1; y < h - 1; ++y)
            if (image.pixel(1, y) != inside)
                return testing::AssertionFailure() << "margin at 1," << y;
        int text = 0;
        for (int y = 2; y < h - 3; ++y)
            for (int x = 2; x < w - 3; ++x)
                text += image.pixel(x, y) != inside ? 1 : 0;
        if (text < 20)
            return testing::AssertionFailure() << "no text";
        return testing::AssertionSuccess();
    };

    ShowTipOf(kFirst);
    QImage image = Render();
    EXPECT_EQ(image.size(), QSize(TipRect().Width(), TipRect().Height()));
    EXPECT_TRUE(framed(image, qRgb(255, 255, 225)));

    // The tip is not shown anew here; the next paint alone has to pick up the new colours.
    DesktopLook::SetTipColours(QColor(230, 255, 230), Qt::darkGreen);
    EXPECT_TRUE(framed(Render(), qRgb(230, 255, 230))) << "the colours of the moment";

    MoveMouse(Inside(kSecond));
    Tick(1);
    image = Render();
    EXPECT_TRUE(framed(image, qRgb(200, 220, 255)));
    bool blueText = false;
    // The tool's text colour is (0, 0, 160) and its background (200, 220, 255), so low red with
    // high blue can only be text.
    for (int y = 2; y < image.height() - 3; ++y)
        for (int x = 2; x < image.width() - 3; ++x)
            blueText |= qBlue(image.pixel(x, y)) > 100 && qRed(image.pixel(x, y)) < 60;
    EXPECT_TRUE(blueText);
}

TEST_F(TipWindowTest, TheTriangleOfATwoPartTextPointsToTheOtherPart)
{
    DesktopLook look;
    DesktopLook::SetTipColours(QColor(255, 255, 225), Qt::blue); // black is then only the frame and triangle
    tips().AddTool(Item(kFirst), kStringTwo);
    ShowTipOf(kFirst);
    CWindowDC dc(nullptr);
    dc.SelectObject(&tips().m_font);
    // The triangle is drawn over the two blanks that the parts carry, so their extent marks where
    // to look for it.
    const CSize spaces = dc.GetTextExtent("  ");

    // Black in the band of the two filler spaces on the first line: at the right end of the
    // first part, at the left end of the second.
    const auto blackIn = [&](const QImage& image, int left, int right) {
        int n = 0;
        for (int y = 2; y < 2 + spaces.cy; ++y)
            for (int x = left; x < right; ++x)
                n += IsBlack(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    QImage image = Render();
    const int w = image.width();
    // w - 3 is where the right margin begins. With blanks 8 wide the band is w - 11 to w - 3, and
    // its right half, from w - 7, must hold the triangle. The full width at the other end must
    // have no black.
    EXPECT_GT(blackIn(image, w - 3 - spaces.cx / 2, w - 3), 8);
    EXPECT_EQ(blackIn(image, 2, 2 + spaces.cx), 0);

    MoveMouse(TipRect().TopLeft() + CPoint(2, 2));
    QTest::mouseClick(WidgetOf(&tips()), Qt::LeftButton, {}, QPoint(2, 2));
    image = Render();
    // After the click the tip may have another width, so the bounds come from the new image; the
    // triangle is now on the left.
    EXPECT_GT(blackIn(image, 2, 2 + spaces.cx / 2), 8);
    EXPECT_EQ(blackIn(image, image.width() - 3 - spaces.cx, image.width() - 3), 0);
}

TEST_F(TipWindowTest, RendersLikeTheReferenceImages)
{
    DesktopLook look;
    DesktopLook::SetTipColours(QColor(255, 255, 225), Qt::black);
    CFont font;
    // A fixed font and fixed colours keep the render from depending on the desktop's settings.
    const LOGFONT lf = FontOf("DejaVu Sans", -12);
    font.CreateFontIndirect(&lf);
    tips().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
    tips().AddTool(Item(kFirst), kStringTwo);
    tips().AddTool(Item(kSecond), "Vet & suiker:\tmatig\nMaximaal 40 punten per dag.");

    const struct {
        int id;
        int clicks;
        const char* file;
    } rows[] = {
        {kFirst, 0, "tip-first-part.png"},
        {kFirst, 1, "tip-second-part.png"},
        {kSecond, 0, "tip-two-lines.png"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        Reset();
        ShowTipOf(row.id);
        for (int i = 0; i < row.clicks; ++i) {
            MoveMouse(TipRect().TopLeft() + CPoint(2, 2));
            QTest::mouseClick(WidgetOf(&tips()), Qt::LeftButton, {}, QPoint(2, 2));
        }
        const QImage actual = Render();
        // Converted because comparing two QImages takes their format into account. A reference
        // that cannot be loaded gives a null image, which differs from the render and so fails the
        // test too.
        const QImage expected =
            QImage(QString(MINVARO_CONTROLS_DATA "/") + row.file).convertToFormat(QImage::Format_RGB32);
        if (actual != expected) {
            // The render is kept in the temporary directory, so that it can be laid beside the
            // reference image.
            const QString kept = QDir::temp().filePath(row.file);
            actual.save(kept);
            ADD_FAILURE() << "the tip differs from " << row.file << "; this render is in " << kept.toStdString();
        }
    }
}
