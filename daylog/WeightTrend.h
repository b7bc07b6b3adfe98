// The weight trend and what the weight window says of it, as numbers and codes (the window
// words them). No window code.
//
// The trend is an exponentially smoothed average with 10 % smoothing per weighing, in date
// order: the first weighing's trend is its weight, each later one's is the one before plus a
// tenth of the difference to its weight. Days without a weighing do not count.
#pragma once

#include "Overview.h"
#include "WeightFile.h"

#include <cstddef>
#include <optional>
#include <vector>

struct CWeightTrendPoint {
    int day = 0;    // a day number
    int tenths = 0; // the weighing, tenths of a kilogram
    double trend = 0;
};

// The trend of every weighing; weighings one per day in date order (CWeightFile::Weighings).
std::vector<CWeightTrendPoint> WeightTrendOf(const std::vector<CWeighing>& weighings);

// The weighings of a period ending on today (a day number), the days as the overview has them
// (OverviewPeriodSpan; "Alles" is every weighing, also one dated after today).
struct CWeightPeriod {
    int first = 0, last = 0;        // the period's days, both included
    std::size_t begin = 0, end = 0; // its weighings: the points [begin, end) of the trend
};
CWeightPeriod WeightPeriodOf(const std::vector<CWeightTrendPoint>& trend, OverviewPeriod period, int today);

// The trend now: that of the last weighing on or before today; none before the first.
std::optional<CWeightTrendPoint> WeightTrendNow(const std::vector<CWeightTrendPoint>& trend, int today);

// The change of the trend over the last 4 weeks, in kg per week: from the first to the last
// weighing of the 29 days up to today (today - 28 to today, so that daily weighings span exactly
// 4 weeks), divided by the days between them. With fewer weighings the span there is counts,
// as long as it is at least a week; none when it is shorter, so also when nothing was weighed
// in those 4 weeks (a trend that old says nothing about the pace now).
struct CWeightPace {
    CWeightTrendPoint from, to; // the weighings it is measured between
    double kgPerWeek = 0;       // negative when the trend goes down
};
std::optional<CWeightPace> WeightPaceOf(const std::vector<CWeightTrendPoint>& trend, int today);

// The body mass index at a weight for a height in cm; none without a height (0 or less).
std::optional<double> WeightBmi(double kg, double heightCm);

// Where the trend stands against a goal weight ("Streefgewicht").
enum class WeightGoalState {
    Unknown, // no trend yet, or no pace (WeightPaceOf gave none) and the goal not reached
    Reached, // the trend is at the goal (the same to one decimal), or went past it in its
             // direction of travel over the last 4 weeks (it was on the other side of it then)
    Towards, // the trend moves towards the goal: `day` is when it gets there at this pace
    Flat,    // the pace is under 0.05 kg a week (0.0 to one decimal)
    Away,    // the trend moves away from the goal
};
struct CWeightProjection {
    WeightGoalState state = WeightGoalState::Unknown;
    // Towards: the day number the trend reaches the goal at the pace of the last 4 weeks,
    // counted from today (the trend stays as the last weighing left it until the next one): the
    // first whole day by which it gets there, so always after today.
    int day = 0;
};
CWeightProjection WeightProjectionOf(const std::vector<CWeightTrendPoint>& trend, int today, int goalTenths);
