// The contrast of two colours by the WCAG 2 formula, the colour picked to keep enough of it, and
// the desktop's colours as the palette gives them.
#include "support/Palettes.h"
#include "support/Support.h"
#include "toolkit/Gdi.h"

#include <QApplication>

namespace {

TEST(Color, ContrastRatiosAsTheGuidelinesGiveThem)
{
    const struct {
        COLORREF a, b;
        double ratio;
    } rows[] = {
        {RGB(0, 0, 0), RGB(255, 255, 255), 21.0},
        {RGB(255, 255, 255), RGB(0, 0, 0), 21.0},
        {RGB(120, 30, 200), RGB(120, 30, 200), 1.0},
        {RGB(0x76, 0x76, 0x76), RGB(255, 255, 255), 4.54}, // the darkest grey that passes on white
        {RGB(0x77, 0x77, 0x77), RGB(255, 255, 255), 4.48},
        {RGB(255, 0, 0), RGB(255, 255, 255), 4.00},
        {RGB(0, 0, 238), RGB(0x42, 0x42, 0x45), 1.07}, // the old link on qt6ct darker's button grey
    };
    for (const auto& row : rows)
        EXPECT_NEAR(AfxContrastRatio(row.a, row.b), row.ratio, 0.005) << std::hex << row.a << " on " << row.b;
}

TEST(Color, AReadableColourKeepsWhatIsEnoughAndElseMovesAwayFromTheBackgroundAsLittleAsItCan)
{
    const struct {
        const char* what;
        COLORREF wanted, background;
        bool kept;
    } rows[] = {
        {"black on white", RGB(0, 0, 0), RGB(255, 255, 255), true},
        {"red on white", RGB(204, 0, 0), RGB(255, 255, 255), true},
        {"red on a dark grey", RGB(204, 0, 0), RGB(0x32, 0x32, 0x32), false},
        {"pure red on the light face", RGB(255, 0, 0), RGB(0xef, 0xef, 0xef), false},
        {"orange on white", RGB(240, 140, 0), RGB(255, 255, 255), false},
        {"blue on almost black", RGB(0, 0, 238), RGB(0x22, 0x20, 0x20), false},
        {"black on black", RGB(0, 0, 0), RGB(0, 0, 0), false},
        {"white on a light grey", RGB(255, 255, 255), RGB(0xef, 0xef, 0xef), false},
        {"grey on the middle grey", RGB(100, 100, 100), RGB(118, 118, 118), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const COLORREF got = AfxReadableColor(row.wanted, row.background);
        EXPECT_GE(AfxContrastRatio(got, row.background), 4.5);
        EXPECT_EQ(got == row.wanted, row.kept);
        if (row.kept)
            continue;
        // Darker on a light background, lighter on a dark one.
        const bool darker = AfxRelativeLuminance(row.background) > 0.18;
        EXPECT_EQ(AfxRelativeLuminance(got) < AfxRelativeLuminance(row.background), darker);
        // The hue stays: the strongest channel of a coloured wish is still the strongest.
        const int r = GetRValue(row.wanted), g = GetGValue(row.wanted), b = GetBValue(row.wanted);
        if (r > g + 50 && r > b + 50) {
            EXPECT_TRUE(GetRValue(got) > GetGValue(got) && GetRValue(got) > GetBValue(got));
        }
        if (b > r + 50 && b > g + 50) {
            EXPECT_TRUE(GetBValue(got) > GetRValue(got) && GetBValue(got) > GetGValue(got));
        }
    }
    // A ratio no colour reaches gives the colour that comes closest.
    EXPECT_EQ(AfxReadableColor(RGB(100, 100, 100), RGB(118, 118, 118), 30), RGB(0, 0, 0));
}

TEST(Color, SystemColoursAreTheirPaletteRoles)
{
    for (const CTestPalette& p : TestPalettes()) {
        SCOPED_TRACE(p.name);
        const ScopedPalette palette(p.palette);
        const auto rgb = [&](QPalette::ColorRole role) {
            const QColor c = p.palette.color(QPalette::Active, role);
            return RGB(c.red(), c.green(), c.blue());
        };
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), rgb(QPalette::Window)) << "a dialog's face";
        EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), rgb(QPalette::WindowText));
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), rgb(QPalette::Base));
        EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), rgb(QPalette::Highlight));
        EXPECT_EQ(GetSysColor(COLOR_HOTLIGHT), rgb(QPalette::Link));
        EXPECT_EQ(AfxGetVisitedLinkColor(), rgb(QPalette::LinkVisited));
        EXPECT_EQ(GetSysColor(COLOR_INFOBK), rgb(QPalette::ToolTipBase));
        EXPECT_EQ(GetSysColor(COLOR_INFOTEXT), rgb(QPalette::ToolTipText));
    }
}

} // namespace
