// How well a colour stands out from another, as the web's accessibility guidelines (WCAG 2)
// measure it, and a colour picked to stand out enough from whatever background the desktop's
// palette gives: light or dark.
#pragma once

#include "Types.h"

// The guidelines' least contrast for text is 4.5:1; the program keeps it for its lines and marks
// too, and picks its colours with room to spare for the smoothed edges of thin strokes, whose
// middles are a little lighter (or darker) than the colour itself.
constexpr double kAfxReadableContrast = 5.0;

// The relative luminance of an sRGB colour: 0 for black to 1 for white.
double AfxRelativeLuminance(COLORREF color);
// (lighter + 0.05) / (darker + 0.05): 1 for two equal colours, 21 for black on white.
double AfxContrastRatio(COLORREF a, COLORREF b);
// The wanted colour where it has at least the ratio's contrast against the background; otherwise
// the least change of it that has: mixed with black on a light background and with white on a
// dark one, so that it keeps its hue. Black or white where even that is not enough.
COLORREF AfxReadableColor(COLORREF wanted, COLORREF background, double ratio = kAfxReadableContrast);
