// The desktop palettes the program's own colours are tried in: Qt's light one, and two dark
// ones as users get them, qt6ct's "darker" colour scheme and the GTK theme Adwaita-dark through
// Qt's gtk3 platform theme (their colours as Qt 6.4 reads them on Debian 12). And the contrast
// of what was drawn, measured from the pixels.
#pragma once

#include "toolkit/core/Types.h"

#include <QImage>
#include <QPalette>
#include <QRect>

#include <string>
#include <vector>

struct CTestPalette {
    const char* name;
    QPalette palette;
};
const std::vector<CTestPalette>& TestPalettes();

// The application's palette for the scope's lifetime; the one before comes back at its end.
class ScopedPalette {
public:
    explicit ScopedPalette(const QPalette& palette);
    ~ScopedPalette();
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette m_before;
};

COLORREF PixelAt(const QImage& image, int x, int y);
// The colour most pixels of the area have: the background something is drawn on.
COLORREF CommonColor(const QImage& image, const QRect& area);
// The contrast of the area's pixel that stands out most from the background: the ink of a text
// or line drawn there, its smoothed edges aside.
double InkContrast(const QImage& image, const QRect& area, COLORREF background);

// A line of the table of measured contrasts a test prints, for reading in the test's log.
void PrintContrast(const std::string& palette, const std::string& what, double ratio);

// What a chart drew in a colour of its own, where in its image.
struct CDrawnElement {
    std::string what;
    COLORREF color;
    QRect area;
};
// Pixels of the area in exactly this colour.
int PixelsOf(const QImage& image, const QRect& area, COLORREF color);
// The first row with a line of the colour across at least half of the image: a line drawn over
// the width of a chart; -1 for none.
int RowOfLine(const QImage& image, COLORREF color);
// Each element must be found among the pixels of its area, as the pixel nearest to its colour
// (a fill or a line is its colour, the smoothed strokes of a text come close to it in their
// middle), and that pixel must stand out from the background by 4.5:1; the table is printed.
void ExpectReadable(const std::string& palette, const QImage& image, COLORREF background,
                    const std::vector<CDrawnElement>& elements);
