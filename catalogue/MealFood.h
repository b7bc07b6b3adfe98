// A meal's food in the food database, without any window: a food of the category "Maaltijden"
// with the points of one portion, logged as any food is. Its recipe is kept beside the database
// (daylog/MealFile.h); a food of "Maaltijden" without one is an ordinary food.
//
// The food line is placed as an own food's (OwnFood.h): after the category's last food, in the
// file's encoding and line ends; the category is made at the file's end when it has none. A
// meal set again keeps its line where it stands, with new points. Every other byte stays.
#pragma once

#include "catalogue/FoodTable.h"
#include "catalogue/OwnFood.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kMealCategoryName = "Maaltijden";

// The first category named "Maaltijden" among those loaded, -1 when there is none.
int MealFoodCategory(const CFoodTable& table);

struct CMealFood {
    OwnFoodError error = OwnFoodError::None; // the name (a food's description) or its place
    bool noRoomForCategory = false;          // no "Maaltijden", and the file has the most categories read
    std::string bytes;                       // the whole new file
    std::string description;                 // the name as the file holds it
};

// The meal's food with these points: its line's points where "Maaltijden" has a food of that
// name (the first), else a new food at the category's end, else the category with it at the
// file's end; with addWhenMissing false, only the points of a food that is there (the bytes
// unchanged when it is not). The name is UTF-8 as typed; spaces at either end are dropped.
CMealFood MealFoodSet(std::string_view file, std::string_view name, long hundredths, bool addWhenMissing = true);
// Takes the meal's food line out of "Maaltijden"; the bytes unchanged when it has none.
CMealFood MealFoodRemove(std::string_view file, std::string_view name);
