#include "WeightTrend.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the last decimal shown: closer than this the trend is at the goal, slower it is flat.
constexpr double kShownHalf = 0.05;

// The first point of the trend on or after day.
std::vector<CWeightTrendPoint>::const_iterator FirstFrom(const std::vector<CWeightTrendPoint>& trend, int day)
{
    return std::lower_bound(trend.begin(), trend.end(), day,
                            [](const CWeightTrendPoint& point, int d) { return point.day < d; });
}

} // namespace

std::vector<CWeightTrendPoint> WeightTrendOf(const std::vector<CWeighing>& weighings)
{
    std::vector<CWeightTrendPoint> trend;
    trend.reserve(weighings.size());
    double value = 0;
    for (const CWeighing& weighing : weighings) {
        value = trend.empty() ? weighing.Kg() : value + 0.1 * (weighing.Kg() - value);
        trend.push_back({weighing.day, weighing.tenths, value});
    }
    return trend;
}

CWeightPeriod WeightPeriodOf(const std::vector<CWeightTrendPoint>& trend, OverviewPeriod period, int today)
{
    const COverviewSpan span = OverviewPeriodSpan(period, today, trend.empty() ? today : trend.front().day,
                                                  trend.empty() ? today : trend.back().day);
    CWeightPeriod result;
    result.first = span.first;
    result.last = span.last;
    result.begin = static_cast<std::size_t>(FirstFrom(trend, span.first) - trend.begin());
    result.end = static_cast<std::size_t>(FirstFrom(trend, span.last + 1) - trend.begin());
    return result;
}

std::optional<CWeightTrendPoint> WeightTrendNow(const std::vector<CWeightTrendPoint>& trend, int today)
{
    const auto after = FirstFrom(trend, today + 1);
    if (after == trend.begin())
        return std::nullopt;
    return *(after - 1);
}

std::optional<CWeightPace> WeightPaceOf(const std::vector<CWeightTrendPoint>& trend, int today)
{
    const auto from = FirstFrom(trend, today - (kWeightPaceDays - 1));
    const auto after = FirstFrom(trend, today + 1);
    const int weighings = static_cast<int>(after - from);
    if (weighings < kWeightPaceMinWeighings)
        return std::nullopt;
    const CWeightTrendPoint& to = *(after - 1);
    const int days = to.day - from->day + 1;
    if (days < kWeightPaceMinDays)
        return std::nullopt;
    // Days counted from the first, kilograms from its weighing: small numbers, no cancellation.
    double meanX = 0, meanY = 0;
    for (auto point = from; point != after; ++point)
        meanX += point->day - from->day, meanY += (point->tenths - from->tenths) / 10.0;
    meanX /= weighings, meanY /= weighings;
    double sxy = 0, sxx = 0;
    for (auto point = from; point != after; ++point) {
        const double dx = point->day - from->day - meanX;
        sxy += dx * ((point->tenths - from->tenths) / 10.0 - meanY);
        sxx += dx * dx;
    }
    return CWeightPace{*from, to, sxy / sxx * 7.0, weighings, days};
}

CWeightPaceNeed WeightPaceNeedOf(const std::vector<CWeightTrendPoint>& trend, int today)
{
    if (WeightPaceOf(trend, today))
        return {};
    const int weighings =
        static_cast<int>(FirstFrom(trend, today + 1) - FirstFrom(trend, today - (kWeightPaceDays - 1)));
    if (weighings < kWeightPaceMinWeighings)
        return {kWeightPaceMinWeighings - weighings, false};
    return {0, true};
}

std::optional<double> WeightBmi(double kg, double heightCm)
{
    if (!(heightCm > 0))
        return std::nullopt;
    const double metres = heightCm / 100.0;
    return kg / (metres * metres);
}

CWeightProjection WeightProjectionOf(const std::vector<CWeightTrendPoint>& trend, int today, int goalTenths)
{
    const double goal = goalTenths / 10.0;
    const std::optional<CWeightTrendPoint> now = WeightTrendNow(trend, today);
    if (!now)
        return {};
    if (std::fabs(now->trend - goal) < kShownHalf)
        return {WeightGoalState::Reached, 0};
    const std::optional<CWeightPace> pace = WeightPaceOf(trend, today);
    if (!pace)
        return {};
    // Past the goal in the direction of travel: it stood on the other side (or on it) when the
    // pace was measured from.
    const double before = pace->from.trend - goal, after = pace->to.trend - goal;
    if (std::fabs(before) < kShownHalf || (before < 0) != (after < 0))
        return {WeightGoalState::Reached, 0};
    if (std::fabs(pace->kgPerWeek) < kShownHalf)
        return {WeightGoalState::Flat, 0};
    const double perDay = pace->kgPerWeek / 7.0;
    if ((perDay < 0) != (after > 0))
        return {WeightGoalState::Away, 0};
    // A millionth of a day less, so that a whole number of days that the arithmetic leaves a
    // hair above stays that number.
    const double days = std::ceil(-after / perDay - 1e-6);
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(today, year, month, day);
    // Day numbers are linear in the day of the month: 29 February a year on is 1 March.
    const int yearAhead = OverviewDayNumber(year + 1, month, day);
    if (days > yearAhead - today)
        return {WeightGoalState::Later, 0};
    return {WeightGoalState::Towards, today + std::max(1, static_cast<int>(days))};
}
