// "Gewicht": the shown day's weight, the period buttons, the chart of the weighings and their
// trend with the table of the same weighings beside it, what the trend comes to, and the goal.
// Kept beside the other templates in the dialog table; defined here, so that its size comes from
// its rows.
#pragma once

#include "Styles.h"

// Template order is the tab order: the day's weight first, as the window opens for it.
inline constexpr DialogItem kWeightItems[] = {
    {IDC_WEIGHT_DAY_CAPTION, ControlClass::Static, "&Gewicht op", kLabel, 7, 9, 100, 8},
    {IDC_WEIGHT_DAY, ControlClass::Edit, "", kEdit, 110, 7, 40, 12},
    {IDC_STATIC, ControlClass::Static, "kg", kPlainLabel, 153, 9, 12, 8},
    {IDC_WEIGHT_PROBLEM, ControlClass::Static, "", kPlainLabel, 168, 9, 245, 8},
    {IDC_PERIOD_4WEEKS, ControlClass::Button, "&4 weken", kButton, 7, 25, 40, 14},
    {IDC_PERIOD_8WEEKS, ControlClass::Button, "&8 weken", kButton, 50, 25, 40, 14},
    {IDC_PERIOD_YEAR, ControlClass::Button, "&Jaar", kButton, 93, 25, 40, 14},
    {IDC_PERIOD_ALL, ControlClass::Button, "&Alles", kButton, 136, 25, 40, 14},
    {IDC_WEIGHT_PERIOD, ControlClass::Static, "", kPlainLabel, 183, 28, 230, 8},
    {IDC_WEIGHT_CHART, ControlClass::Static, "Grafiek van de wegingen en de trend", kChild | SS_LEFT | WS_TABSTOP, 7,
     44, 270, 150},
    {IDC_WEIGHT_LIST, ControlClass::ListView, "Wegingen",
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 282, 44, 131,
     150},
    {IDC_WEIGHT_DELETE, ControlClass::Button, "&Verwijderen", kButton, 353, 197, 60, 14},
    {IDC_STATIC, ControlClass::Static, "Stippen: de wegingen. Lijnen: oranje de trend, groen het streefgewicht.",
     kPlainLabel, 282, 215, 131, 24},
    {IDC_WEIGHT_TREND, ControlClass::Static, "", kPlainLabel, 7, 198, 270, 8},
    {IDC_WEIGHT_PACE, ControlClass::Static, "", kPlainLabel, 7, 209, 270, 8},
    {IDC_WEIGHT_BMI, ControlClass::Static, "", kPlainLabel, 7, 220, 270, 8},
    {IDC_WEIGHT_GOAL_TEXT, ControlClass::Static, "", kPlainLabel, 7, 231, 270, 8},
    {IDC_WEIGHT_GOAL_CAPTION, ControlClass::Static, "&Streefgewicht", kLabel, 7, 245, 50, 8},
    {IDC_WEIGHT_GOAL, ControlClass::Edit, "", kEdit, 60, 243, 40, 12},
    {IDC_STATIC, ControlClass::Static, "kg", kPlainLabel, 103, 245, 12, 8},
    {IDC_WEIGHT_GOAL_PROBLEM, ControlClass::Static, "", kPlainLabel, 118, 245, 225, 8},
    {IDCANCEL, ControlClass::Button, "Sluiten", kButton, 353, 241, 60, 14},
};
