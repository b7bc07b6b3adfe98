// The hyperlink label: its colours and underline by state, its size fitted to the caption, the
// pointer and the tooltip, and a click through the shell and its fallback.
#include "controls/LinkLabel.h"
#include "LinksTest.h"
#include "support/Palettes.h"
#include "toolkit/qt/Glue.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the hyperlink label with Qt mouse events and window messages, and checks both what it
// reports and the pixels it draws. The fixture creates the dialog and puts lambdas in the
// application's seams for the shell, the registry and program starts; these read the fixture's
// members at the time of the call. A test attaches a label to one of the dialog's statics, sets
// the answers it wants, moves or clicks, and then looks at what was opened, started, beeped or
// boxed. Timers are ticked by hand after the pointer is placed, so no test waits for time to pass.
constexpr const char* kTarget = "mailto:maker@minvaro.example";

// A label that is local to a test has to be unsubclassed before it goes out of scope, since the
// dialog's control outlives it. The member link may stay attached, as TearDown destroys the dialog
// while that label still exists.
class LinkLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create());
        WidgetOf(&dlg)->show();
        // Nothing leaves the test: the shell answers what a test says, and the registry has no
        // web browser unless a test puts one there.
        AfxGetSeams().shellOpen = [this](const CString& target) {
            seams.opened.push_back(target.Str());
            return shellAnswer;
        };
        AfxGetSeams().classesRootValue = [this](const CString& key) -> std::optional<CString> {
            const auto it = registry.find(key.Str());
            return it == registry.end() ? std::nullopt : std::optional<CString>(it->second);
        };
        AfxGetSeams().runProgram = [this](const std::vector<CString>& args, int) {
            std::vector<std::string> words;
            words.reserve(args.size());
            for (const CString& a : args)
                words.push_back(a.Str());
            started.push_back(words);
            return programAnswer;
        };
    }
    // The dialog goes first, then the event loop runs so that pending Qt work on its widgets is
    // done, and only then are the windows counted. A tooltip still open would show up here as
    // well.
    void TearDown() override
    {
        dlg.DestroyWindow();
        ProcessEvents();
        EXPECT_EQ(VisibleTopLevelWindows(), 0) << "a window was left behind";
    }

    // Makes the label take over an existing control; id must name one in the dialog, as the result
    // of GetDlgItem is used directly. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    CLinkLabel& Attach(CLinkLabel& label, int id)
    {
        EXPECT_TRUE(label.SubclassWindow(dlg.GetDlgItem(id)->m_hWnd));
        return label;
    }

    // The colour request the label's painting sends its parent, answered by the label.
    COLORREF CaptionColor(const CLinkLabel& label)
    {
        // The message carries the address of a CDC and the label's handle. The answer is the
        // background brush, while the text colour and background mode are left behind in dc, from
        // where they are read below.
        CDC dc;
        const auto brush = reinterpret_cast<HBRUSH>(
            dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(label.m_hWnd)));
        EXPECT_EQ(brush, GetStockBrush(NULL_BRUSH)) << "the face colour shows through";
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
        return dc.GetTextColor();
    }

    // Whether the label as drawn on the screen has text pixels of this colour.
    static bool Shows(const CLinkLabel& label, COLORREF color)
    {
        const QImage image = WidgetOf(&label)->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Text is smoothed, so a pixel counts when each channel is less than 40 off: for
                // (0, 0, 255) a pixel (30, 30, 220) matches, while (60, 60, 255) does not.
                if (std::abs(c.red() - GetRValue(color)) < 40 && std::abs(c.green() - GetGValue(color)) < 40 &&
                    std::abs(c.blue() - GetBValue(color)) < 40)
                    return true;
            }
        return false;
    }

    static bool Underlined(const CLinkLabel& label) { return WidgetOf(&label)->font().underline(); }

    static POINT ScreenPoint(const CWnd& wnd, int x, int y)
    {
        POINT p{x, y};
        wnd.ClientToScreen(&p);
        return p;
    }

    // The pointer onto the label as a user moves it: Qt events that take the whole path. Two
    // moves, as Qt drops a move to where the mouse already is.
    static void MoveOnto(CLinkLabel& label)
    {
        for (const int at : {2, 4}) {
            const POINT p = ScreenPoint(label, at, at);
            // Both calls are needed: the mouse event drives the label's move handling, and the
            // cursor position is what the label's timer looks up later.
            SetCursorPos(p.x, p.y);
            QTest::mouseMove(WidgetOf(&label), QPoint(at, at));
        }
    }

    static void TickWithPointerAt(CWnd& target, UINT_PTR timer, POINT screen)
    {
        SetCursorPos(screen.x, screen.y);
        target.SendMessage(WM_TIMER, timer);
    }

    static void Click(CLinkLabel& label) { QTest::mouseClick(WidgetOf(&label), Qt::LeftButton, {}, QPoint(3, 3)); }

    SeamRecorder seams;
    CDialog dlg{kLinkDialog};
    CLinkLabel link;
    // 42 here and 33 below are above 32, the highest code the shell uses for an error, so by
    // default both ways of opening succeed.
    int shellAnswer = 42;
    UINT programAnswer = 33;
    std::map<std::string, CString> registry;
    std::vector<std::vector<std::string>> started;
};

