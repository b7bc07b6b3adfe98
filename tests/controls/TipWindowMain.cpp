// The tip window's tests run against a small dialog of their own.
#include "TipWindowFixture.h"

namespace {

// Every control below carries these two; without WS_VISIBLE it would start hidden.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Positions and sizes are in dialog units, which scale with the dialog's font, not in pixels.
// kInside spans x 15 to 65 and y 70 to 78, wholly within kGroup's 5 to 145 and 58 to 84, so a
// point on it lies in both rectangles.
constexpr DialogItem kItems[] = {
    {kFirst, ControlClass::Button, "Eerste", kChild | WS_TABSTOP, 10, 10, 60, 14},
    {kSecond, ControlClass::Button, "Tweede", kChild | WS_TABSTOP, 80, 10, 60, 14},
    {kLabel, ControlClass::Static, "Label", kChild, 10, 34, 60, 8},
    {kOff, ControlClass::Button, "Uit", kChild | WS_DISABLED, 80, 34, 60, 14},
    {kInside, ControlClass::Static, "Binnen", kChild | SS_NOTIFY, 15, 70, 50, 8},
    {kGroup, ControlClass::Button, "Groep", kChild | BS_GROUPBOX, 5, 58, 140, 26},
    {kPlain, ControlClass::Button, "Geen", kChild | WS_TABSTOP, 10, 90, 60, 14},
    {kEdit, ControlClass::Edit, "", kChild | WS_TABSTOP | WS_BORDER, 80, 90, 60, 12},
    {kWide, ControlClass::Button, "Breed", kChild | WS_TABSTOP, 10, 110, 180, 14},
};

constexpr DialogTemplate kDialogs[] = {
    {kTipDialog, "Tips", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 200, 130, "MS Sans Serif", 8, kItems},
};

// kNoString (99) must stay out of this table. kStringOne shares the value 1 with kTipDialog, but
// strings and dialogs have separate tables.
constexpr StringResource kStrings[] = {
    {kStringOne, "Tekst uit de tabel"},
    {kStringTwo, "Eerste deel\rTweede deel"},
};

const CResourceSet kResources{kDialogs, kStrings, {}, {"1.0", "1.0", "", "Tips", "", ""}};

} // namespace

int main(int argc, char** argv)
{
    // Comes before the run so that the tests start with two monitors in place.
    UseTwoMonitors();
    return RunAllTests(argc, argv, kResources);
}
