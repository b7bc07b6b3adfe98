/*
 * Turns budget values, input errors and the worked-out advice into the Dutch sentences the budget
 * window shows and speaks, and reads a typed tempo. Amounts are whole hundredths, so
 * BudgetNumberText can write them without rounding; measured values such as intake and pace are
 * doubles and are rounded here. Nothing is stored between calls.
 */
#include "BudgetTexts.h"

#include "daylog/Overview.h"
#include "planner/DateWords.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A number of at least 0 with a Dutch comma, to `decimals` decimals.
std::string Dutch(double value, int decimals)
{
    CString text;
    text.Format("%.*f", decimals, value);
    std::string s = text.Str();
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

std::string Plural(int n, const char* one, const char* more)
{
    return std::to_string(n) + " " + (n == 1 ? one : more);
}

} // namespace

CString BudgetNumberText(int hundredths)
{
    // The sign is set apart because -50 / 100 is 0 and would lose it: -50 gives "-0,5". The first
    // decimal is written even when it is zero, the second only when it is not: 4505 gives "45,05",
    // 4550 "45,5" and 4500 "45".
    const int whole = std::abs(hundredths) / 100, part = std::abs(hundredths) % 100;
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(whole);
    if (part != 0) {
        text += "," + std::to_string(part / 10);
        if (part % 10 != 0)
            text += std::to_string(part % 10);
    }
    return CString(text);
}

const char* BudgetInputText(BudgetInputError error)
{
    // The limits 10 and 200 are written out in these texts, so a change of the limits has to be
    // made here too.
    switch (error) {
    case BudgetInputError::None:
        return "";
    case BudgetInputError::Empty:
        return "Typ een dagbudget, zoals 45.";
    case BudgetInputError::NotNumber:
        return "Dat is geen getal. Typ een dagbudget van 10 tot 200 punten, zoals 45 of 45,5.";
    case BudgetInputError::TooLow:
    case BudgetInputError::TooHigh:
        return "Typ een dagbudget van 10 tot 200 punten, zoals 45 of 45,5.";
    }
    return "";
}

const char* BudgetTempoInputText(BudgetTempoError error)
{
    switch (error) {
    case BudgetTempoError::None:
        return "";
    case BudgetTempoError::NotNumber:
        return "Dat is geen getal. Typ een tempo van 0 tot 2 kg per week, zoals 0,5.";
    case BudgetTempoError::TooHigh:
        return "Typ een tempo van 0 tot 2 kg per week, zoals 0,5.";
    }
    return "";
}

BudgetTempoError BudgetParseTempo(std::string_view text, int& hundredths)
{
    text = AfxTrim(text);
    if (text.empty()) {
        hundredths = kBudgetTempoDefaultHundredths;
        return BudgetTempoError::None;
    }
    // A minus sign would mean gaining weight, which this window does not work out.
    int value = 0;
    // The result goes to a local first, so hundredths keeps its old value on each error. Zero is
    // accepted and asks for a budget that holds the weight.
    if (!BudgetParseHundredths(text, value))
        return BudgetTempoError::NotNumber;
    if (value > kBudgetTempoMaxHundredths)
        return BudgetTempoError::TooHigh;
    hundredths = value;
    return BudgetTempoError::None;
}

CString BudgetDayText(int day)
{
    int year = 0, month = 0, dayOfMonth = 0;
    OverviewDateOfDayNumber(day, year, month, dayOfMonth);
    // Noon, so that no change of daylight saving time moves the date.
    return DateInWords(CTime(year, month, dayOfMonth, 12, 0, 0));
}

CString BudgetHistoryText(const CBudgetHistory& history, int day)
{
    std::string text;
    // ChangeOn gives the change in force on the day, if there is one; the budget it replaced is
    // looked up on the day before that change.
    if (const std::optional<CBudgetChange> change = history.ChangeOn(day)) {
        text = "Dit budget geldt sinds " + BudgetDayText(change->day).Str() + " (daarvoor " +
               BudgetNumberText(history.HundredthsOn(change->day - 1)).Str() + ").";
    } else {
        text = "Dit is het budget van het dieet: je hebt op deze dag nog geen eigen budget.";
    }
    text += " Een nieuw budget geldt vanaf deze dag; eerdere dagen houden het hunne.";
    if (const std::optional<CBudgetChange> next = history.NextAfter(day))
        text += " Vanaf " + BudgetDayText(next->day).Str() + " geldt " + BudgetNumberText(next->hundredths).Str() + ".";
    return CString(text);
}