// Red (for the mouse over it) and purple (opened) as they are read on a light or dark face.
bool Reddish(COLORREF c)
{
    // Compares the channels with each other instead of with fixed levels, so a dark red on a light
    // face and a light red on a dark one can both pass: (255, 120, 120) does, as 255 > 210, while
    // (200, 120, 0) does not.
    return GetRValue(c) > GetGValue(c) + 90 && GetRValue(c) > GetBValue(c) + 90;
}
bool Purplish(COLORREF c)
{
    // Red and blue both have to stand out from green by more than 40. (128, 0, 128) passes,
    // whereas a pure link blue (0, 0, 255) fails on its red channel.
    return GetRValue(c) > GetGValue(c) + 40 && GetBValue(c) > GetGValue(c) + 40;
}

TEST_F(LinkLabelTest, CaptionColourFollowsHotThenVisitedThenLink)
{
    CLinkLabel& label = Attach(link, kLink);
    // Qt's light palette has a link colour that reads well on its face: the label takes it as it is.
    const COLORREF linkColor = GetSysColor(COLOR_HOTLIGHT);
    // The precondition of the equality below: it is only claimed for a system link colour that
    // reaches 4.5:1 on the dialog's face, and a desktop palette that breaks this stops the test
    // here.
    ASSERT_GE(AfxContrastRatio(linkColor, GetSysColor(COLOR_BTNFACE)), 4.5);
    EXPECT_EQ(CaptionColor(label), linkColor);
    EXPECT_TRUE(Shows(label, linkColor));

    MoveOnto(label);
    ASSERT_TRUE(label.IsHot());
    const COLORREF hot = CaptionColor(label);
    EXPECT_TRUE(Reddish(hot));
    EXPECT_TRUE(Shows(label, hot));

    Click(label); // opened: visited, and no longer hot until the mouse moves again
    ASSERT_TRUE(label.IsVisited());
    const COLORREF visited = CaptionColor(label);
    EXPECT_TRUE(Purplish(visited));
    EXPECT_TRUE(Shows(label, visited));

    MoveOnto(label); // hot wins over visited
    EXPECT_EQ(CaptionColor(label), hot);
}

