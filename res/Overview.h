// The overview of the weeks: the period buttons, the chart with its table beside it, what the
// chosen bar and the period come to, and the export. Kept beside the main window's template in
// the dialog table; defined here, so that its size comes from its rows.
#pragma once

#include "Styles.h"

// Template order is the tab order.
inline constexpr DialogItem kOverviewItems[] = {
    {IDC_PERIOD_4WEEKS, ControlClass::Button, "&4 weken", kButton, 7, 7, 40, 14},
    {IDC_PERIOD_8WEEKS, ControlClass::Button, "&8 weken", kButton, 50, 7, 40, 14},
    {IDC_PERIOD_YEAR, ControlClass::Button, "&Jaar", kButton, 93, 7, 40, 14},
    {IDC_PERIOD_ALL, ControlClass::Button, "&Alles", kButton, 136, 7, 40, 14},
    {IDC_OVERVIEW_PERIOD, ControlClass::Static, "", kPlainLabel, 183, 10, 305, 8},
    {IDC_OVERVIEW_CHART, ControlClass::Static, "Staafdiagram van de dagtotalen", kChild | SS_LEFT | WS_TABSTOP, 7, 26,
     280, 160},
    {IDC_OVERVIEW_LIST, ControlClass::ListView, "Dagtotalen",
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 292, 26, 240,
     160},
    {IDC_OVERVIEW_DAY, ControlClass::Static, "", kPlainLabel, 7, 190, 525, 8},
    {IDC_OVERVIEW_AVERAGE, ControlClass::Static, "", kPlainLabel, 7, 201, 525, 8},
    {IDC_OVERVIEW_LEGEND, ControlClass::Static,
     "Rood: meer dan 40 punten. Lijnen: zwart 40 punten, groen het gemiddelde, oranje het gemiddelde van de week.\n"
     "Paars: de gewichtstrend, in kg op de schaal rechts.",
     kPlainLabel, 7, 212, 525, 16},
    {IDC_EXPORT, ControlClass::Button, "&Exporteren...", kButton, 7, 233, 60, 14},
    {IDC_OVERVIEW_REPORT, ControlClass::Button, "Af&drukken...", kButton, 71, 233, 60, 14},
    {IDCANCEL, ControlClass::Button, "Sluiten", kButton, 472, 233, 60, 14},
};
