// The line rules both the reader and the writer rely on.
#include "DayLogTestSupport.h"

#include "daylog/LogFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace daylogtest {
namespace {

// A line as its text, then "\n" when it ended with a line end.
std::string Render(const CLogLine& line)
{
    return std::string(line.text) + (line.ended ? "\n" : "");
}

struct Pieces {
    std::vector<std::string> pieces;
    CLogLineReader::Result last;
};

Pieces ReadPieces(FILE* file)
{
    Pieces out;
    CLogLineReader reader(file);
    CLogLine line;
    while ((out.last = reader.Next(line)) == CLogLineReader::Line)
        out.pieces.push_back(Render(line));
    return out;
}

Pieces ReadPieces(const std::string& bytes)
{
    // fmemopen cannot open an empty buffer on every libc; an empty file is all the same.
    FILE* file = bytes.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    Pieces out = ReadPieces(file);
    std::fclose(file);
    return out;
}

const std::string k1021(1021, 'a'), k1022(1022, 'b'), k1023(1023, 'c');

struct PieceCase {
    const char* name;
    std::string input;
    std::vector<std::string> pieces;
};

void PrintTo(const PieceCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineReaderPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(LineReaderPieces, HandsOutWholeLinesWhateverTheirLength)
{
    const Pieces got = ReadPieces(GetParam().input);
    EXPECT_EQ(got.pieces, GetParam().pieces);
    EXPECT_EQ(got.last, CLogLineReader::End);
}

INSTANTIATE_TEST_SUITE_P(
    Format, LineReaderPieces,
    ::testing::Values(PieceCase{"Empty", "", {}}, PieceCase{"CrLfAndLf", "a\r\nb\nc", {"a\n", "b\n", "c"}},
                      PieceCase{"EmptyLines", "\n\r\n", {"\n", "\n"}},
                      PieceCase{"LoneCrAndNulAreBytes", "a\rb\x00z\r\r\n"s, {"a\rb\x00z\r\n"s}},
                      PieceCase{"1022 bytes", k1022 + "\n", {k1022 + "\n"}},
                      PieceCase{"1022 bytes and CR LF", k1022 + "\r\n", {k1022 + "\n"}},
                      PieceCase{"1023 bytes", k1023 + "\n", {k1023 + "\n"}},
                      PieceCase{"1023 bytes and CR LF", k1023 + "\r\n", {k1023 + "\n"}},
                      PieceCase{"Over 2046 bytes", k1023 + k1023 + "xy\r\nz", {k1023 + k1023 + "xy\n", "z"}},
                      PieceCase{"NoLineEndAtTheEnd", k1021, {k1021}}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

// Lines of every awkward length, some longer than the reader's own buffer, so that lines
// straddle each refill and the buffer has to grow.
std::string AwkwardLines()
{
    const std::size_t lengths[] = {0, 1, 1021, 1022, 1023, 1024, 2047, 3000, 70000, 5};
    std::string bytes;
    for (int round = 0; round < 12; ++round)
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            bytes.append(lengths[i], static_cast<char>('A' + (round + i) % 26));
            bytes += (round + i) % 2 ? "\r\n" : "\n";
        }
    return bytes + "tail";
}

// A line as the reader hands it out, with the bytes it stands for.
struct Seen {
    std::string text;
    bool ended, crlf, cut;
    std::uint64_t length, digest;
};

TEST(LineReader, HoldsAtMostABoundOfALineAndCopiesEveryByteAcrossRefills)
{
    // Lines around the bound and far past it, among lines that straddle each refill. The first
    // line fills the reader's first read (twice the bound) up to its CR, so its LF comes only
    // with the next read.
    const std::size_t held = kLogHeldLineBytes;
    std::string input = std::string(2 * held - 1, 'x') + "\r\n" + AwkwardLines() + "\n";
    for (const std::size_t n : {held, held + 1, held + 2, std::size_t{300 * 1024}, std::size_t{5}})
        input += std::string(n, 'x') + "\r\n";
    input += std::string(held + 10, 'y') + "\n" + std::string(3 * held, '\0');
    FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    std::rewind(file);

    CLogLineReader reader(file);
    std::string copied;
    reader.BeginCopy([&copied](std::string_view bytes) { copied.append(bytes); });
    std::vector<Seen> seen;
    CLogLine line;
    CLogLineReader::Result result;
    while ((result = reader.Next(line)) == CLogLineReader::Line)
        seen.push_back({std::string(line.text), line.ended, line.crlf, line.cut, line.length, line.digest});
    reader.EndCopy(true);
    std::fclose(file);
    ASSERT_EQ(result, CLogLineReader::End);
    EXPECT_TRUE(copied == input) << copied.size() << " of " << input.size() << " bytes copied";

    // Every line comes back whole up to the bound; a longer one as its start, its length and a
    // digest of all of its bytes.
    std::size_t at = 0;
    for (const Seen& s : seen) {
        const std::size_t lf = input.find('\n', at);
        const std::size_t end = lf == std::string::npos ? input.size() : lf;
        const bool crlf = lf != std::string::npos && end > at && input[end - 1] == '\r';
        const std::string whole = input.substr(at, end - at - crlf);
        SCOPED_TRACE(at);
        EXPECT_EQ(s.ended, lf != std::string::npos);
        EXPECT_EQ(s.crlf, crlf);
        EXPECT_EQ(s.length, whole.size());
        EXPECT_EQ(s.cut, whole.size() > held);
        if (s.cut) {
            EXPECT_TRUE(s.text == whole.substr(0, held));
            EXPECT_EQ(s.digest, LogDigest(whole));
        } else {
            EXPECT_TRUE(s.text == whole);
        }
        at = lf == std::string::npos ? input.size() : lf + 1;
    }
    EXPECT_EQ(at, input.size());
    EXPECT_EQ(seen.size(), 12u * 10u + 1u + 6u + 2u);
}

TEST(LineReader, ReportsAReadErrorAsAnErrorNeverAsTheEnd)
{
    const std::string input = AwkwardLines();
    for (std::size_t good : {std::size_t{0}, std::size_t{7}, std::size_t{70500}, input.size() - 1}) {
        SCOPED_TRACE(good);
        FILE* real = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
        FILE* failing = FailingAfter(real, good);
        const Pieces got = ReadPieces(failing);
        std::fclose(failing);

        EXPECT_EQ(got.last, CLogLineReader::Error);
        // Only whole lines of the bytes that did arrive were handed out.
        std::size_t handed = 0;
        for (const std::string& piece : got.pieces) {
            EXPECT_TRUE(piece.ends_with("\n"));
            handed += piece.size();
        }
        EXPECT_LE(handed, good);
    }
}

struct HeaderCase {
    const char* line;
    bool matches;
};

TEST(LogRules, HeaderMatchesTheKeyOnceTrimmedAndWithoutBrackets)
{
    const HeaderCase cases[] = {
        {"[05/12/2002]", true},
        {" \t[05/12/2002]\t \r", true},
        {"[ 05/12/2002 ]", false},
        {"[05/12/2002", true},
        {"05/12/2002", true},
        {"[[05/12/20]02]", true},
        {"[05/12/2003]", false},
        {"[05/12/200]", false},
        {"[05/12/2002] x", false},
        {"[05/12/20022]", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogIsHeaderOf(c.line, "05/12/2002"), c.matches) << '"' << c.line << '"';
}

struct EntryCase {
    std::string line;
    bool isEntry;
    std::string description;
    double points;
};

TEST(LogRules, EntrySplitsAtTheLastDoubleQuote)
{
    const EntryCase cases[] = {
        {"\t\"Appel\"\t1.00", true, "Appel", 1.0},
        {"\t\"Kaas\"\t\t2.00", true, "Kaas", 2.0},
        {"  \t\"Kaas\" \t 2.00 \r", true, "Kaas", 2.0},
        {"\t\"Brood\"\tabc", true, "Brood", 0.0},
        {"\t\"Ei \"groot\"\"\t1.5", true, "Ei groot", 1.5},
        {"\t\"Soep\"\t-0.5", true, "Soep", -0.5},
        {"\t\"Soep\"\t1e1", true, "Soep", 10.0},
        {"\t\"Soep\"\t1,5", true, "Soep", 1.0},
        {"\t\"Cr\xe8me [br\xfbl\xe9\x65]\"\t2.00", true, "Cr\xe8me [br\xfbl\xe9\x65]", 2.0},
        {"\t\"x\x00y\"\t0.25"s, true, "xy", 0.25}, // a NUL would cut the description short on screen
        {"\t\"Reus\"\t1e999", true, "Reus", 0.0},  // past the range of a double: 0, as everywhere
        {"[05/13/2002]", false, "", 0},
        {"Totaal=3.00", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CString description("unchanged");
        double points = -99;
        ASSERT_EQ(LogSplitEntry(c.line, description, points), c.isEntry);
        if (c.isEntry) {
            EXPECT_EQ(description.Str(), c.description);
            EXPECT_DOUBLE_EQ(points, c.points);
        }
    }
}

struct TotalCase {
    const char* line;
    bool isTotal;
    double value;
};

TEST(LogRules, DayTotalNeedsTotaalAndEqualsAndNoQuote)
{
    const TotalCase cases[] = {
        {"Totaal=30.00", true, 30},
        {"  Totaal = 12.5 \r", true, 12.5},
        {"Totaal=", true, 0},
        {"Totaal=abc", true, 0},
        {"DagTotaal: x=4", true, 4},
        {"Totaal=1=2", true, 2},
        {"totaal=3", false, 0},
        {"Totaal 3", false, 0},
        {"\t\"Totaal=5\"\t1.00", false, 0}, // a food called "Totaal=5" is not a day
        {"[05/12/2002]", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        double value = -99;
        ASSERT_EQ(LogDayTotal(c.line, value), c.isTotal);
        if (c.isTotal) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST(LogRules, SectionEndsOnlyAtALineThatStartsWithABracket)
{
    EXPECT_TRUE(LogEndsSection("[05/13/2002]"));
    EXPECT_TRUE(LogEndsSection(" \t[05/13/2002]"));
    EXPECT_TRUE(LogEndsSection("[ oops"));
    EXPECT_FALSE(LogEndsSection("\t\"Appel [groot]\"\t1.00"));
    EXPECT_FALSE(LogEndsSection("Totaal=["));
    EXPECT_FALSE(LogEndsSection(""));
}

TEST(LogRules, SectionLinesAreTheTotalOnlyFirstAndEntriesByTheirQuote)
{
    struct Case {
        const char* line;
        bool first;
        LogSectionLine kind;
    };
    const Case cases[] = {
        {"Totaal=3.50", true, LogSectionLine::Total},
        {"  Totaal = 1e3 ", true, LogSectionLine::Total},
        // Only the line right after the header is the total; a later one is kept as it is.
        {"Totaal=3.50", false, LogSectionLine::Other},
        // An entry where the total should be is still an entry, not a total to skip.
        {"\t\"Appel\"\t1.00", true, LogSectionLine::Entry},
        {"\t\"Totaal=\"\t1.00", true, LogSectionLine::Entry},
        {"\t\"Brood\"\tabc", false, LogSectionLine::Entry},
        {"", true, LogSectionLine::Other},
        {"", false, LogSectionLine::Other},
        {"   ", false, LogSectionLine::Other},
        {"een opmerking", false, LogSectionLine::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogClassify(c.line, c.first), c.kind) << '"' << c.line << "\" first=" << c.first;
}

TEST(LogRules, WrittenLinesHaveTwoDecimalsAndCrLf)
{
    EXPECT_EQ(LogHeaderLine("05/12/2002"), "[05/12/2002]\r\n");
    EXPECT_EQ(LogTotalLine(0.5), "Totaal=0.50\r\n");
    EXPECT_EQ(LogTotalLine(-1.25), "Totaal=-1.25\r\n");
    EXPECT_EQ(LogTotalLine(1234.5), "Totaal=1234.50\r\n");
    EXPECT_EQ(LogEntryLine("Appel", 1), "\t\"Appel\"\t1.00\r\n");
    EXPECT_EQ(LogEntryLine(CString("x\x00y"s), 0.125), "\t\"x\x00y\"\t0.12\r\n"s);
}

} // namespace
} // namespace daylogtest
