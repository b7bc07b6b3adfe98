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

// The pace: the slope of the least-squares line through the weighings themselves (not their
// trend) of the last 28 days, today - 27 to today, in kg per week. It needs 3 weighings that
// span at least 4 days (the first and the last day both counted); resting on fewer than 14
// days it is not sure yet, and says on how many weighings and days it rests. None with fewer
// weighings, or a shorter span, and so also when nothing was weighed in those 4 weeks (an older
// pace says nothing about the pace now).
inline constexpr int kWeightPaceDays = 28;
inline constexpr int kWeightPaceMinWeighings = 3;
inline constexpr int kWeightPaceMinDays = 4;
inline constexpr int kWeightPaceSureDays = 14;
struct CWeightPace {
    CWeightTrendPoint from, to; // the first and the last weighing it rests on
    double kgPerWeek = 0;       // negative when the weight goes down
    int weighings = 0;          // the weighings it rests on
    int days = 0;               // the days they span, from's and to's included
    bool Sure() const { return days >= kWeightPaceSureDays; }
};
std::optional<CWeightPace> WeightPaceOf(const std::vector<CWeightTrendPoint>& trend, int today);
// What a pace still needs when WeightPaceOf gives none: more weighings in the last 28 days, or,
// with enough of them, one on a later day (so that they span 4 days).
struct CWeightPaceNeed {
    int weighings = 0;
    bool laterDay = false;
};
CWeightPaceNeed WeightPaceNeedOf(const std::vector<CWeightTrendPoint>& trend, int today);

// The body mass index at a weight for a height in cm; none without a height (0 or less).
std::optional<double> WeightBmi(double kg, double heightCm);

// Where the trend stands against a goal weight ("Streefgewicht").
enum class WeightGoalState {
    Unknown, // no trend yet, or no pace (WeightPaceOf gave none) and the goal not reached
    Reached, // the trend is at the goal (the same to one decimal), or went past it in its
             // direction of travel over the last 4 weeks (it was on the other side of it then)
    Towards, // the trend moves towards the goal: `day` is when it gets there at this pace
    Later,   // it moves towards it, but gets there later than a year from today
    Flat,    // the pace is under 0.05 kg a week (0.0 to one decimal)
    Away,    // the trend moves away from the goal
};
struct CWeightProjection {
    WeightGoalState state = WeightGoalState::Unknown;
    // Towards: the day number the trend reaches the goal at the pace (WeightPaceOf), counted
    // from today (the trend stays as the last weighing left it until the next one): the first
    // whole day by which it gets there, so always after today, and at most the same date a year
    // later (29 February: 1 March).
    int day = 0;
};
CWeightProjection WeightProjectionOf(const std::vector<CWeightTrendPoint>& trend, int today, int goalTenths);
