// "Nieuw voedingsmiddel": a description and its points, added to the chosen category.
#include "OwnFood.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kChild | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;

} // namespace

// Template order is the tab order: the description first, then the points.
const DialogItem kOwnFoodItems[kOwnFoodItemCount] = {
    {IDC_OWN_FOOD_CATEGORY, ControlClass::Static, "", kLabel, 7, 7, 206, 8},
    {IDC_OWN_FOOD_DESCRIPTION_CAPTION, ControlClass::Static, "Omschrijving:", kLabel, 7, 23, 50, 8},
    {IDC_OWN_FOOD_DESCRIPTION, ControlClass::Edit, "", kEdit, 60, 21, 153, 12},
    {IDC_OWN_FOOD_POINTS_CAPTION, ControlClass::Static, "Punten:", kLabel, 7, 39, 50, 8},
    {IDC_OWN_FOOD_POINTS, ControlClass::Edit, "", kEdit, 60, 37, 45, 12},
    {IDC_STATIC, ControlClass::Static, "bijv. 2,5 of 250 kcal", kLabel, 110, 39, 103, 8},
    {IDOK, ControlClass::Button, "Toevoegen", kButton | BS_DEFPUSHBUTTON, 109, 57, 50, 14},
    {IDCANCEL, ControlClass::Button, "Annuleren", kButton, 163, 57, 50, 14},
};
