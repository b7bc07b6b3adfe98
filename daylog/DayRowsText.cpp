/*
 * Turns log rows into tab-separated lines and such lines back into rows. Parsing cuts the text
 * into lines and checks each one's columns, description and points in that order, giving up at the
 * first error. Points are gathered digit by digit as whole hundredths and become a double only
 * after every check has passed, so rounding and limits are exact. The description check can also
 * be called by itself.
 */
#include "DayRowsText.h"

#include "Portion.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Points as a spreadsheet or the copy writes them: digits with at most one "," or "." among
// them, in hundredths rounded half up (read in decimal, so "0,125" is 0.13).
DayRowsError ParsePoints(std::string_view text, long& hundredths)
{
    text = AfxTrim(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    long long whole = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    int hundredthsPart = 0;
    bool roundUp = false;
    bool point = false;
    bool digit = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            digit = true;
            if (!point) {
                // Leading zeros are not counted, so "0000000000012" has two whole digits and is
                // not refused as too high.
                if (whole > 0 || c != '0')
                    ++wholeDigits;
                // Beyond this the value is far above any row's limit; stop before it overflows.
                if (wholeDigits <= 9)
                    whole = whole * 10 + (c - '0');
            } else {
                ++fractionDigits;
                // The third decimal alone decides the rounding and later ones are ignored: "0,125"
                // gives 12 and a round up, so 13, while "0,1249" stays 12.
                if (fractionDigits <= 2)
                    hundredthsPart = hundredthsPart * 10 + (c - '0');
                else if (fractionDigits == 3)
                    roundUp = c >= '5';
            }
        } else if ((c == ',' || c == '.') && !point) {
            point = true;
        } else {
            return DayRowsError::PointsNotNumber;
        }
    }
    if (!digit)
        return DayRowsError::PointsNotNumber;
    // The sign is judged only once the text is known to be a number: "-x" is PointsNotNumber, "-1"
    // and even "-0" are PointsNegative.
    if (negative)
        return DayRowsError::PointsNegative;
    if (wholeDigits > 9)
        return DayRowsError::PointsTooHigh;
    // One decimal leaves tenths, so they are scaled up: "1,5" has 5 here, which becomes 50 and
    // makes the value 150.
    for (; fractionDigits < 2; ++fractionDigits)
        hundredthsPart *= 10;
    const long long value = whole * 100 + hundredthsPart + (roundUp ? 1 : 0);
    // A first bound that needs no description; ParseRow applies the row's own, tighter one
    // afterwards. It also keeps the value small enough for the cast to long, which nine whole
    // digits times 100 would not be where long has 32 bits.
    if (value > static_cast<long long>(kDayRowMaxPortionHundredths) * kPortionMaxQuarters / kPortionQuartersPerOne)
        return DayRowsError::PointsTooHigh;
    hundredths = static_cast<long>(value);
    return DayRowsError::None;
}

DayRowsError ParseRow(std::string_view line, CLogRow& row)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return DayRowsError::NoTab;
    std::string_view points = line.substr(tab + 1);
    // Empty columns after the points: a spreadsheet's selection one column too wide.
    if (const std::size_t next = points.find('\t'); next != std::string_view::npos) {
        if (!AfxTrim(points.substr(next)).empty())
            return DayRowsError::ExtraColumn;
        points = points.substr(0, next);
    }
    std::string description;
    if (const DayRowsError e = DayRowsCheckDescription(line.substr(0, tab), description); e != DayRowsError::None)
        return e;
    long hundredths = 0;
    if (const DayRowsError e = ParsePoints(points, hundredths); e != DayRowsError::None)
        return e;
    // A row of N portions may have N times a portion's most.
    const int quarters = PortionOfDescription(description).quarters;
    // Both sides are multiplied instead of dividing one, so no fraction of a portion is lost. A
    // row of two portions may hold up to 200000 hundredths, which is 2000 points.
    if (static_cast<long long>(hundredths) * kPortionQuartersPerOne >
        static_cast<long long>(kDayRowMaxPortionHundredths) * quarters)
        return DayRowsError::PointsTooHigh;
    row.description = CString(description);
    row.points = static_cast<double>(hundredths) / 100;
    return DayRowsError::None;
}

} // namespace

DayRowsError DayRowsCheckDescription(std::string_view typed, std::string& description)
{
    const std::string_view text = AfxTrim(typed);
    if (text.empty())
        return DayRowsError::EmptyDescription;
    if (text.find('"') != std::string_view::npos)
        return DayRowsError::QuoteInDescription;
    // Without the cast, bytes from 0x80 up, as in UTF-8 letters, would be negative where char is
    // signed and be taken for control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return DayRowsError::ControlInDescription;
    if (text.size() > kDayRowMaxDescriptionBytes)
        return DayRowsError::LongDescription;
    description = text;
    return DayRowsError::None;
}

std::string DayRowsText(const std::vector<CLogRow>& rows)
{
    std::string text;
    for (const CLogRow& row : rows) {
        for (const char c : row.description.View())
            text += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
        // The layer's own formatting: "." whatever the locale.
        CString points;
        points.Format("\t%.2f\n", row.points);
        text += points.View();
    }
    return text;
}

bool DayRowsParse(std::string_view text, std::vector<CLogRow>& rows, CDayRowsProblem& problem)
{
    rows.clear();
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A line end at the very end leaves nothing to read, so it adds no empty last line; a last
        // line without one is still taken whole.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (AfxTrim(line).empty())
            continue;
        CLogRow row;
        // Rows gathered from earlier lines are dropped here, and the problem is filled in only on
        // this path; after a success it still holds whatever the caller put there.
        if (const DayRowsError e = ParseRow(line, row); e != DayRowsError::None) {
            rows.clear();
            problem = {e, number, std::string(line)};
            return false;
        }
        rows.push_back(std::move(row));
    }
    return true;
}
