/*
 * Translates between a row's text and its amount counted in quarters, and scales points by that
 * amount. Reading a description cuts it at the first separator, parses the part before it and
 * accepts the result only when formatting it again gives the same characters. The formatter
 * therefore decides what counts as a prefix, and changing its output changes which logged rows are
 * read as amounts.
 */
#include "Portion.h"

#include <cmath>

namespace {

constexpr std::string_view kTimes = " x ";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CString PortionAmountText(int quarters)
{
    static constexpr const char* kFractions[] = {"", ",25", ",5", ",75"};
    CString text;
    // Expects quarters of zero or more, as the remainder indexes the table: 5 quarters give "1"
    // and ",25".
    text.Format("%d%s", quarters / kPortionQuartersPerOne, kFractions[quarters % kPortionQuartersPerOne]);
    return text;
}

bool PortionParseAmount(std::string_view text, int& quarters)
{
    text = AfxTrim(text);
    std::size_t i = 0;
    int whole = 0;
    // Three digits are more than any amount needs, and keep the number far from overflowing.
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (i == 3)
            return false;
        whole = whole * 10 + (text[i] - '0');
    }
    const bool hasWhole = i > 0;
    int hundredths = 0;
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        ++i;
        const std::size_t first = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            const int digit = text[i] - '0';
            // Digits after the second decimal must be zero: "0,250" is 1 quarter, "0,251" is
            // refused.
            const std::size_t place = i - first;
            if (place == 0)
                hundredths += digit * 10;
            else if (place == 1)
                hundredths += digit;
            else if (digit != 0)
                return false;
        }
        // A separator needs a digit on at least one side: "2," and ",5" pass, "," does not.
        if (i == first && !hasWhole)
            return false;
    } else if (!hasWhole) {
        return false;
    }
    // Hundredths must be whole quarters: "1,75" gives 4 + 3 = 7, while "1,3" leaves 30 % 25 = 5
    // and is refused.
    if (i != text.size() || hundredths % 25 != 0)
        return false;
    const int value = whole * kPortionQuartersPerOne + hundredths / 25;
    if (value < kPortionMinQuarters || value > kPortionMaxQuarters)
        return false;
    quarters = value;
    return true;
}

CPortion PortionOfDescription(std::string_view description)
{
    const std::size_t times = description.find(kTimes);
    // The longest amount is "19,75".
    if (times != std::string_view::npos && times <= 5) {
        const std::string_view amount = description.substr(0, times);
        const std::string_view food = description.substr(times + kTimes.size());
        int quarters = 0;
        if (!AfxTrim(food).empty() && PortionParseAmount(amount, quarters) && quarters != kPortionQuartersPerOne &&
            PortionAmountText(quarters).View() == amount)
            return {quarters, CString(food)};
    }
    return {kPortionQuartersPerOne, CString(description)};
}

CString PortionDescription(const CPortion& portion)
{
    if (portion.quarters == kPortionQuartersPerOne)
        return portion.food;
    return PortionAmountText(portion.quarters) + CString(kTimes) + portion.food;
}

double PortionPoints(double unitPoints, int quarters)
{
    // 4.02 points at one quarter come to just under 100.5 hundredths in binary; the nudge makes
    // that 1.01. It takes the sign of the product, so negative points round away from zero too.
    const double hundredths = unitPoints * quarters / kPortionQuartersPerOne * 100;
    return std::round(hundredths + std::copysign(1e-6, hundredths)) / 100;
}
