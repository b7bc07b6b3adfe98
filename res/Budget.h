// "Budget": the daily budget from the shown day on, where it comes from, and what the weight says
// it should be, with the tempo wanted and the button that takes the suggestion. Kept beside the
// other templates in the dialog table; defined here, so that its size comes from its rows.
#pragma once

#include "Styles.h"

// Template order is the tab order: the budget first, as the window opens for it.
inline constexpr DialogItem kBudgetItems[] = {
    {IDC_BUDGET_CAPTION, ControlClass::Static, "&Dagbudget", kLabel, 7, 9, 45, 8},
    {IDC_BUDGET_POINTS, ControlClass::Edit, "", kEdit, 55, 7, 35, 12},
    {IDC_BUDGET_FROM, ControlClass::Static, "", kPlainLabel, 94, 9, 199, 8},
    {IDC_BUDGET_PROBLEM, ControlClass::Static, "", kPlainLabel, 7, 23, 286, 8},
    {IDC_BUDGET_HISTORY, ControlClass::Static, "", kPlainLabel, 7, 34, 286, 16},
    {IDC_STATIC, ControlClass::Button, "Wat je gewicht zegt", kChild | BS_GROUPBOX, 7, 55, 286, 136},
    {IDC_BUDGET_TEMPO_CAPTION, ControlClass::Static, "&Tempo", kLabel, 14, 70, 38, 8},
    {IDC_BUDGET_TEMPO, ControlClass::Edit, "", kEdit, 55, 68, 30, 12},
    {IDC_STATIC, ControlClass::Static, "kg per week afvallen, zoals 0,5", kPlainLabel, 89, 70, 197, 8},
    {IDC_BUDGET_TEMPO_PROBLEM, ControlClass::Static, "", kPlainLabel, 14, 84, 272, 8},
    {IDC_BUDGET_ADVICE, ControlClass::Static, "", kPlainLabel, 14, 96, 272, 72},
    {IDC_BUDGET_TAKE, ControlClass::Button, "&Als dagbudget nemen", kButton, 14, 171, 90, 14},
    {IDCANCEL, ControlClass::Button, "Sluiten", kButton, 233, 197, 60, 14},
};
