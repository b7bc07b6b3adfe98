// What became of an own food (or a row for the shown day only) typed in the own-food window.
#pragma once

enum class COwnFoodOutcome {
    Added,          // in the food database (or on the day) and shown: the window ends
    FixDescription, // refused: the window stays, at the description
    FixPoints,      // refused: the window stays, at the points
    Retry,          // not written: the window stays as it is
    Failed,         // cannot be added at all: the window ends
};
