/*
 * Implements searching, cutting, trimming and formatting for a byte string, plus two free
 * functions that strip characters and read numbers from text. Positions and lengths count bytes,
 * and the cutting methods clamp their arguments to the string instead of failing. For formatting,
 * FormatV parses each conversion, turns the value into a sign and a body, and lets Pad join them
 * at the asked width. Number conversion stays clear of the user's locale both ways: output uses
 * std::to_chars, input uses plain arithmetic or strtod_l with a C locale.
 */
#include "CString.h"

#include "Encoding.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One formatted conversion: the text of the value with its sign, padded by the flags.
void Pad(std::string& out, std::string_view sign, std::string_view body, int width, bool left, bool zero)
{
    const int len = static_cast<int>(sign.size() + body.size());
    // A width smaller than the text adds nothing and never cuts it.
    const int fill = width > len ? width - len : 0;
    // Left alignment wins over zero padding. Zeros go between sign and body: width 6 with "-" and
    // "42" gives "-42   " when left, "-00042" when zero, and "   -42" otherwise.
    if (left) {
        out += sign, out += body, out.append(static_cast<std::size_t>(fill), ' ');
    } else if (zero) {
        out += sign, out.append(static_cast<std::size_t>(fill), '0'), out += body;
    } else {
        out.append(static_cast<std::size_t>(fill), ' '), out += sign, out += body;
    }
}

// Expects v without its sign, which FormatV works out and hands to Pad separately. Precision
// counts as not given when negative.
std::string FormatFloat(double v, char conv, int precision, bool alt)
{
    if (precision < 0)
        precision = 6;
    // The cap keeps the result inside buf: the largest double has 309 digits before the point, so
    // with the point and 300 decimals it needs 610 of the 700 bytes.
    precision = std::min(precision, 300);
    const bool upper = conv == 'F' || conv == 'E' || conv == 'G';
    if (std::isnan(v))
        return upper ? "NAN" : "nan";
    if (std::isinf(v))
        return upper ? "INF" : "inf";
    char buf[700];
    std::chars_format fmt = std::chars_format::fixed;
    if (conv == 'e' || conv == 'E')
        fmt = std::chars_format::scientific;
    else if (conv == 'g' || conv == 'G')
        fmt = std::chars_format::general;
    // As in printf, %g needs at least one significant digit.
    if (fmt == std::chars_format::general && precision == 0)
        precision = 1;
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
    if (fmt == std::chars_format::scientific || fmt == std::chars_format::general) {
        // printf writes at least two exponent digits.
        auto e = s.find('e');
        if (e != std::string::npos) {
            // The 2 stands for the "e" and the exponent's sign, which to_chars always writes,
            // leaving the number of exponent digits.
            std::size_t digits = s.size() - e - 2;
            if (digits < 2)
                s.insert(e + 2, 2 - digits, '0');
        }
    }
    if (alt && precision == 0 && s.find('.') == std::string::npos)
        s += '.';
    if (upper)
        std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c == 'e' ? 'E' : c; });
    return s;
}

} // namespace

