#include "Color.h"

#include <cmath>

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Mix(int from, int to, int step)
{
    return static_cast<int>(std::lround(from + (to - from) * step / 255.0));
}

} // namespace

double AfxRelativeLuminance(COLORREF color)
{
    return 0.2126 * Linear(GetRValue(color)) + 0.7152 * Linear(GetGValue(color)) + 0.0722 * Linear(GetBValue(color));
}

double AfxContrastRatio(COLORREF a, COLORREF b)
{
    const double la = AfxRelativeLuminance(a);
    const double lb = AfxRelativeLuminance(b);
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

COLORREF AfxReadableColor(COLORREF wanted, COLORREF background, double ratio)
{
    if (AfxContrastRatio(wanted, background) >= ratio)
        return wanted;
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF toward = AfxContrastRatio(black, background) >= AfxContrastRatio(white, background) ? black : white;
    // The first step that is enough: the contrast need not grow steadily on the way (a colour
    // lighter than a light background first comes closer to it), so every step is looked at.
    for (int step = 1; step < 255; ++step) {
        const COLORREF mixed =
            RGB(Mix(GetRValue(wanted), GetRValue(toward), step), Mix(GetGValue(wanted), GetGValue(toward), step),
                Mix(GetBValue(wanted), GetBValue(toward), step));
        if (AfxContrastRatio(mixed, background) >= ratio)
            return mixed;
    }
    return toward;
}
