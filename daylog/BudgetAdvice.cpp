/*
 * Averages the logged days before today, takes the pace from the weight trend, and derives the
 * body's use and a budget from the two. When days or a pace are lacking it returns early, with
 * what is missing filled in and the budget fields at their defaults.
 */
#include "BudgetAdvice.h"

#include "Overview.h"

#include <algorithm>
#include <cmath>

CBudgetAdvice BudgetAdviceOf(const std::vector<CLogDatedDay>& days, const std::vector<CWeightTrendPoint>& trend,
                             int today, int tempoHundredths)
{
    CBudgetAdvice advice;
    // Both ends count: for today = 100 the days are 72 to 99, which is 28.
    const int first = today - kBudgetAdviceDays, last = today - 1;
    long double sum = 0; // as the average of the main window, wide enough for any totals
    for (const CLogDatedDay& day : days) {
        const int number = OverviewDayNumber(day.year, day.month, day.day);
        if (number < first || number > last || day.content.rows.empty())
            continue;
        sum += day.total;
        ++advice.loggedDays;
    }
    if (advice.loggedDays > 0)
        advice.intake = static_cast<double>(sum / advice.loggedDays);
    advice.daysNeeded = std::max(0, kBudgetAdviceMinDays - advice.loggedDays);
    advice.pace = WeightPaceOf(trend, today);
    advice.paceNeed = WeightPaceNeedOf(trend, today);
    if (!advice.Ready())
        return advice;

    constexpr double kPointsPerKg = kBudgetKcalPerKg / kDietKcalPerPoint;
    // A loss is a negative pace and so raises the use: eating 50 while losing 0.5 kg a week gives
    // 50 + 0.5 / 7 x 308 = 72.
    advice.use = advice.intake - advice.pace->kgPerWeek / 7.0 * kPointsPerKg;
    // 1 % of the weight a week, in hundredths of a kg: the weighing's tenths of a kg over ten.
    advice.tempoMaxHundredths = advice.pace->to.tenths / 10;
    // At 80.0 kg (800 tenths) the most is 80, so a tempo of 100 is worked out as 0.80 kg.
    advice.tempoCapped = tempoHundredths > advice.tempoMaxHundredths;
    advice.tempoHundredths = std::min(tempoHundredths, advice.tempoMaxHundredths);
    advice.sum = advice.use - advice.tempoHundredths / 100.0 * kPointsPerKg / 7.0;
    // Clamped first, because lround has no defined result for a value outside long.
    const long rounded = std::lround(std::clamp(advice.sum, -1e6, 1e6));
    if (rounded < kBudgetDietHundredths / 100) {
        advice.budget = kBudgetDietHundredths / 100;
        advice.rail = BudgetRail::DietMinimum;
    } else if (rounded > kBudgetMaxHundredths / 100) {
        advice.budget = kBudgetMaxHundredths / 100;
        advice.rail = BudgetRail::Maximum;
    } else {
        advice.budget = static_cast<int>(rounded);
    }
    return advice;
}