// In every palette the label lies on the dialog's own face, and its caption, in every state, has
// a contrast of 4.5:1 against it, measured from the pixels drawn.
TEST_F(LinkLabelTest, TheCaptionIsReadableOnTheFaceOfALightAndADarkPalette)
{
    CLinkLabel& label = Attach(link, kLink);
    for (const CTestPalette& p : TestPalettes()) {
        SCOPED_TRACE(p.name);
        const ScopedPalette palette(p.palette);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        // The order matters, as the states build on each other: the label starts plain, becomes
        // hot by the move and visited by the click that follows it.
        for (const char* state : {"link", "under the mouse", "opened"}) {
            SCOPED_TRACE(state);
            if (std::string(state) == "under the mouse")
                MoveOnto(label);
            if (std::string(state) == "opened")
                Click(label);
            const COLORREF caption = CaptionColor(label);
            const QImage image = WidgetOf(&label)->grab().toImage();
            const COLORREF background = CommonColor(image, image.rect());
            EXPECT_EQ(background, face) << "the label's background is the dialog's face";
            EXPECT_EQ(PixelAt(WidgetOf(&dlg)->grab().toImage(), 2, 2), face) << "and the dialog's face is the same";
            // Two figures are held to 4.5: the one measured from the drawn text, which smoothing
            // can lower, and the one computed from the colour the label answers with.
            const double measured = InkContrast(image, image.rect(), background);
            PrintContrast(p.name, std::string("link, ") + state, measured);
            EXPECT_GE(measured, 4.5);
            EXPECT_GE(AfxContrastRatio(caption, face), 4.5);
            EXPECT_TRUE(std::string(state) != "link" || GetBValue(caption) > GetRValue(caption)) << "a link is blue";
            EXPECT_TRUE(std::string(state) != "under the mouse" || Reddish(caption));
        }
        // Without this the next palette would begin with a visited label, and its first state
        // would be measured in the colour of an opened link. The click has already ended the hot
        // state.
        label.MarkVisited(FALSE);
    }
}

TEST_F(LinkLabelTest, UnderlinedExactlyWhileHot)
{
    CLinkLabel& label = Attach(link, kLink);
    EXPECT_FALSE(Underlined(label));

    MoveOnto(label);
    EXPECT_TRUE(Underlined(label));
    EXPECT_EQ(label.m_hWnd->timers.count(100), 1u) << "the hover timer runs";

    // The timer looks where the pointer is: still on the label, nothing changes.
    TickWithPointerAt(label, 100, ScreenPoint(label, 1, 1));
    EXPECT_TRUE(label.IsHot());
    EXPECT_TRUE(Underlined(label));

    // The pointer left without a move over the label (right and bottom edges are outside).
    CRect client;
    // client.right is the first column outside: a label 80 pixels wide has columns 0 to 79, so the
    // point (80, 1) used below is just off it.
    label.GetClientRect(&client);
    TickWithPointerAt(label, 100, ScreenPoint(label, client.right, 1));
    EXPECT_FALSE(label.IsHot());
    EXPECT_FALSE(Underlined(label));
    EXPECT_EQ(label.m_hWnd->timers.count(100), 0u);
    EXPECT_EQ(CaptionColor(label), GetSysColor(COLOR_HOTLIGHT));
}

TEST_F(LinkLabelTest, FitsItsWindowToTheCaptionKeepingTheAlignedEdge)
{
    struct Case {
        int id;
        const char* alignment;
    };
    for (const Case& c : {Case{kLink, "left"}, Case{kRightLink, "right"}, Case{kCenterLink, "centre"},
                          Case{kMiddleLink, "centre, vertical centre"}}) {
        SCOPED_TRACE(c.alignment);
        QWidget* widget = WidgetOf(dlg.GetDlgItem(c.id));
        const QRect before = widget->geometry();
        QFont underlined = widget->font();
        // The expected size includes the underline the text gets while hot, so hovering cannot
        // need more room than was fitted.
        underlined.setUnderline(true);
        const QFontMetrics fm(underlined);
        const int textWidth = fm.horizontalAdvance(widget->property("text").toString());

        CLinkLabel label;
        Attach(label, c.id);
        const QRect after = widget->geometry();

        switch (c.id) {
        case kLink:
            EXPECT_EQ(after, QRect(before.topLeft(), QSize(textWidth, fm.height())));
            break;
        case kRightLink:
            EXPECT_EQ(after.x() + after.width(), before.x() + before.width());
            EXPECT_EQ(after.width(), textWidth);
            EXPECT_EQ(after.y(), before.y());
            break;
        default:
            // Both edges move inward by the same whole number of pixels.
            EXPECT_EQ(after.x() - before.x(), (before.x() + before.width()) - (after.x() + after.width()));
            // An odd remainder leaves one pixel over: a control 200 wide with a text of 81 has 119
            // to spare, so both edges move by 59 and the label is 82 wide.
            EXPECT_LE(after.width() - textWidth, 1);
            EXPECT_GE(after.width(), textWidth);
            break;
        }
        if (c.id == kMiddleLink) {
            EXPECT_EQ(after.y() - before.y(), (before.y() + before.height()) - (after.y() + after.height()));
            EXPECT_LE(after.height() - fm.height(), 1);
            EXPECT_GE(after.height(), fm.height());
        } else {
            EXPECT_EQ(after.y(), before.y());
            EXPECT_EQ(after.height(), fm.height());
        }
        label.UnsubclassWindow();
    }
}

