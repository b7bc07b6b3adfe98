// "Aantal": how many portions the selected rows of the day list stand for. Kept beside the other
// templates in the dialog table; defined here, so that its size comes from its rows.
#pragma once

#include "Styles.h"

inline constexpr DialogItem kPortionItems[] = {
    {IDC_PORTION_FOOD, ControlClass::Static, "", kPlainLabel, 7, 7, 166, 8},
    {IDC_PORTION_AMOUNT_CAPTION, ControlClass::Static, "Aantal porties:", kPlainLabel, 7, 23, 55, 8},
    {IDC_PORTION_AMOUNT, ControlClass::Edit, "", kEdit, 65, 21, 40, 12},
    {IDC_STATIC, ControlClass::Static, "0,25 tot 20, bijv. 0,5 of 2", kPlainLabel, 7, 39, 166, 8},
    {IDOK, ControlClass::Button, "OK", kButton | BS_DEFPUSHBUTTON, 69, 57, 50, 14},
    {IDCANCEL, ControlClass::Button, "Annuleren", kButton, 123, 57, 50, 14},
};
