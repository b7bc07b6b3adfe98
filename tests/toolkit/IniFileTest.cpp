// The INI model under the profile calls: what it reads, and that a change touches its one line
// and nothing else of the file.
#include "toolkit/core/IniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A string literal's bytes, NULs included.
template <std::size_t N>
std::string Bytes(const char (&text)[N])
{
    // N counts the terminator the compiler adds, so N - 1 leaves it out; a std::string made from
    // the pointer alone would stop at the first NUL inside.
    return std::string(text, N - 1);
}

// One file text with one question put to it. The name in what goes into the trace, so a failing
// row can be told from the others.
struct ReadCase {
    const char* what;
    // A std::string and not a pointer, as some rows hold NUL bytes.
    std::string file;
    const char* section;
    const char* key;
    // nullopt means the key was not found, which differs from "", a key that is there with nothing
    // after its =.
    std::optional<std::string> value;
    bool broken = false;
};

// Rows that set broken hold a NUL, and then even the sound line x=1 is not found. Other bad lines
// are merely passed over: in the last row "[B" opens no section, so x=1 still belongs to A. The
// literal "\x7F" is closed before ELF because E is a hex digit and would join the escape.
const ReadCase kReads[] = {
    {"a key", "[Gewicht]\nLengte=180\n", "Gewicht", "Lengte", "180"},
    {"section and key in another case", "[GEWICHT]\nlengte=180\n", "gewicht", "LENGTE", "180"},
    {"spaces around names and value", "  [ Gewicht ]  \n\t Lengte  =  180 cm \t\n", "Gewicht", "Lengte", "180 cm"},
    {"asked with spaces around the names", "[Gewicht]\nLengte=180\n", " Gewicht ", " Lengte\t", "180"},
    {"an = in the value", "[A]\nformule=a = b=c\n", "A", "formule", "a = b=c"},
    {"a value in double quotes", "[A]\nx=\"  met spaties  \"\n", "A", "x", "  met spaties  "},
    {"a value in single quotes", "[A]\nx='ja'\n", "A", "x", "ja"},
    {"a quote at one end only", "[A]\nx=\"ja\n", "A", "x", "\"ja"},
    {"an empty value", "[A]\nx=\n", "A", "x", ""},
    {"UTF-8 bytes as they are", "[A]\nnaam=Cr\xC3\xA8me\n", "A", "naam", "Cr\xC3\xA8me"},
    {"text after the section's ]", "[A] ; de eerste\nx=1\n", "A", "x", "1"},
    {"CR LF line ends", "[A]\r\nx=1\r\n", "A", "x", "1"},
    {"CR line ends", "[A]\rx=1\r", "A", "x", "1"},
    {"no line end at the end", "[A]\nx=1", "A", "x", "1"},
    {"a UTF-8 byte order mark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "1"},
    {"the first of two lines of a key", "[A]\nx=1\nx=2\n", "A", "x", "1"},
    {"a key in a second section of that name", "[A]\n[B]\nx=2\n[a]\nx=3\n", "A", "x", "3"},
    {"a key of another section", "[A]\nx=1\n[B]\ny=2\n", "A", "y", std::nullopt},
    {"a key before any section", "x=1\n[A]\n", "A", "x", std::nullopt},
    {"a key commented out", "[A]\n;x=1\n", "A", "x", std::nullopt},
    {"an empty file", "", "A", "x", std::nullopt},
    {"binary garbage",
     Bytes("[A]\nx=1\n\x7F"
           "ELF\x02\x01\x00\x00"),
     "A", "x", std::nullopt, true},
    {"a NUL in a value", Bytes("[A]\nx=1\0\n"), "A", "x", std::nullopt, true},
    // A slip in a hand-edited file costs that line's meaning, never the rest of the file.
    {"text of another kind", "{\n  \"A\": {\"x\": 1}\n}\n", "A", "x", std::nullopt},
    {"a line that is no INI line", "[A]\nLengte 180\nx=1\n", "A", "x", "1"},
    {"a section without its ]", "[A]\n[B\nx=1\n", "A", "x", "1"},
};

// Every row is checked three ways: the answer to its question, the broken flag and the text given
// back.
TEST(IniFile, Reads)
{
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.what);
        const CIniFile file(c.file);
        EXPECT_EQ(file.Get(c.section, c.key), c.value);
        // A missing key does not make a file broken, so the flag is checked apart from the value.
        EXPECT_EQ(file.IsBroken(), c.broken);
        // Read and written back unchanged, or made empty when broken.
        EXPECT_EQ(file.Text(), c.broken ? "" : c.file);
    }
}

