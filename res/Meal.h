// "Maaltijd": a meal's name and portions, its ingredients with their total and a portion's
// points, and below them the search that adds an ingredient. Kept beside the other templates in
// the dialog table; defined here, so that its size comes from its rows.
#pragma once

#include "Styles.h"

// Template order is the tab order: the name, the portions, the ingredients, then the search that
// adds one, and the buttons.
inline constexpr DialogItem kMealItems[] = {
    {IDC_MEAL_NAME_CAPTION, ControlClass::Static, "&Naam:", kLabel, 7, 9, 40, 8},
    {IDC_MEAL_NAME, ControlClass::Edit, "", kEdit, 50, 7, 243, 12},
    {IDC_MEAL_PORTIONS_CAPTION, ControlClass::Static, "&Porties:", kLabel, 7, 25, 40, 8},
    {IDC_MEAL_PORTIONS, ControlClass::Edit, "", kEdit | ES_NUMBER, 50, 23, 25, 12},
    {IDC_STATIC, ControlClass::Static, "hoeveel porties de ingredi\xC3\xABnten samen zijn, 1 tot 100", kPlainLabel, 80,
     25, 213, 8},
    {IDC_MEAL_INGREDIENTS_CAPTION, ControlClass::Static, "In&gredi\xC3\xABnten:", kLabel, 7, 41, 100, 8},
    {IDC_MEAL_INGREDIENTS, ControlClass::ListView, "Ingredi\xC3\xABnten",
     kChild | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 7, 51, 286,
     88},
    {IDC_MEAL_TOTAL, ControlClass::Static, "", kPlainLabel, 7, 144, 230, 8},
    {IDC_MEAL_PORTION, ControlClass::Static, "", kPlainLabel, 7, 155, 230, 8},
    {IDC_MEAL_REMOVE, ControlClass::Button, "&Verwijderen", kButton, 243, 142, 50, 14},
    {IDC_MEAL_ADD_GROUP, ControlClass::Button, "Ingredi\xC3\xABnt toevoegen", kChild | BS_GROUPBOX, 7, 167, 286, 76},
    {IDC_MEAL_SEARCH_CAPTION, ControlClass::Static, "&Zoek:", kLabel, 13, 181, 35, 8},
    {IDC_MEAL_SEARCH, ControlClass::Edit, "", kEdit, 50, 179, 237, 12},
    {IDC_MEAL_FOUND, ControlClass::ListBox, nullptr, kList, 50, 193, 237, 30},
    {IDC_MEAL_AMOUNT_CAPTION, ControlClass::Static, "&Aantal:", kLabel, 13, 227, 35, 8},
    {IDC_MEAL_AMOUNT, ControlClass::Edit, "", kEdit, 50, 225, 25, 12},
    {IDC_MEAL_POINTS_CAPTION, ControlClass::Static, "Punt&en:", kLabel, 83, 227, 30, 8},
    {IDC_MEAL_POINTS, ControlClass::Edit, "", kEdit, 115, 225, 40, 12},
    {IDC_STATIC, ControlClass::Static, "leeg: uit de lijst", kPlainLabel, 159, 227, 76, 8},
    {IDC_MEAL_ADD, ControlClass::Button, "&Toevoegen", kButton, 237, 224, 50, 14},
    {IDC_MEAL_PROBLEM, ControlClass::Static, "", kPlainLabel, 7, 250, 178, 8},
    {IDC_MEAL_SAVE, ControlClass::Button, "&Bewaren", kButton | BS_DEFPUSHBUTTON, 189, 248, 50, 14},
    {IDCANCEL, ControlClass::Button, "Annuleren", kButton, 243, 248, 50, 14},
};
