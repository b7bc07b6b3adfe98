// What the weight says the daily budget should be: the Budget window's suggestion, worked out from
// what was eaten and how the weight went, as numbers (the window words them). No window code.
//
// The rule: over the 28 days before today (today is not over yet, so it would pull the average
// down), the average total of the days with at least one row (days without are left out); the
// pace of the weighings (WeightPaceOf); from these the body's use ("verbruik") in points a day:
//     use = intake - pace (kg a day) x 7700 kcal / 25 kcal a point
// (7700 kcal for a kilogram of body weight), and for the pace wanted ("Tempo", kg a week lost):
//     budget = use - tempo x 7700 / 7 / 25
// rounded to whole points. Guard rails: a tempo above 1 % of the latest weighing a week is taken
// as that 1 % (faster is not healthy); a budget below the diet's 40 is 40, one above the highest
// budget there is (200) is 200. Nothing is worked out without at least 10 such days and a pace.
#pragma once

#include "Budget.h"
#include "LogDays.h"
#include "WeightTrend.h"

#include <optional>
#include <vector>

inline constexpr int kBudgetAdviceDays = 28;
inline constexpr int kBudgetAdviceMinDays = 10;
inline constexpr double kBudgetKcalPerKg = 7700.0;
// The tempo, kg a week in hundredths: 0.5 until the user sets one; 0 (keep the weight) to 2.
inline constexpr int kBudgetTempoDefaultHundredths = 50;
inline constexpr int kBudgetTempoMaxHundredths = 200;

enum class BudgetRail {
    None,
    DietMinimum, // the sum gave less than the diet's 40: the budget is 40
    Maximum,     // the sum gave more than 200: the budget is 200
};

struct CBudgetAdvice {
    // What it rests on.
    int loggedDays = 0; // the days of the 28 with at least one row
    double intake = 0;  // their average total, points a day
    std::optional<CWeightPace> pace;
    // What is missing: days to log, and what the pace needs. Nothing when it is Ready.
    int daysNeeded = 0;
    CWeightPaceNeed paceNeed;
    bool Ready() const { return daysNeeded == 0 && pace.has_value(); }

    // When Ready: the use in points a day, the tempo worked with (the one asked, or 1 % of the
    // latest weighing when that is less: tempoCapped), the budget before the rails (sum) and after
    // them (budget, whole points), and which rail held it.
    double use = 0;
    int tempoHundredths = 0;
    bool tempoCapped = false;
    int tempoMaxHundredths = 0; // 1 % of the latest weighing, rounded down to hundredths of a kg
    double sum = 0;
    int budget = 0;
    BudgetRail rail = BudgetRail::None;
};

// days: the log's days in date order (those outside the 28 days are passed over); trend: every
// weighing's trend point (WeightTrendOf); today a day number; tempo in hundredths of a kg a week.
CBudgetAdvice BudgetAdviceOf(const std::vector<CLogDatedDay>& days, const std::vector<CWeightTrendPoint>& trend,
                             int today, int tempoHundredths);
