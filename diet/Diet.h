// The points diet's own facts, in one place for every folder that needs one: the food database,
// the day log, the charts and the windows. Nothing here depends on anything else.
#pragma once

// One point is 25 kilocalories.
inline constexpr double kDietKcalPerPoint = 25.0;
// The diet's daily limit: the budget of every day until the user sets one of their own, and the
// least the Budget window ever suggests (daylog/Budget.h, daylog/BudgetAdvice.h).
inline constexpr double kDietDailyPoints = 40.0;
// The most points one portion of a food may have (an own food, a row typed or pasted).
inline constexpr int kDietMaxPortionPoints = 1000;
