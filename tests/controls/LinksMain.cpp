// The hyperlink label's and the item tips' tests run against a small dialog of their own.
#include "LinksTest.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr DialogItem kItems[] = {
    {kLink, ControlClass::Static, "Mail de maker", kChild | SS_LEFT, 10, 10, 120, 8},
    {kRightLink, ControlClass::Static, "Rechts", kChild | SS_RIGHT, 10, 22, 120, 8},
    {kCenterLink, ControlClass::Static, "In het midden", kChild | SS_CENTER, 10, 34, 120, 8},
    {kMiddleLink, ControlClass::Static, "Midden", kChild | SS_CENTER | SS_CENTERIMAGE, 10, 46, 121, 21},
    {kEmptyLink, ControlClass::Static, "", kChild | SS_LEFT, 10, 72, 120, 8},
    {kItemList, ControlClass::ListBox, nullptr,
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 140, 10, 90, 80},
};

constexpr DialogTemplate kDialogs[] = {
    {kLinkDialog, "Links", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 240, 100, "MS Sans Serif", 8, kItems},
};

const CResourceSet kResources{kDialogs, {}, {}, {"1.0", "1.0", "", "Links", "", ""}};

// Message boxes are captioned with the application's title.
CWinApp g_app("Minvaro");

} // namespace

int main(int argc, char** argv)
{
    UseTwoMonitors();
    return RunAllTests(argc, argv, kResources);
}