// Selects which of the model's three changing calls a row makes.
enum class Change { Set, Remove, RemoveSection };

// A row gives the whole text before and after, so a stray change anywhere in the file shows, not
// just one in the line asked for.
struct ChangeCase {
    const char* what;
    std::string before;
    Change change;
    const char* section;
    // Null for RemoveSection, which takes no key.
    const char* key;
    // Set only for Change::Set; the removing rows leave it null, so it must not be turned into a
    // string for them.
    const char* value;
    std::string after;
};

// Holds what a rewrite could lose: comments, blank lines, an unknown section, spaces around an =
// and a trailing space after 170. It has to stand above kChanges, whose rows copy it while they
// are being initialised.
const std::string kMixed = "; Minvaro\n"
                           "[Onbekend]\n"
                           "Foo = bar\n"
                           "\n"
                           "[Gewicht]\n"
                           "Doel=75\n"
                           "Lengte = 170 \n"
                           "; lengte in cm\n"
                           "\n"
                           "; de periode\n"
                           "[Overzicht]\n"
                           "Periode=8\n";

// In the first row "LENGTE" finds "Lengte = 170 " and gives "Lengte = 180": the file's spelling
// and its spaces around the = stay, the trailing space goes. A new key goes after the section's
// last key, or right under the header if it has none, so comments that lead to the next section
// stay where they are. A new section is set off by one blank line, which is not doubled if the
// file already ends in one.
const ChangeCase kChanges[] = {
    {"a value changed in place, every other line kept", kMixed, Change::Set, "gewicht", "LENGTE", "180",
     "; Minvaro\n[Onbekend]\nFoo = bar\n\n[Gewicht]\nDoel=75\nLengte = 180\n; lengte in cm\n\n; de periode\n"
     "[Overzicht]\nPeriode=8\n"},
    {"a key added after the section's last key", kMixed, Change::Set, "Gewicht", "Periode", "4",
     "; Minvaro\n[Onbekend]\nFoo = bar\n\n[Gewicht]\nDoel=75\nLengte = 170 \nPeriode=4\n; lengte in cm\n\n"
     "; de periode\n[Overzicht]\nPeriode=8\n"},
    {"a key added to a section without keys", "[A]\n; leeg\n\n[B]\ny=2\n", Change::Set, "a", "x", "1",
     "[A]\nx=1\n; leeg\n\n[B]\ny=2\n"},
    {"a section added at the end", "[A]\nx=1\n", Change::Set, "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"a section added after a last line without line end", "[A]\nx=1", Change::Set, "B", "y", "2",
     "[A]\nx=1\n\n[B]\ny=2\n"},
    {"a key added after a last line without line end", "[A]\nx=1", Change::Set, "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"a section added after a blank last line", "[A]\nx=1\n\n", Change::Set, "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
    {"an empty file", "", Change::Set, "Gewicht", "Lengte", "180", "[Gewicht]\nLengte=180\n"},
    {"CR LF kept and used for what is added", "[A]\r\nx=1\r\n", Change::Set, "B", "y", "2",
     "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
    {"a key added in a CR LF file", "[A]\r\nx=1\r\n\r\n[B]\r\n", Change::Set, "A", "y", "2",
     "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n"},
    {"the byte order mark kept", "\xEF\xBB\xBF[A]\nx=1\n", Change::Set, "A", "x", "2", "\xEF\xBB\xBF[A]\nx=2\n"},
    {"a value with = and spaces inside", "[A]\nx=1\n", Change::Set, "A", "x", "a = b", "[A]\nx=a = b\n"},
    {"a value with spaces around goes in quotes", "[A]\n", Change::Set, "A", "x", " a ", "[A]\nx=\" a \"\n"},
    {"a value in quotes of its own goes in quotes", "[A]\n", Change::Set, "A", "x", "'b'", "[A]\nx=\"'b'\"\n"},
    {"an empty value", "[A]\nx = 1\n", Change::Set, "A", "x", "", "[A]\nx = \n"},
    {"UTF-8 bytes as they are", "", Change::Set, "Gewicht", "Naam", "Z\xC3\xABl", "[Gewicht]\nNaam=Z\xC3\xABl\n"},
    {"only the first of two lines of a key", "[A]\nx=1\n[a]\nx=2\n", Change::Set, "A", "x", "3",
     "[A]\nx=3\n[a]\nx=2\n"},
    {"a key in a second section of that name", "[A]\n[B]\n[A]\nx=1\n", Change::Set, "A", "x", "2",
     "[A]\n[B]\n[A]\nx=2\n"},
    {"a line that is no INI line stays", "[A]\nLengte 180\n", Change::Set, "A", "x", "1", "[A]\nx=1\nLengte 180\n"},
    {"a broken file becomes a proper one",
     Bytes("\x7F"
           "ELF\x02\x01\x00\x00\n[A]\n"),
     Change::Set, "A", "x", "1", "[A]\nx=1\n"},
    {"a key removed", "[A]\nx=1\ny=2\n[B]\nx=3\n", Change::Remove, "a", "X", nullptr, "[A]\ny=2\n[B]\nx=3\n"},
    {"a key that is not there", "[A]\nx=1\n", Change::Remove, "A", "y", nullptr, "[A]\nx=1\n"},
    {"a section removed", "; kop\n[A]\nx=1\n\n[B]\ny=2\n", Change::RemoveSection, "a", nullptr, nullptr,
     "; kop\n[B]\ny=2\n"},
};

// The outcome is checked twice: as text, byte for byte, and by a second model that reads this text
// anew.
TEST(IniFile, ChangesTouchOnlyTheirLine)
{
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.what);
        // A fresh model for each row, so no change carries over to the next.
        CIniFile file(c.before);
        switch (c.change) {
        case Change::Set:
            // Set reports whether it took the change; the two removing calls are judged by the
            // text alone, and removing a key that is not there leaves the text as it was.
            EXPECT_TRUE(file.Set(c.section, c.key, c.value));
            break;
        case Change::Remove:
            file.Remove(c.section, c.key);
            break;
        case Change::RemoveSection:
            file.RemoveSection(c.section);
            break;
        }
        EXPECT_EQ(file.Text(), c.after);
        // What was set is read back from the new text.
        const CIniFile again(file.Text());
        // Holds also for the row that began broken: Set drops the unreadable content and starts a
        // new file, "[A]" with "x=1".
        EXPECT_FALSE(again.IsBroken());
        if (c.change == Change::Set) {
            // Quotes added on writing are taken off again on reading: " a " is stored as x=" a "
            // and comes back with its spaces, and 'b' keeps its own quotes inside the added pair.
            EXPECT_EQ(again.Get(c.section, c.key), std::string(c.value));
        } else if (c.key) {
            // A removed key must not turn up again, neither from its own section nor from another;
            // [B] in the first of these rows still has an x.
            EXPECT_EQ(again.Get(c.section, c.key), std::nullopt);
        }
    }
}