int CString::Find(char ch, int start) const
{
    // A start equal to the length is allowed: it is the empty tail, where no character can be
    // found.
    if (start < 0 || start > GetLength())
        return -1;
    auto p = m_s.find(ch, static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const
{
    if (start < 0 || start > GetLength() || !sub)
        return -1;
    // An empty sub matches at start itself, even at the very end of the string.
    auto p = m_s.find(sub, static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    auto p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::Left(int n) const
{
    return CString(m_s.substr(0, static_cast<std::size_t>(std::clamp(n, 0, GetLength()))));
}

CString CString::Mid(int first) const
{
    // The full length is more than can remain after first; the other Mid cuts it down to the rest.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int n) const
{
    // first must be clamped before n, whose limit is what remains after it. For "abcde", Mid(3,
    // 10) takes n as 2 and gives "de", and a negative first counts as 0.
    first = std::clamp(first, 0, GetLength());
    n = std::clamp(n, 0, GetLength() - first);
    return CString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n)));
}

CString CString::Right(int n) const
{
    // Clamping keeps the subtraction below from wrapping round when n is greater than the length.
    n = std::clamp(n, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<std::size_t>(n)));
}

int CString::Remove(char ch)
{
    const auto before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Replace(const char* from, const char* to)
{
    std::string_view f = from ? from : "";
    std::string_view t = to ? to : "";
    // An empty search text would match everywhere without moving pos on, so the loop would not
    // end.
    if (f.empty())
        return 0;
    int count = 0;
    std::string out;
    std::size_t pos = 0;
    // The search goes on behind each match in the old text, so inserted text is never searched
    // again: replacing "aa" by "a" in "aaa" gives "aa" and a count of 1. As m_s stays untouched
    // until the loop is done, from and to may point into this string.
    for (std::size_t hit; (hit = m_s.find(f, pos)) != std::string::npos; pos = hit + f.size(), ++count)
        out.append(m_s, pos, hit - pos), out += t;
    if (count) {
        out.append(m_s, pos);
        m_s = std::move(out);
    }
    return count;
}

CString& CString::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_s.size() && AfxIsSpace(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_s.size();
    while (n > 0 && AfxIsSpace(m_s[n - 1]))
        --n;
    m_s.resize(n);
    return *this;
}

CString& CString::Trim()
{
    // Cutting the end first leaves fewer bytes for TrimLeft to move down.
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft(char ch)
{
    std::size_t i = 0;
    while (i < m_s.size() && m_s[i] == ch)
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::MakeUpper()
{
    m_s = AfxChangeCase(m_s, true);
    return *this;
}

CString& CString::MakeLower()
{
    m_s = AfxChangeCase(m_s, false);
    return *this;
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

// The result is built in out and replaces m_s only at the end, so arguments, and fmt itself, may
// point into this string's own text. Each conversion must take exactly the argument type the
// caller passed, or all later arguments are read wrongly.
void CString::FormatV(const char* fmt, va_list args)
{
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        bool left = false, plus = false, space = false, zero = false, alt = false;
        // Flags may come in any order and repeat. A "0" here is a flag, so the width parsed next
        // begins at the first other digit.
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '+')
                plus = true;
            else if (*p == ' ')
                space = true;
            else if (*p == '0')
                zero = true;
            else if (*p == '#')
                alt = true;
            else
                break;
        }
        int width = 0;
        if (*p == '*') {
            width = va_arg(args, int);
            // A negative width argument means left alignment at its absolute value.
            if (width < 0)
                left = true, width = -width;
            ++p;
        } else {
            while (IsDigit(*p))
                width = width * 10 + (*p++ - '0');
        }
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            if (*p == '*') {
                // A negative precision argument stays negative, which the conversions below treat
                // as none given.
                precision = va_arg(args, int);
                ++p;
            } else {
                while (IsDigit(*p))
                    precision = precision * 10 + (*p++ - '0');
            }
        }
        int longs = 0;
        bool size_t_len = false;
        while (*p == 'l' || *p == 'h' || *p == 'z' || *p == 'L') {
            if (*p == 'l')
                ++longs;
            if (*p == 'z')
                size_t_len = true;
            ++p;
        }
        const char conv = *p;
        // The format ended inside a conversion. Leaving the loop here drops the unfinished piece
        // and keeps the loop's ++p from stepping past the terminating zero.
        if (!conv)
            break;
        std::string_view sign;
        switch (conv) {
        case '%':
            out += '%';
            break;
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            // The view has a fixed length of 1, so even a zero byte is written.
            Pad(out, "", std::string_view(&c, 1), width, left, false);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            // The length is measured before the precision cuts it, so the text needs its
            // terminating zero even with a precision.
            std::string_view sv = s ? s : "(null)";
            if (precision >= 0 && static_cast<std::size_t>(precision) < sv.size())
                sv = sv.substr(0, static_cast<std::size_t>(precision));
            Pad(out, "", sv, width, left, false);
            break;
        }
        case 'd':
        case 'i': {
            long long v = size_t_len   ? static_cast<long long>(va_arg(args, std::ptrdiff_t))
                          : longs >= 2 ? va_arg(args, long long)
                          : longs == 1 ? va_arg(args, long)
                                       : va_arg(args, int);
            char buf[32];
            // Negating in unsigned arithmetic also works for the smallest long long, whose
            // positive counterpart does not fit the signed type.
            unsigned long long mag =
                v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            auto end = std::to_chars(buf, buf + sizeof buf, mag).ptr;
            std::string body(buf, end);
            if (precision >= 0) {
                if (static_cast<int>(body.size()) < precision)
                    body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
                // As in printf, a zero with precision 0 prints no digits, only a sign or padding
                // if asked for.
                if (precision == 0 && mag == 0)
                    body.clear();
            }
            sign = v < 0 ? "-" : plus ? "+" : space ? " " : "";
            // A precision turns the zero flag off: "%05.3d" of 7 gives "  007".
            Pad(out, sign, body, width, left, zero && precision < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned long long v = size_t_len   ? va_arg(args, std::size_t)
                                   : longs >= 2 ? va_arg(args, unsigned long long)
                                   : longs == 1 ? va_arg(args, unsigned long)
                                                : va_arg(args, unsigned int);
            char buf[32];
            auto end = std::to_chars(buf, buf + sizeof buf, v, conv == 'u' ? 10 : 16).ptr;
            std::string body(buf, end);
            if (conv == 'X')
                std::transform(body.begin(), body.end(), body.begin(),
                               [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
            if (precision >= 0 && static_cast<int>(body.size()) < precision)
                body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
            // The prefix goes to Pad as the sign so that zeros follow it: "%#06x" of 255 gives
            // "0x00ff". Zero itself gets no prefix.
            if (alt && v != 0 && conv != 'u')
                sign = conv == 'x' ? "0x" : "0X";
            Pad(out, sign, body, width, left, zero && precision < 0);
            break;
        }
        case 'p': {
            char buf[32];
            auto v = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
            auto end = std::to_chars(buf, buf + sizeof buf, v, 16).ptr;
            Pad(out, "0x", std::string_view(buf, static_cast<std::size_t>(end - buf)), width, left, false);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            double v = va_arg(args, double);
            std::string body = FormatFloat(std::fabs(v), conv, precision, alt);
            // signbit rather than v < 0 keeps the minus of a negative zero, and of small values
            // rounded to zero: "%.2f" of -0.001 gives "-0.00".
            sign = std::signbit(v) && !std::isnan(v) ? "-" : plus ? "+" : space ? " " : "";
            // Infinity and NaN are padded with blanks, as zeros before "inf" would make no sense.
            Pad(out, sign, body, width, left, zero && std::isfinite(v));
            break;
        }
        default:
            // Unknown conversion: keep it as written.
            out += '%', out += conv;
            break;
        }
    }
    m_s = std::move(out);
}

// Every food line of the catalogue passes through here; a table lookup per byte keeps the load
// close to the speed of reading the file.
std::string AfxWithout(std::string_view text, std::string_view chars)
{
    bool drop[256] = {};
    for (char c : chars)
        drop[static_cast<unsigned char>(c)] = true;
    std::string out(text.size(), '\0');
    std::size_t n = 0;
    for (char c : text)
        if (!drop[static_cast<unsigned char>(c)])
            out[n++] = c;
    out.resize(n);
    return out;
}

double AfxAtof(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && AfxIsSpace(text[i]))
        ++i;
    // start includes the sign and mantissa does not; the slow path needs the sign, the digit count
    // must leave it out.
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t mantissa = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    std::size_t digits = i - mantissa;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        // The digits on both sides of the point count together, so "5." and ".5" are numbers but
        // "." alone is not.
        digits += j - i - 1;
        i = j;
    }
    if (digits == 0)
        return 0.0;
    // Any "e" right after the digits leads to the slow path, even if no exponent follows.
    const bool noExponent = i == text.size() || (text[i] != 'e' && text[i] != 'E');
    if (noExponent && digits <= 15) {
        // The usual points text ("1.50"): with at most 15 digits the digits as a whole number
        // and the power of ten are both exact doubles, so one division rounds exactly as
        // strtod does, at a fraction of its cost (the food database has 100,000 of these).
        std::uint64_t whole = 0;
        int decimals = 0;
        bool fraction = false;
        for (std::size_t k = mantissa; k < i; ++k) {
            if (text[k] == '.') {
                fraction = true;
                continue;
            }
            whole = whole * 10 + static_cast<std::uint64_t>(text[k] - '0');
            // Counts only digits behind the point: "12.50" gives whole 1250 and decimals 2, so
            // 1250 / 100 = 12.5.
            decimals += fraction;
        }
        // With at most 15 digits, decimals cannot exceed 15, the last index of this table.
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double value = static_cast<double>(whole) / kPowers[decimals];
        return text[start] == '-' ? -value : value;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        // The exponent is taken only if it has a digit; otherwise i stays before the "e", and
        // "2e+" reads as 2.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // strtod in the C locale on exactly the prefix found, for correct rounding. The copy bounds
    // what strtod may read.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string number(text.substr(start, i - start));
    const double value = strtod_l(number.c_str(), nullptr, cLocale);
    // A number too large for a double would show as "inf" but be saved as a figure that reads
    // back differently; counted as 0 it is the same on the screen, in totals and in the log.
    return std::isfinite(value) ? value : 0.0;
}