CString BudgetAdviceText(const CBudgetAdvice& advice, int tempoAsked)
{
    if (!advice.Ready()) {
        std::string missing;
        if (advice.daysNeeded > 0)
            missing = "nog " + Plural(advice.daysNeeded, "gelogde dag", "gelogde dagen") + " nodig";
        std::string weighings;
        if (advice.paceNeed.weighings > 0)
            weighings = "nog " + Plural(advice.paceNeed.weighings, "weging", "wegingen") + " nodig";
        else if (advice.paceNeed.laterDay)
            weighings = "nog een weging op een latere dag nodig";
        // With 3 days and 1 weighing to go this gives "nog 3 gelogde dagen nodig en nog 1 weging
        // nodig"; a single need stands alone.
        if (!missing.empty() && !weighings.empty())
            missing += " en " + weighings;
        else if (missing.empty())
            missing = weighings;
        // The 4 weeks, 10 days, 3 weighings and 4 days are plain text and must be kept in step
        // with the advice's rules by hand.
        return CString("Nog geen voorstel: " + missing +
                       ".\nHet voorstel rekent met de 4 weken voor vandaag: minstens 10 dagen waarop je iets "
                       "logde, en 3 wegingen over minstens 4 dagen.");
    }
    // Read without a check: Ready() must imply that pace is set.
    const CWeightPace& pace = *advice.pace;
    const std::string kg = Dutch(std::fabs(pace.kgPerWeek), 1);
    std::string text = "Over de laatste 4 weken at je gemiddeld " + Dutch(advice.intake, 1) + " punten per dag (" +
                       Plural(advice.loggedDays, "gelogde dag", "gelogde dagen") + ")";
    // The rounded text is compared, not the number: a pace of -0.04 rounds to "0,0" and reads as
    // unchanged instead of as "0,0 kg omlaag".
    if (kg == "0,0")
        text += " en bleef je trend gelijk";
    else
        text += " en ging je trend " + kg + " kg per week " + (pace.kgPerWeek < 0 ? "omlaag" : "omhoog");
    if (!pace.Sure())
        text += " (nog onzeker: " + Plural(pace.weighings, "weging", "wegingen") + " in " +
                Plural(pace.days, "dag", "dagen") + ")";
    text += ".\n";
    // Points and kcal are each rounded from the unrounded use, the kcal to tens (2134 becomes
    // 2130), so multiplying the shown points need not give the shown kcal.
    const long use = std::lround(advice.use);
    text += "Je verbruik: ongeveer " + std::to_string(use) + " punten per dag (" +
            std::to_string(std::lround(advice.use * kDietKcalPerPoint / 10.0) * 10) + " kcal).\n";
    if (advice.tempoCapped)
        text += "Meer dan 1 % van je gewicht per week afvallen is te snel: gerekend is met " +
                BudgetNumberText(advice.tempoHundredths).Str() + " kg per week in plaats van " +
                BudgetNumberText(tempoAsked).Str() + ".\n";
    const std::string budget = std::to_string(advice.budget) + " punten per dag.";
    // The tempo really used is named, which after capping is not the one asked for.
    text += advice.tempoHundredths == 0
                ? "Om op je gewicht te blijven: " + budget
                : "Voor " + BudgetNumberText(advice.tempoHundredths).Str() + " kg per week: " + budget;
    const std::string sum = std::to_string(std::lround(advice.sum));
    // The sum before limiting is shown only when a limit replaced it. These two limits come from
    // the constants, unlike those in the input texts.
    switch (advice.rail) {
    case BudgetRail::None:
        break;
    case BudgetRail::DietMinimum:
        text += " De som geeft " + sum + ", maar minder dan de " + std::to_string(kBudgetDietHundredths / 100) +
                " punten van het dieet is niet verstandig.";
        break;
    case BudgetRail::Maximum:
        text += " De som geeft " + sum + ", maar een dagbudget gaat niet hoger dan " +
                std::to_string(kBudgetMaxHundredths / 100) + ".";
        break;
    }
    return CString(text);
}

const char* BudgetNotSavedText()
{
    return "Het is niet bewaard: het instellingenbestand kan niet worden geschreven.";
}
