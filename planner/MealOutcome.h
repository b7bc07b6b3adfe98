// What became of a meal saved in the meal window ("Maaltijd").
#pragma once

enum class MealOutcome {
    Saved,          // its food and its recipe are on disk: the window ends
    FixName,        // refused: the window stays, at the name
    FixPortions,    // refused: the window stays, at the portions
    FixIngredients, // refused: the window stays, at the ingredients
    Retry,          // not written: the window stays as it is
    Failed,         // cannot be saved at all: the window ends
};
