// "Rapport": the period of the report, whether every day's rows go with it, and where it goes: a
// PDF or the printer; below, what the period holds and what was done. Kept beside the other
// templates in the dialog table; defined here, so that its size comes from its rows.
#pragma once

#include "Styles.h"

// Template order is the tab order: the period first, as the window opens for it.
inline constexpr DialogItem kReportItems[] = {
    {IDC_REPORT_FROM_CAPTION, ControlClass::Static, "&Van", kLabel, 7, 10, 38, 8},
    {IDC_REPORT_FROM, ControlClass::DateTimePicker, "", kChild | WS_TABSTOP, 48, 7, 75, 15},
    {IDC_REPORT_TO_CAPTION, ControlClass::Static, "&tot en met", kLabel, 131, 10, 40, 8},
    {IDC_REPORT_TO, ControlClass::DateTimePicker, "", kChild | WS_TABSTOP, 173, 7, 75, 15},
    {IDC_REPORT_ROWS, ControlClass::Button, "Met alle &regels", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 27, 241, 10},
    {IDC_REPORT_SUMMARY, ControlClass::Static, "", kPlainLabel, 7, 42, 241, 8},
    {IDC_REPORT_PDF, ControlClass::Button, "&PDF bewaren...", kButton | BS_DEFPUSHBUTTON, 7, 57, 70, 14},
    {IDC_REPORT_PRINT, ControlClass::Button, "&Afdrukken...", kButton, 81, 57, 70, 14},
    {IDCANCEL, ControlClass::Button, "Sluiten", kButton, 198, 57, 50, 14},
    {IDC_REPORT_DONE, ControlClass::Static, "", kPlainLabel, 7, 76, 241, 16},
};
