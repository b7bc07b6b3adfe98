// "Nieuw voedingsmiddel": a description and its points, added to the chosen category. Kept
// beside the other templates in the dialog table; defined here, so that its size comes from its
// rows.
#pragma once

#include "Styles.h"

// Template order is the tab order: the description first, then the points, then where it goes.
inline constexpr DialogItem kOwnFoodItems[] = {
    {IDC_OWN_FOOD_CATEGORY, ControlClass::Static, "", kPlainLabel, 7, 7, 206, 8},
    {IDC_OWN_FOOD_DESCRIPTION_CAPTION, ControlClass::Static, "Omschrijving:", kPlainLabel, 7, 23, 50, 8},
    {IDC_OWN_FOOD_DESCRIPTION, ControlClass::Edit, "", kEdit, 60, 21, 153, 12},
    {IDC_OWN_FOOD_POINTS_CAPTION, ControlClass::Static, "Punten:", kPlainLabel, 7, 39, 50, 8},
    {IDC_OWN_FOOD_POINTS, ControlClass::Edit, "", kEdit, 60, 37, 45, 12},
    {IDC_STATIC, ControlClass::Static, "bijv. 2,5 of 250 kcal", kPlainLabel, 110, 39, 103, 8},
    {IDC_OWN_FOOD_DAY_ONLY, ControlClass::Button, "Alleen op &deze dag", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 7, 54,
     206, 10},
    {IDOK, ControlClass::Button, "Toevoegen", kButton | BS_DEFPUSHBUTTON, 109, 71, 50, 14},
    {IDCANCEL, ControlClass::Button, "Annuleren", kButton, 163, 71, 50, 14},
};