// Each of these texts would be read back as something else than was set. With "1\n[B]" as the
// value, for instance, the second half would become a section header of its own.
TEST(IniFile, WhatWouldBreakTheFileIsRefused)
{
    struct Refused {
        const char* what;
        std::string section, key, value;
    };
    // The key " " counts as empty because names are trimmed, and ";x" and "[x]" would make the
    // line a comment or a header.
    const Refused refused[] = {
        {"a line end in the value", "A", "x", "1\n[B]"},
        {"a CR in the value", "A", "x", "1\r"},
        {"a NUL in the value", "A", "x", Bytes("1\0")},
        {"an = in the key", "A", "x=y", "1"},
        {"a key that reads as a comment", "A", ";x", "1"},
        {"a key that reads as a section", "A", "[x]", "1"},
        {"an empty key", "A", " ", "1"},
        {"a line end in the key", "A", "x\ny", "1"},
        {"a ] in the section", "A]", "x", "1"},
        {"an empty section", "", "x", "1"},
        {"a line end in the section", "A\nB", "x", "1"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        // CanHold needs no file, so a caller can ask beforehand; Set must come to the same answer.
        EXPECT_FALSE(CIniFile::CanHold(r.section, r.key, r.value));
        CIniFile file("[A]\nx=0\n");
        EXPECT_FALSE(file.Set(r.section, r.key, r.value));
        // A refusal leaves no trace: neither the old value nor the section is touched.
        EXPECT_EQ(file.Text(), "[A]\nx=0\n");
    }
    // Among control characters a tab is allowed within a value, unlike CR, LF and NUL, which the
    // rows above refuse.
    EXPECT_TRUE(CIniFile::CanHold("Gewicht", "Notitie", "met\ttab"));
}

} // namespace
