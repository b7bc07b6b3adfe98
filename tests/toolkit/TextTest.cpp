// Byte strings, number formatting and conversion, case folding and encodings.
#include "toolkit/core/CString.h"
#include "toolkit/core/Encoding.h"
#include "toolkit/core/Path.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>

namespace {

// Most tests here run a table of inputs and expected results through the layer's text functions,
// with the input in the failure message where a table has one. Texts may be UTF-8 or Windows-1252,
// so the folding tests give the same words in both and expect the same outcome. The tests share no
// data; the one thing they could disturb for each other is the process's locale, which the test
// that changes it sets back.
struct FormatCase {
    const char* format;
    double value;
};

// CString::Format must print exactly what the C library prints in the C locale.
TEST(Format, MatchesTheCLibraryInTheCLocale)
{
    // The values include ties that binary holds exactly, such as 0.125 and 2.5, which glibc rounds
    // to the even digit: 0.12 and 2. Adding a half and cutting off would give 0.13 and 3. The
    // small negative -0.004 keeps its sign as -0.00.
    const FormatCase cases[] = {{"%.2f", 0.5},         {"%.2f", 0.125},     {"%.2f", 0.375}, {"%.2f", -0.004},
                                {"%.2f", 1234567.891}, {"%.1f", 24.84},     {"%.1f", 24.75}, {"%.2f", 1e20},
                                {"%8.3f|", 3.14159},   {"%-8.1f|", 2.25},   {"%+.2f", 7.0},  {"%e", 12345.678},
                                {"%g", 0.0001234},     {"%g", 123456789.0}, {"%.0f", 2.5},   {"%010.2f", -3.5}};
    for (const FormatCase& c : cases) {
        char expected[128];
        std::snprintf(expected, sizeof expected, c.format, c.value);
        CString s;
        s.Format(c.format, c.value);
        EXPECT_EQ(s, expected) << c.format << " " << c.value;
    }
    CString mixed;
    mixed.Format("[%s]|%d|%5d|%-3d|%x|%c|%%|%u", "05/12/2002", -42, 7, 1, 255, 'A', 3u);
    EXPECT_EQ(mixed, "[05/12/2002]|-42|    7|1  |ff|A|%|3");
}

TEST(Format, DecimalPointStaysAPointUnderADecimalCommaLocale)
{
    // When the locale is not installed, setlocale returns null and changes nothing, so there is
    // nothing to put back before skipping.
    if (!std::setlocale(LC_NUMERIC, "nl_NL.UTF-8"))
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    CString s;
    s.Format("%.2f = %.2f kCal", 0.5, 12.5);
    const double read = AfxAtof("1.5");
    // Restored before the checks, so they and the later tests run in the C locale. Under the Dutch
    // one, plain printf would write 0,50.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(s, "0.50 = 12.50 kCal");
    EXPECT_EQ(read, 1.5);
}

TEST(Atof, ReadsTheLongestDecimalPrefix)
{
    // Unlike strtod, this knows no hexadecimal, inf or nan: 0x10 stops at the x and gives 0. An
    // exponent without digits is left out, so 1e+ gives 1, and a comma ends the number, so 1,5
    // gives 1.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5},  {"  \t2", 2},  {"1,5", 1}, {"abc", 0},     {"-3e2", -300}, {"1e", 1}, {"1e+", 1},
        {"0x10", 0},   {"inf", 0},    {"nan", 0}, {"+.5x", 0.5},  {".", 0},       {"-", 0},  {"185cm", 185},
        {"\"2.00", 0}, {"2.00\"", 2}, {"007", 7}, {"1.2.3", 1.2}, {"", 0},        {"5.", 5},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(AfxAtof(text), value) << '"' << text << '"';
    // Past the range of a double: 0, never infinity, so screen, totals and log agree.
    EXPECT_EQ(AfxAtof(std::string(400, '9')), 0);
    EXPECT_EQ(AfxAtof("1e999"), 0);
    EXPECT_EQ(AfxAtof("-1e999"), 0);
    EXPECT_EQ(AfxAtof("1e-999"), 0);
}

TEST(Case, FoldsAccentsInEitherEncoding)
{
    // The literals are split where a letter that is also a hex digit follows an escape, as in \xA9
    // before e; joined, the compiler would read it as part of the escape. The pair for ÿ matters
    // because its upper case is not 0x20 lower, as with è (C3 A8 to C3 88), but lies in another
    // block, at C5 B8.
    const std::pair<const char*, const char*> upper[] = {
        {"cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
         "e",
         "CR\xC3\x88ME BR\xC3\x9BL\xC3\x89"
         "E"}, // UTF-8
        {"cr\xE8me br\xFBl\xE9"
         "e",
         "CR\xC8ME BR\xDBL\xC9"
         "E"}, // Windows-1252
        {"appel 1,5 [x]", "APPEL 1,5 [X]"},
        {"\xC5\x82\xC3\xBF", "\xC5\x81\xC5\xB8"}, // ł ÿ
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E"}, // ß has no single upper case here
    };
    for (auto [in, out] : upper) {
        CString s(in);
        EXPECT_EQ(s.MakeUpper(), out) << in;
        // Lowering both sides must meet in the same text, which checks MakeLower without a second
        // table.
        EXPECT_EQ(CString(out).MakeLower(), CString(in).MakeLower()) << in;
    }
}

TEST(Encoding, TellsUtf8FromWindows1252)
{
    EXPECT_TRUE(AfxIsUtf8("plain"));
    EXPECT_TRUE(AfxIsUtf8("cr\xC3\xA8me"));
    // In UTF-8, E8 announces two continuation bytes, and the m after it is not one.
    EXPECT_FALSE(AfxIsUtf8("cr\xE8me"));
    EXPECT_FALSE(AfxIsUtf8("\xC3"));         // cut short
    EXPECT_FALSE(AfxIsUtf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(AfxIsUtf8("\xED\xA0\x80")); // surrogate
    // In Windows-1252 the byte 80 is the euro sign, U+20AC, hence three bytes in UTF-8. Text that
    // is UTF-8 already must pass unchanged, or it would be encoded twice.
    EXPECT_EQ(AfxToUtf8("\x80 cr\xE8me"), "\xE2\x82\xAC cr\xC3\xA8me");
    EXPECT_EQ(AfxToUtf8("cr\xC3\xA8me"), "cr\xC3\xA8me");
}

TEST(Strings, FindTrimRemove)
{
    CString s("\t \"Appel\" 1.00 \r\n");
    // Trims a copy, since the positions below count the leading tab and space: the quotes are at 2
    // and 8, Appel starts at 3.
    EXPECT_EQ(CString(s).Trim(), "\"Appel\" 1.00");
    EXPECT_EQ(s.ReverseFind('"'), 8);
    EXPECT_EQ(s.Find("Appel"), 3);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Mid(3, 5), "Appel");
    EXPECT_EQ(s.Remove('"'), 2);
    CString bytes(std::string("a\0b", 3));
    EXPECT_EQ(bytes.GetLength(), 3);
}

TEST(Path, SplitsIntoDriveDirectoryNameAndExtension)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // The directory keeps its last separator and the extension its dot, so the four parts joined
    // give the path again. Only the last dot of the file name counts: minvaro.tar.gz gives .gz,
    // and the dot in /a.b/c belongs to a folder.
    const Case cases[] = {
        {"/opt/minvaro/minvaro", "", "/opt/minvaro/", "minvaro", ""},
        {"C:\\Program Files\\Minvaro.EXE", "C:", "\\Program Files\\", "Minvaro", ".EXE"},
        {"C:\\Minvaro.exe", "C:", "\\", "Minvaro", ".exe"},
        {"/minvaro", "", "/", "minvaro", ""},
        {"/a.b/c", "", "/a.b/", "c", ""},
        {"minvaro.tar.gz", "", "", "minvaro.tar", ".gz"},
    };
    for (const Case& c : cases) {
        const CPathParts p = AfxSplitPath(c.path);
        EXPECT_EQ(p.drive, c.drive) << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.fname, c.fname) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

} // namespace