TEST_F(LinkLabelTest, TargetAndCaptionStandInForEachOther)
{
    CLinkLabel& label = Attach(link, kLink);
    EXPECT_EQ(label.GetURL(), "Mail de maker") << "until a target is set, the caption is the target";
    CString tip;
    label.GetToolTip().GetText(tip, &label, 1);
    EXPECT_EQ(tip, "Mail de maker");

    const QRect fitted = WidgetOf(&label)->geometry();
    label.SetURL(kTarget);
    label.GetToolTip().GetText(tip, &label, 1);
    EXPECT_EQ(tip, kTarget);
    CString caption;
    label.GetWindowText(caption);
    EXPECT_EQ(caption, "Mail de maker");
    EXPECT_EQ(WidgetOf(&label)->geometry(), fitted);

    // Without a caption, the label shows its target, sized to it.
    CLinkLabel empty;
    // The target is set before there is a window: the label has to keep it and use it as its
    // caption when it is attached to a control that has none.
    empty.SetURL(kTarget);
    Attach(empty, kEmptyLink);
    empty.GetWindowText(caption);
    EXPECT_EQ(caption, kTarget);
    EXPECT_EQ(WidgetOf(&empty)->width(), QFontMetrics(WidgetOf(&empty)->font()).horizontalAdvance(kTarget));
    empty.UnsubclassWindow();
}

TEST_F(LinkLabelTest, TooltipShowsTheTargetWhileThePointerRestsOnTheLabel)
{
    CLinkLabel& label = Attach(link, kLink);
    label.SetURL(kTarget);
    CToolTipCtrl& tooltip = label.GetToolTip();

    MoveOnto(label); // relayed to the tooltip from the label's pre-translation
    EXPECT_FALSE(tooltip.IsWindowVisible()) << "not before the delay";
    TickWithPointerAt(tooltip, CToolTipCtrl::kShowTimer, ScreenPoint(label, 3, 3));
    ASSERT_TRUE(tooltip.IsWindowVisible());
    CString shown;
    tooltip.GetWindowText(shown);
    EXPECT_EQ(shown, kTarget);

    TickWithPointerAt(tooltip, CToolTipCtrl::kCheckTimer, ScreenPoint(label, 3, 200));
    EXPECT_FALSE(tooltip.IsWindowVisible());
}

