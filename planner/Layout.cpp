// The main window's size: the user may make it larger and maximise it (its template's layout
// says how the controls follow, the layer moves them), the day list's description column takes
// the width the list gains, and the size is kept in the settings for the next start.
#include "DietDlg.h"

#include "Settings.h"

#include <algorithm>
#include <cstdio>

namespace {

// The day list's columns in dialog units, so that they grow with the desktop's font: the points
// take 57 (100 pixels at the 7-pixel character width of a 9-point font), and the description
// what the list has beyond them and 30 more, kept free for the scroll bar (350 pixels at the
// template's size there).
constexpr int kPointsColumnUnits = 57;
constexpr int kBesideDescriptionUnits = kPointsColumnUnits + 30;

} // namespace

void CDietDlg::OnSize(UINT, int, int)
{
    Default(); // the controls follow the window (its template's layout)
    FitDayListColumns();
}

void CDietDlg::FitDayListColumns()
{
    if (!m_dayList.m_hWnd)
        return;
    CRect units(kBesideDescriptionUnits, 0, kPointsColumnUnits, 0);
    MapDialogRect(&units);
    CRect list;
    m_dayList.GetWindowRect(&list);
    m_dayList.SetColumnWidth(0, std::max(1, static_cast<int>(list.Width() - units.left)));
    m_dayList.SetColumnWidth(1, units.right);
}

// The size as "WIDTHxHEIGHT" in pixels, and whether the window was maximised; a size that is no
// such text, or smaller than the window can be, gives the template's size.
void CDietDlg::ShowKeptWindowSize()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    WINDOWPLACEMENT placement;
    if (!GetWindowPlacement(&placement))
        return;
    const CString size = app->GetProfileString(kSettingsWindowSection, kSettingsWindowSizeKey, "");
    int width = 0;
    int height = 0;
    char end = 0;
    if (std::sscanf(size.GetString(), "%dx%d%c", &width, &height, &end) == 2 && width > 0 && height > 0) {
        placement.rcNormalPosition.right = placement.rcNormalPosition.left + width;
        placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + height;
    }
    placement.showCmd =
        app->GetProfileInt(kSettingsWindowSection, kSettingsMaximizedKey, 0) == 1 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    SetWindowPlacement(&placement);
}

// At the end, and only what changed: each write takes the data folder's lock. The template's
// size and an unmaximised window are no setting: a window never resized leaves the file alone.
void CDietDlg::KeepWindowSize()
{
    CWinApp* app = AfxGetApp();
    const DialogTemplate* dialog = AfxFindDialogTemplate(IDD_MINVARO_DIALOG);
    WINDOWPLACEMENT placement;
    if (!app || !dialog || !m_hWnd || !GetWindowPlacement(&placement))
        return;
    CRect least(0, 0, dialog->cx, dialog->cy);
    MapDialogRect(&least);
    const int width = static_cast<int>(placement.rcNormalPosition.right - placement.rcNormalPosition.left);
    const int height = static_cast<int>(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top);
    CString size;
    if (width > least.Width() || height > least.Height())
        size.Format("%dx%d", width, height);
    const auto keep = [app](const char* entry, const CString& value) {
        if (!(app->GetProfileString(kSettingsWindowSection, entry, "") == value))
            app->WriteProfileString(kSettingsWindowSection, entry, value.IsEmpty() ? nullptr : value.GetString());
    };
    keep(kSettingsWindowSizeKey, size);
    keep(kSettingsMaximizedKey, IsZoomed() ? "1" : "");
}