TEST(Case, SearchFormHasNoAccentsInEitherEncoding)
{
    const std::pair<const char*, const char*> folded[] = {
        {"Cr\xC3\xA8me fra\xC3\xAE"
         "che",
         "CREME FRAICHE"},
        {"Cr\xE8me fra\xEE"
         "che",
         "CREME FRAICHE"}, // Windows-1252
        {"Ma\xC3\xAFs", "MAIS"},
        {"\xC3\xBF\xC5\x82\xC5\xBE\xC3\xB8", "YLZO"}, // ÿ ł ž ø
        {"stra\xC3\x9F"
         "e \xC3\x86",
         "STRA\xC3\x9F"
         "E \xC3\x86"}, // ß and Æ have no plain letter
        {"Appel 1,5", "APPEL 1,5"},
    };
    for (auto [text, expected] : folded)
        EXPECT_EQ(AfxFoldForSearch(text), expected) << text;
    // With the second argument true, ä, ö and ü become two letters, as German spells them without
    // umlauts, so MUESLI finds Müsli.
    EXPECT_EQ(AfxFoldForSearch("M\xC3\xBCsli, K\xC3\xA4se, \xC3\xB6l", true), "MUESLI, KAESE, OEL");
    EXPECT_EQ(AfxFoldForSearch("M\xFCsli", true), "MUESLI");
    EXPECT_TRUE(AfxHasUmlaut("M\xFCsli"));
    EXPECT_FALSE(AfxHasUmlaut("Cr\xC3\xA8me"));
}