// Two monitors side by side (UseTwoMonitors): the tooltip stays below the pointer within the
// monitor the pointer is on, at the label's corner of the right monitor too.
TEST_F(LinkLabelTest, TooltipStaysOnTheMonitorUnderThePointer)
{
    CLinkLabel& label = Attach(link, kLink);
    label.SetURL(kTarget);
    CToolTipCtrl& tooltip = label.GetToolTip();
    QWidget* dialog = WidgetOf(&dlg);
    CRect on;
    label.GetWindowRect(&on);
    const struct {
        const char* where;
        POINT labelAt;  // where the label's top-left corner goes
        bool rightEdge; // the tooltip ends at the right monitor's right edge
        bool above;     // no room below the pointer: above it
    } rows[] = {
        {"middle of the right monitor", {1600, 400}, false, false},
        {"label at the right monitor's right edge", {kRightMonitor.right - on.Width() - 1, 400}, true, false},
        {"label at the right monitor's bottom", {1600, kRightMonitor.bottom - on.Height() - 1}, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.where);
        // Moves the dialog by what the label still lacks: a label at (100, 80) that should be at
        // (1600, 400) shifts the dialog by (1500, 320). Hence on is read again after the move, as
        // the next row starts from there.
        dialog->move(dialog->pos() + QPoint(row.labelAt.x - on.left, row.labelAt.y - on.top));
        ProcessEvents();
        label.GetWindowRect(&on);
        // Near the label's right end, so that in the second row the pointer is 3 pixels from the
        // monitor's edge: right - width - 1 + width - 2. A tip starting there cannot fit and is
        // pushed left.
        const POINT pointer = ScreenPoint(label, on.Width() - 2, 2);
        MoveOnto(label);
        TickWithPointerAt(tooltip, CToolTipCtrl::kShowTimer, pointer);
        ASSERT_TRUE(tooltip.IsWindowVisible());
        CRect shown;
        tooltip.GetWindowRect(&shown);
        EXPECT_GE(shown.left, kRightMonitor.left);
        EXPECT_LE(shown.right, kRightMonitor.right);
        EXPECT_GE(shown.top, kRightMonitor.top);
        EXPECT_LE(shown.bottom, kRightMonitor.bottom);
        if (row.rightEdge)
            EXPECT_EQ(shown.right, kRightMonitor.right);
        else
            EXPECT_EQ(shown.left, pointer.x);
        EXPECT_EQ(row.above ? shown.bottom : shown.top, row.above ? pointer.y - 2 : pointer.y + 20);
        TickWithPointerAt(tooltip, CToolTipCtrl::kCheckTimer, {0, 0});
        ASSERT_FALSE(tooltip.IsWindowVisible());
    }
}

TEST_F(LinkLabelTest, HandPointerOverTheLabelWhereTheDesktopHasOne)
{
    // The round with a hand comes first, because the seam replaced for the second one stays
    // replaced for the rest of the test.
    for (const bool desktopHasHand : {true, false}) {
        SCOPED_TRACE(desktopHasHand ? "hand" : "no hand");
        if (!desktopHasHand)
            AfxGetSeams().handCursor = [] { return HCURSOR(nullptr); };
        CLinkLabel label;
        Attach(label, kLink);
        WidgetOf(&label)->unsetCursor();
        const LRESULT handled =
            label.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(label.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(handled, desktopHasHand ? TRUE : FALSE);
        EXPECT_EQ(WidgetOf(&label)->cursor().shape(), desktopHasHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        label.UnsubclassWindow();
    }
}

TEST_F(LinkLabelTest, ClickOpensTheTargetOrBeepsAndExplainsTheShellsError)
{
    struct Case {
        int code;
        const char* explanation; // null: opened
    };
    // The order is part of the test: 42 first makes the label visited, so the failure after it has
    // a visit to take back, and 33 at the end follows a failure. 32 and 33 mark the border between
    // errors and success.
    const Case cases[] = {
        {42, nullptr},
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {1, "Unknown Error (1) occurred."},
        {33, nullptr},
    };
    CLinkLabel& label = Attach(link, kLink);
    label.SetURL(kTarget);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        seams.beeps.clear(), seams.opened.clear();
        shellAnswer = c.code;
        MoveOnto(label);
        Click(label);

        EXPECT_EQ(seams.opened, std::vector<std::string>{kTarget});
        EXPECT_FALSE(label.IsHot());
        if (!c.explanation) {
            EXPECT_TRUE(label.IsVisited());
            EXPECT_TRUE(seams.boxes.empty());
            EXPECT_TRUE(seams.beeps.empty());
            EXPECT_TRUE(Purplish(CaptionColor(label))) << "at once, with the pointer still on it";
            continue;
        }
        // A failure after an open turns the label back to the unvisited colour.
        EXPECT_FALSE(label.IsVisited());
        EXPECT_EQ(CaptionColor(label), GetSysColor(COLOR_HOTLIGHT));
        EXPECT_EQ(seams.beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
        const std::vector<RecordedBox> boxes = seams.TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string("Unable to open hyperlink:\n\n") + c.explanation);
        EXPECT_EQ(boxes[0].caption, "Minvaro");
        EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION | MB_OK);
    }
    EXPECT_TRUE(started.empty()) << "no web browser in the registry, so no fallback";

    // Any other code, such as one the shell would count as success, is explained the same way.
    label.ShowOpenError(99);
    // The box is raised for whatever code is passed, so deciding that a code is a failure is left
    // to the caller.
    EXPECT_EQ(seams.TakeBoxTexts(),
              std::vector<std::string>{"Unable to open hyperlink:\n\nUnknown Error (99) occurred."});
}

