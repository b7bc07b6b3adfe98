#include "OwnFood.h"

#include "CatalogueFile.h"
#include "CatalogueParser.h"
#include "diet/Diet.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Encoding.h"

#include <map>
#include <vector>

namespace {

// Where the foods of one category stand in the file, as the loader sees them.
class Survey : public CCataloguePlacedSink {
public:
    Survey(std::string_view bytes, int target) : m_target(target) { ParsePlaced(bytes); }

    void OnCategory(std::string_view name) override
    {
        m_counts.push_back(0);
        if (Current() == m_target) {
            m_name = name;
            m_anchor = PieceEnd();
        }
    }

    void OnFood(std::string_view description, double points) override
    {
        ++m_counts.back();
        if (Current() == m_target) {
            m_anchor = PieceEnd();
            m_lastDescription = description;
            m_lastPoints = points;
        }
    }

    bool Found() const { return m_target < static_cast<int>(m_counts.size()); }
    int Current() const { return static_cast<int>(m_counts.size()) - 1; }

    int m_target;
    std::vector<int> m_counts; // foods of every category, in file order
    std::string m_name;
    std::size_t m_anchor = 0; // the end of the target's last piece that counted
    std::string m_lastDescription;
    double m_lastPoints = 0;
};

// UTF-8 to Windows-1252, false when a character has no place in the code page. The table is
// the layer's own reading of the code page, so the text reads back exactly as typed.
bool ToWindows1252(std::string_view utf8, std::string& out)
{
    static const std::map<std::string, char> table = [] {
        std::map<std::string, char> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::string c(1, static_cast<char>(b));
            const std::string u = AfxToUtf8(c);
            if (u != "\xEF\xBF\xBD") // no character there
                t.emplace(u, c[0]);
        }
        return t;
    }();
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (n == 1) {
            out += utf8[i++];
            continue;
        }
        const auto it = table.find(std::string(utf8.substr(i, n)));
        if (it == table.end())
            return false;
        out += it->second;
        i += n;
    }
    // Bytes that happen to be valid UTF-8 would be shown as UTF-8, not as typed.
    return AfxToUtf8(out) == utf8;
}

OwnFoodError CheckDescription(std::string_view typed, bool utf8File, std::string& bytes)
{
    const std::string utf8 = AfxToUtf8(typed);
    const std::string_view text = AfxTrim(utf8);
    if (text.empty())
        return OwnFoodError::EmptyDescription;
    if (text.find('"') != std::string_view::npos)
        return OwnFoodError::QuoteInDescription;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return OwnFoodError::ControlInDescription;
    if (utf8File)
        bytes = text;
    else if (!ToWindows1252(text, bytes))
        return OwnFoodError::NotRepresentable;
    if (bytes.size() < 3)
        return OwnFoodError::ShortDescription;
    if (bytes.size() > kMaxFoodDescriptionBytes)
        return OwnFoodError::LongDescription;
    return OwnFoodError::None;
}

} // namespace

OwnFoodError OwnFoodParsePoints(std::string_view text, long& hundredths)
{
    std::string_view t = AfxTrim(text);
    bool kcal = false;
    if (t.size() >= 4 && AfxChangeCase(t.substr(t.size() - 4), false) == "kcal") {
        kcal = true;
        t = AfxTrim(t.substr(0, t.size() - 4));
    }
    const bool negative = !t.empty() && t.front() == '-';
    if (negative)
        t.remove_prefix(1);
    // Nobody gives kilocalories to thousandths: in "1.250 kcal" or "1,250 kcal" the point or
    // comma before the last three digits separates the thousands.
    std::string grouped;
    if (kcal && t.size() >= 5 && (t[t.size() - 4] == '.' || t[t.size() - 4] == ',') &&
        t.find_first_not_of("0123456789") == t.size() - 4 &&
        t.find_first_not_of("0123456789", t.size() - 3) == std::string_view::npos) {
        grouped = std::string(t.substr(0, t.size() - 4)) + std::string(t.substr(t.size() - 3));
        t = grouped;
    }
    // Read exactly, in decimal, so that 1,005 rounds up as a user expects.
    long long whole = 0;
    long long fraction = 0;
    long long scale = 1;
    int wholeDigits = 0;
    bool digit = false;
    bool point = false;
    for (const char c : t) {
        if (c >= '0' && c <= '9') {
            digit = true;
            if (!point) {
                if (whole > 0 || c != '0')
                    ++wholeDigits;
                if (wholeDigits <= 7)
                    whole = whole * 10 + (c - '0');
            } else if (scale < 1000000000) { // further digits cannot change the rounding
                fraction = fraction * 10 + (c - '0');
                scale *= 10;
            }
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return OwnFoodError::PointsNotNumber;
        }
    }
    if (!digit)
        return OwnFoodError::PointsNotNumber;
    if (negative)
        return OwnFoodError::PointsNegative;
    if (wholeDigits > 7) // far above the most points or kilocalories a food may have
        return OwnFoodError::PointsTooHigh;
    // A kilocalorie is 4 hundredths of a point.
    const long long perUnit = kcal ? static_cast<long long>(100 / kDietKcalPerPoint) : 100;
    const long long value = (whole * scale + fraction) * perUnit;
    hundredths = static_cast<long>((value + scale / 2) / scale);
    return hundredths > kMaxFoodHundredths ? OwnFoodError::PointsTooHigh : OwnFoodError::None;
}

