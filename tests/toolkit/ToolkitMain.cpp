// The layer's tests run against a small dialog of their own.
#include "ToolkitTest.h"

namespace {

// The OK button and the static do not use this: the first is neither visible nor a tab stop, the
// second is visible but no tab stop.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The ids are those of ToolkitTest.h, by which the tests look the controls up. OK has no size and
// is not shown, yet it carries the default button style.
constexpr DialogItem kItems[] = {
    {IDOK, ControlClass::Button, "OK", WS_CHILD | BS_DEFPUSHBUTTON, 0, 0, 10, 10},
    {IDCANCEL, ControlClass::Button, "Cancel", kChild, 10, 100, 40, 14},
    {kButton, ControlClass::Button, "&Go", kChild, 10, 10, 40, 14},
    {kStatic, ControlClass::Static, "Label", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 60, 10, 40, 8},
    {kList, ControlClass::ListBox, nullptr, kChild | WS_VSCROLL | LBS_NOTIFY, 10, 30, 80, 60},
    {kEdit, ControlClass::Edit, "", kChild | WS_BORDER | ES_NUMBER, 100, 30, 40, 12},
    {kReport, ControlClass::ListView, "", kChild | WS_BORDER | LVS_REPORT, 100, 50, 90, 50},
};

constexpr DialogItem kCheckItems[] = {
    {kCheckEdit, ControlClass::Edit, "", kChild | WS_BORDER, 10, 10, 40, 12},
    {kCheck, ControlClass::Button, "Alleen &hier", kChild | BS_AUTOCHECKBOX, 10, 30, 80, 10},
};

constexpr DialogItem kDateItems[] = {
    {kDate, ControlClass::DateTimePicker, "", kChild, 10, 10, 80, 14},
};

// Each entry ties a dialog's id to its item array, so a new control goes in the array and its id
// in ToolkitTest.h.
constexpr DialogTemplate kDialogs[] = {
    {kTestDialog, "Test", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 200, 120, "MS Sans Serif", 8, kItems},
    {kCheckDialog, "Check", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 100, 50, "MS Sans Serif", 8,
     kCheckItems},
    {kDateDialog, "Datum", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 100, 40, "MS Sans Serif", 8,
     kDateItems},
};

constexpr StringResource kStrings[] = {{1, "een"}};

const CResourceSet kResources{kDialogs, kStrings, {}, {"1.0", "1.0", "", "Test", "", ""}};

} // namespace

int main(int argc, char** argv)
{
    // Done before the tests run, so that they all start with the same two monitors. The result of
    // RunAllTests becomes the exit status.
    UseTwoMonitors();
    return RunAllTests(argc, argv, kResources);
}