TEST_F(LinkLabelTest, FallbackRunsTheWebBrowserWithTheTargetAsOneArgument)
{
    // Blanks, quotes and shell syntax in the target, and longer than any fixed command line.
    const std::string target =
        "mailto:maker@minvaro.example?subject=\"Hoi daar\";touch /tmp/x&body=$(id)" + std::string(600, 'x');
    struct Case {
        const char* command;
        std::vector<std::string> program;
    };
    // The target takes the place of %1 and whatever follows it is dropped, so --new-window and
    // -nohome do not arrive. A command without %1 gets the target at its end. Quotes hold the
    // blank in the first program together, and the backslashes in the last are kept.
    const Case cases[] = {
        {"\"/opt/Web Browser/browser\" -osint -url \"%1\"", {"/opt/Web Browser/browser", "-osint", "-url"}},
        {"browser %1 --new-window", {"browser"}},
        {"browser --new-tab", {"browser", "--new-tab"}},
        {"C:\\Progra~1\\browser.exe \"%1\" -nohome", {"C:\\Progra~1\\browser.exe"}},
    };
    CLinkLabel& label = Attach(link, kLink);
    label.SetURL(target.c_str());
    shellAnswer = 31;
    // The browser is found in two steps: .htm names a type, and the shell\open\command key below
    // that type holds the command line.
    registry[".htm"] = "htmlfile";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        started.clear();
        registry["htmlfile\\shell\\open\\command"] = c.command;
        Click(label);
        std::vector<std::string> expected = c.program;
        expected.push_back(target);
        // Comparing the whole list checks at once that one program was started, that the target is
        // a single last argument, and that its quotes, blanks and length came through unchanged.
        EXPECT_EQ(started, std::vector<std::vector<std::string>>{expected});
        EXPECT_TRUE(label.IsVisited());
        EXPECT_TRUE(seams.boxes.empty());
    }
}

TEST_F(LinkLabelTest, FailedFallbackReportsTheShellsError)
{
    struct Case {
        const char* what;
        std::optional<CString> type;
        std::optional<CString> command;
        UINT programAnswer;
        const char* explanation;
    };
    const char* noHandler = "There is no application associated\nwith the given filename extension.";
    // The first three never get as far as starting a program: without .htm the command cannot be
    // found, and one of 303 characters counts as none. In the last the program itself answers 2,
    // and the box explains that code instead of the shell's 31.
    const Case cases[] = {
        {"no .htm", std::nullopt, CString("browser %1"), 33, noHandler},
        {"no command", CString("htmlfile"), std::nullopt, 33, noHandler},
        {"command too long to read", CString("htmlfile"), CString(std::string(300, 'b') + " %1"), 33, noHandler},
        {"browser missing", CString("htmlfile"), CString("browser %1"), 2, "The specified file was not found."},
    };
    CLinkLabel& label = Attach(link, kLink);
    label.SetURL(kTarget);
    shellAnswer = 31;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        registry.clear(), started.clear();
        if (c.type)
            registry[".htm"] = *c.type;
        if (c.command)
            registry["htmlfile\\shell\\open\\command"] = *c.command;
        programAnswer = c.programAnswer;
        Click(label);
        EXPECT_EQ(started.size(), c.programAnswer == 33 ? 0u : 1u);
        EXPECT_FALSE(label.IsVisited());
        EXPECT_EQ(seams.TakeBoxTexts(),
                  std::vector<std::string>{std::string("Unable to open hyperlink:\n\n") + c.explanation});
    }
}

} // namespace
