/*
 * Tells UTF-8 from Windows-1252 text, converts between the two, changes case and folds text for
 * searching. AfxIsUtf8 decides the encoding from the bytes alone, afresh on each call. A search
 * text goes through a chain: AfxToUtf8 brings it to UTF-8, AfxChangeCase puts it in upper case,
 * and the accent table then reduces its letters. ForEachCodePoint decodes without checking, so
 * text must have passed AfxIsUtf8 or come out of AfxToUtf8 before it gets there.
 */
#include "Encoding.h"

#include <cstdint>
#include <map>
#include <string>

namespace {

// Windows-1252 bytes 0x80-0x9F as Unicode code points (0 where the code page has none).
constexpr char16_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Case change of one Windows-1252 byte.
unsigned char Case1252(unsigned char c, bool upper)
{
    if (upper) {
        if (c >= 'a' && c <= 'z')
            return static_cast<unsigned char>(c - 32);
        // These letters lie 32 above their capitals: 0xE9 (é) gives 0xC9 (É). 0xF7 is the division
        // sign, which the subtraction would turn into the multiplication sign 0xD7.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            return static_cast<unsigned char>(c - 32);
        switch (c) {
        case 0x9A:
            return 0x8A; // š
        case 0x9C:
            return 0x8C; // œ
        case 0x9E:
            return 0x8E; // ž
        // The rule of 32 fails here: 0xFF - 32 is 0xDF, which is ß.
        case 0xFF:
            return 0x9F; // ÿ
        default:
            return c;
        }
    }
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC goes out as E2 82 AC: 0xE0 | 0x02, then 0x80 | 0x02, then 0x80 | 0x2C.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Case change of one code point of the Latin scripts, where European food names live.
std::uint32_t CaseLatin(std::uint32_t cp, bool upper)
{
    if (cp < 0x80)
        return Case1252(static_cast<unsigned char>(cp), upper);
    if (upper) {
        if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
            return cp - 32;
        if (cp == 0xFF)
            return 0x178;
    } else {
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
            return cp + 32;
        if (cp == 0x178)
            return 0xFF;
    }
    // Latin Extended-A pairs: upper case on the even code point, except in two runs where it
    // is on the odd one.
    const bool oddUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    // The ranges leave out code points that have no partner next to them, such as the dotted and
    // dotless I (U+0130, U+0131), U+0149 and U+017F; these come back unchanged.
    const bool paired =
        (cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) || oddUpper || (cp >= 0x14A && cp <= 0x177);
    if (!paired)
        return cp;
    // U+0101 is odd outside the odd runs, so it is lower case and its capital is U+0100. U+013A is
    // even inside such a run, so it is lower case too, with U+0139 as its capital.
    const bool isUpper = ((cp & 1) == 1) == oddUpper;
    if (upper && !isUpper)
        return cp - 1; // the other one of the pair
    if (!upper && isUpper)
        return cp + 1;
    return cp;
}

// Calls fn with each code point of valid UTF-8.
template <class Fn>
void ForEachCodePoint(std::string_view s, Fn fn)
{
    // The lead byte alone sets how many bytes are read, with no check against the size, so the
    // text must be valid UTF-8 already.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n counts the continuation bytes. For C3 A9 it is 1: cp starts as 0x03 and becomes (0x03
        // << 6) | 0x29 = 0xE9.
        int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        std::uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        fn(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
}

std::string ChangeCaseUtf8(std::string_view s, bool upper)
{
    std::string out;
    out.reserve(s.size());
    ForEachCodePoint(s, [&](std::uint32_t cp) { AppendUtf8(out, CaseLatin(cp, upper)); });
    return out;
}

// The letter of U+00C0 to U+017F without its accent, in upper case; "." where there is none
// (Æ, ß, ...), and the letter then stays as it is.
constexpr char kUnaccented[] = "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY.."  // U+00C0
                               "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY.Y"  // U+00E0
                               "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGG"  // U+0100
                               "GGGGHHHHIIIIIIIIII..JJKK.LLLLLL."  // U+0120
                               ".LLNNNNNN...OOOOOO..RRRRRRSSSSSS"  // U+0140
                               "SSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZ."; // U+0160

} // namespace

bool AfxIsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n;
        std::uint32_t cp;
        // C0 and C1 could only start overlong forms, and F5 and up only values past U+10FFFF, so
        // neither gets a branch.
        if (c >= 0xC2 && c <= 0xDF)
            n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3, cp = c & 0x07;
        else
            return false;
        // The last continuation byte sits at i + n and must lie inside the text: E2 82 alone has i
        // = 0, n = 2 and size 2, and fails.
        if (i + static_cast<std::size_t>(n) >= s.size())
            return false;
        for (int k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

std::string AfxToUtf8(std::string_view bytes)
{
    // Bytes that fit both encodings count as UTF-8: C3 A9 stays é and is not read as two
    // Windows-1252 characters.
    if (AfxIsUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            AppendUtf8(out, kHigh1252[c - 0x80] ? kHigh1252[c - 0x80] : 0xFFFD);
        else
            AppendUtf8(out, c);
    }
    return out;
}

std::string AfxChangeCase(std::string_view bytes, bool upper)
{
    std::string out(bytes);
    bool ascii = true;
    for (char ch : bytes)
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    // ASCII is the same in both encodings, so it can share the bytewise path with Windows-1252.
    // UTF-8 with accents must not go that way: upper-casing would turn a lead byte E2 into C2 and
    // break the sequence.
    if (ascii || !AfxIsUtf8(bytes)) {
        for (char& ch : out)
            ch = static_cast<char>(Case1252(static_cast<unsigned char>(ch), upper));
        return out;
    }
    return ChangeCaseUtf8(bytes, upper);
}

std::string AfxFoldForSearch(std::string_view bytes, bool umlautAsE)
{
    // Converting first gives AfxChangeCase valid UTF-8 whatever came in, and its result is valid
    // UTF-8 again, as the decoding below needs.
    const std::string upper = AfxChangeCase(AfxToUtf8(bytes), true);
    std::string out;
    // Enough for the whole result: a letter that loses its accent took two bytes and leaves one or
    // two.
    out.reserve(upper.size());
    ForEachCodePoint(upper, [&](std::uint32_t cp) {
        if (cp < 0xC0 || cp >= 0x180 || kUnaccented[cp - 0xC0] == '.') {
            AppendUtf8(out, cp);
            return;
        }
        // Ü is U+00DC, entry 0x1C of the table, which holds U.
        out += kUnaccented[cp - 0xC0];
        // Ä, Ö and Ü as written without the dots in German: Muesli for Müsli.
        if (umlautAsE && (cp == 0xC4 || cp == 0xD6 || cp == 0xDC || cp == 0xE4 || cp == 0xF6 || cp == 0xFC))
            out += 'E';
    });
    return out;
}

bool AfxHasUmlaut(std::string_view bytes)
{
    bool found = false;
    ForEachCodePoint(AfxToUtf8(bytes), [&](std::uint32_t cp) {
        found |= cp == 0xC4 || cp == 0xD6 || cp == 0xDC || cp == 0xE4 || cp == 0xF6 || cp == 0xFC;
    });
    return found;
}

bool AfxToWindows1252(std::string_view utf8, std::string& out)
{
    // Built once, by running each high byte through AfxToUtf8. A single byte from 0x80 up is never
    // valid UTF-8, so it is converted as Windows-1252 there.
    static const std::map<std::string, char> table = [] {
        std::map<std::string, char> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char c = static_cast<char>(b);
            t.emplace(AfxToUtf8(std::string_view(&c, 1)), c);
        }
        return t;
    }();
    // Emptied before utf8 is read, so utf8 must not be a view of out.
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += utf8[i++];
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        const auto found = table.find(std::string(utf8.substr(i, length)));
        // A sequence cut off at the end or a stray continuation byte finds no entry either. On
        // false, out holds what was converted up to that point.
        if (found == table.end())
            return false;
        out += found->second;
        i += length;
    }
    return true;
}
