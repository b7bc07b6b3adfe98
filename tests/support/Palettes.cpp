/*
 * Switches the application between colour palettes and measures, in images of what was drawn,
 * which colours appear and how well they stand out. The measuring functions that take an area clip
 * it to the image first, so one that lies outside simply yields no pixels. ExpectReadable joins
 * the parts: it finds each element's drawn colour, prints its contrast and checks it. A
 * QApplication must exist before the palettes are asked for.
 */
#include "Palettes.h"

#include "toolkit/core/Color.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// The colours in the order of QPalette's roles, WindowText to PlaceholderText (NoRole skipped:
// it stays as it is), as qt6ct's colour scheme files list them.
QPalette PaletteOf(const std::vector<const char*>& colors)
{
    QPalette palette = QApplication::palette();
    int role = 0;
    for (const char* color : colors) {
        // In Qt 6 NoRole is 17, so the first seventeen colours fill roles 0 to 16, the eighteenth
        // goes to 18 and the twentieth to 20.
        if (role == QPalette::NoRole)
            ++role;
        palette.setColor(QPalette::All, static_cast<QPalette::ColorRole>(role++), QColor(color));
    }
    return palette;
}

} // namespace

const std::vector<CTestPalette>& TestPalettes()
{
    // Built once, at the first call, from the application's palette at that moment. That call
    // should therefore come before a ScopedPalette changes it.
    static const std::vector<CTestPalette> palettes = {
        {"Qt light", QApplication::palette()},
        // /usr/share/qt6ct/colors/darker.conf
        {"qt6ct darker", PaletteOf({"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                                    "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                                    "#0986d3", "#a70b06", "#5c5b5a", "#3f3f36", "#ffffff", "#ffffff"})},
        // QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
        {"Adwaita-dark", PaletteOf({"#f0f0f0", "#323232", "#4b4b4b", "#2a2a2a", "#212121", "#262626", "#f0f0f0",
                                    "#4b4b4b", "#f0f0f0", "#242424", "#323232", "#191919", "#308cc6", "#f0f0f0",
                                    "#308cc6", "#ff00ff", "#2b2b2b", "#ffffdc", "#000000", "#f0f0f0"})},
    };
    return palettes;
}

ScopedPalette::ScopedPalette(const QPalette& palette) : m_before(QApplication::palette())
{
    QApplication::setPalette(palette);
    QCoreApplication::processEvents(); // the widgets take it over
}

// Scopes may nest: each one puts back the palette it found, the innermost first.
ScopedPalette::~ScopedPalette()
{
    QApplication::setPalette(m_before);
    QCoreApplication::processEvents();
}

// Alpha is dropped. The point must lie within the image, which the callers here ensure by
// clipping.
COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

COLORREF CommonColor(const QImage& image, const QRect& area)
{
    std::map<COLORREF, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[PixelAt(image, x, y)];
    COLORREF common = 0;
    int most = 0;
    // The map runs in rising colour value and only a higher count replaces, so on a tie the lowest
    // value wins. With no pixels the result is 0, black.
    for (const auto& [color, count] : counts)
        if (count > most)
            common = color, most = count;
    return common;
}

double InkContrast(const QImage& image, const QRect& area, COLORREF background)
{
    // 1 is the ratio of a colour to itself, the least there is. The maximum is taken because
    // smoothed edges of text blend into the background and would understate its ink.
    double best = 1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, AfxContrastRatio(PixelAt(image, x, y), background));
    return best;
}

void PrintContrast(const std::string& palette, const std::string& what, double ratio)
{
    std::printf("contrast | %-13s | %-34s | %5.2f:1\n", palette.c_str(), what.c_str(), ratio);
}

int PixelsOf(const QImage& image, const QRect& area, COLORREF color)
{
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += PixelAt(image, x, y) == color ? 1 : 0;
    return n;
}

// Finds the topmost row with at least half its pixels in the colour. Doubling the count avoids
// rounding: a width of 5 needs 3 pixels, as 2 * 2 is less than 5.
int RowOfLine(const QImage& image, COLORREF color)
{
    for (int y = 0; y < image.height(); ++y)
        if (PixelsOf(image, QRect(0, y, image.width(), 1), color) * 2 >= image.width())
            return y;
    return -1;
}

void ExpectReadable(const std::string& palette, const QImage& image, COLORREF background,
                    const std::vector<CDrawnElement>& elements)
{
    for (const CDrawnElement& element : elements) {
        SCOPED_TRACE(element.what);
        const QRect inside = element.area & image.rect();
        COLORREF nearest = background;
        // One more than the largest squared distance between two colours, so the first pixel
        // always replaces it. An empty area leaves it at 195076, which fails the check below.
        int best = 3 * 255 * 255 + 1;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const COLORREF c = PixelAt(image, x, y);
                const int dr = GetRValue(c) - GetRValue(element.color), dg = GetGValue(c) - GetGValue(element.color),
                          db = GetBValue(c) - GetBValue(element.color);
                if (dr * dr + dg * dg + db * db < best)
                    best = dr * dr + dg * dg + db * db, nearest = c;
            }
        // The limit is 432, or 12 off in each channel. A single channel may be off by 20 (400) but
        // not by 21 (441).
        EXPECT_LE(best, 3 * 12 * 12) << "drawn in its colour";
        const double ratio = AfxContrastRatio(nearest, background);
        // Printed before the check, so a ratio that fails is in the output too.
        PrintContrast(palette, element.what, ratio);
        EXPECT_GE(ratio, 4.5);
    }
}
