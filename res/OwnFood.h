// The template of the small window that adds an own food, kept beside the others in the
// dialog table.
#pragma once

#include "Resource.h"

inline constexpr int kOwnFoodItemCount = 8;
extern const DialogItem kOwnFoodItems[kOwnFoodItemCount];