std::string OwnFoodFormatPoints(long hundredths)
{
    const std::string cents = std::to_string(100 + hundredths % 100);
    return std::to_string(hundredths / 100) + "." + cents.substr(1);
}

OwnFoodError OwnFoodCheck(std::string_view description, std::string_view points, bool utf8File, std::string& text,
                          long& hundredths)
{
    if (const OwnFoodError e = CheckDescription(description, utf8File, text); e != OwnFoodError::None)
        return e;
    return OwnFoodParsePoints(points, hundredths);
}

std::string OwnFoodLine(std::string_view text, long hundredths)
{
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) of the chained + in Release.
    std::string line;
    line.reserve(text.size() + 12);
    line += '"';
    line += text;
    line += "\" ";
    line += OwnFoodFormatPoints(hundredths);
    return line;
}

OwnFoodError OwnFoodAdd(std::string_view file, int category, std::string_view categoryName,
                        std::string_view description, std::string_view points, COwnFood& added)
{
    if (category < 0)
        return OwnFoodError::NoCategory;
    std::string text;
    long hundredths = 0;
    if (const OwnFoodError e = OwnFoodCheck(description, points, AfxIsUtf8(file), text, hundredths);
        e != OwnFoodError::None)
        return e;

    const Survey before(file, category);
    if (!before.Found() || before.m_name != categoryName)
        return OwnFoodError::CategoryChanged;
    if (before.m_counts[static_cast<std::size_t>(category)] >= kCatalogueMaxFoods)
        return OwnFoodError::CategoryFull;

    // The new line goes after the whole line of the last piece that counted: a piece ends at
    // its line's end unless the line was longer than the line buffer (or the buffer was full
    // at the CR of a CR LF).
    std::size_t at = before.m_anchor;
    if (at > 0 && !CatalogueEndsLine(file, at))
        at = CatalogueAfterLineEnd(file, at);
    const bool lastLine = at == file.size() && (at == 0 || !CatalogueEndsLine(file, at));
    // The line end of the line before, or of the first line when that one has none.
    const std::string eol = lastLine ? CatalogueFirstLineEnd(file) : CatalogueLineEndBefore(file, at);
    const std::string line = OwnFoodLine(text, hundredths);
    // A file whose last line has no line end keeps that shape: the new last line has none.
    const std::string insert = lastLine ? eol + line : line + eol;

    std::string bytes;
    bytes.reserve(file.size() + insert.size());
    bytes.append(file.substr(0, at)).append(insert).append(file.substr(at));

    // Read back as the loader will: the category has one food more, the new one last, and no
    // other category changed.
    const Survey after(bytes, category);
    std::vector<int> expected = before.m_counts;
    ++expected[static_cast<std::size_t>(category)];
    const double value = AfxAtof(OwnFoodFormatPoints(hundredths));
    if (after.m_counts != expected || after.m_lastDescription != text || after.m_lastPoints != value)
        return OwnFoodError::NotPlaceable;

    added.bytes = std::move(bytes);
    added.description = std::move(text);
    added.points = value;
    return OwnFoodError::None;
}
