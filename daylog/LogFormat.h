// The day log's line rules, kept in one place so that the reader and the writer cannot drift
// apart. A log is a sequence of sections:
//
//   [05/12/2002]            header: the day key between brackets
//   Totaal=3.50             the day's total, directly after the header
//   \t"Appel"\t1.00         zero or more entries: description in quotes, then the points
//
// Lines end in CR LF; a log with bare LF reads the same. Numbers always use "." as the
// decimal point. Text is 8-bit and passes through unchanged.
#pragma once

#include "LogDay.h"
#include "toolkit/core/CString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

inline constexpr std::string_view kLogLineEnd = "\r\n";

// A line longer than this is held only in part: its first bytes are looked at, the rest is read
// past (and copied where a copy runs) without being kept, so that memory does not grow with a
// line's length. No line the program writes comes near it.
inline constexpr std::size_t kLogHeldLineBytes = 64 * 1024;

struct CLogLine {
    std::string_view text; // the bytes of the line without its line end (of a cut line, its start)
    bool ended = false;    // the line ended here (LF or CR LF), not at the end of the file
    bool crlf = false;     // the line end was CR LF
    // Longer than kLogHeldLineBytes. A cut line is never a header, a total or an entry; the
    // writer carries it over whole, and its length and digest stand for it in a section.
    bool cut = false;
    std::uint64_t length = 0; // of the whole line, without its line end
    std::uint64_t digest = 0; // of the whole line's bytes, for a cut line
};

// Reads lines, however long, from a stream it does not own, holding at most
// kLogHeldLineBytes of any line. A read error is reported as an error, never as the end of the
// file, and no partial line is handed out before it.
class CLogLineReader {
public:
    enum Result { Line, End, Error };

    explicit CLogLineReader(FILE* file);
    // The view in line stays valid until the next call.
    Result Next(CLogLine& line);
    // The rest of the stream in large chunks with the line ends as they are, for copying it
    // without looking at its lines. The view stays valid until the next call.
    Result NextChunk(std::string_view& chunk);
    // After Error: the errno of the read that failed.
    int ErrorNumber() const { return m_errorNumber; }

    // Copying while examining: from BeginCopy on, the bytes of the lines handed out also go to
    // sink exactly as they stand in the stream (line ends included), in order and in runs as
    // long as the buffer allows; a cut line goes across while it is read past. EndCopy hands
    // over the rest, with or without the line handed out last (of a cut line, what went across
    // while it was read past has gone already), and stops the copy. A run never ends between the CR and the LF of a
    // line end, but may end inside a cut line.
    void BeginCopy(std::function<void(std::string_view)> sink);
    void EndCopy(bool withLastPiece);

private:
    bool Extract(CLogLine& line);
    Result ReadPastLongLine(CLogLine& line);
    void Fill();

    FILE* m_file;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_lastLine = 0; // where the line handed out last starts in the buffer
    std::size_t m_scanned = 0;  // bytes from m_begin on already known to hold no LF
    bool m_eof = false;
    bool m_error = false;
    int m_errorNumber = 0;
    std::string m_held; // the start of a cut line read past
    std::function<void(std::string_view)> m_copySink;
    std::size_t m_copyFrom = 0;
};

// A digest of bytes (64-bit FNV-1a), continued from `digest`.
std::uint64_t LogDigest(std::string_view bytes, std::uint64_t digest = 0xcbf29ce484222325ULL);

// A header of the day: trimmed, and with every "[" and "]" taken out, the line is the key.
bool LogIsHeaderOf(std::string_view line, std::string_view key);
inline bool LogIsHeaderOf(const CLogLine& line, std::string_view key)
{
    return !line.cut && LogIsHeaderOf(line.text, key);
}

// An entry splits at its last double quote: the description is what comes before it with all
// double quotes removed, the points what follows it with TABs and quotes removed, read as a
// decimal number (0 if there is none). A line without a double quote is no entry: it ends the
// day's entries.
bool LogSplitEntry(std::string_view line, CString& description, double& points);

// A number as the log stores it: leading white space, sign, digits, ".", fraction, exponent;
// reading stops at the first byte that does not fit.
double LogNumber(std::string_view text);

// A day's total for the average: a line holding "Totaal" and "=" and no double quote (so an
// entry whose description holds "Totaal=" is not taken for a day). The value follows the last
// "=".
bool LogDayTotal(std::string_view line, double& total);
inline bool LogDayTotal(const CLogLine& line, double& total)
{
    return !line.cut && LogDayTotal(line.text, total);
}

// Where a day's section ends, for the reader and the writer alike: at the next line whose
// trimmed form starts with "[". Entry lines start with a TAB and a quote, so a "[" inside a
// description does not end the section.
bool LogEndsSection(std::string_view line);
inline bool LogEndsSection(const CLogLine& line)
{
    return LogEndsSection(line.text);
}

// The day a line starts a section of, by the one rule the reader, the writer and the merge share:
// a line that ends a section (LogEndsSection, a cut line by its start too) starts the next one,
// and its key is what LogIsHeaderOf matches: the line trimmed, without any "[" or "]". A cut
// line is the header of no day: false, as for a line that ends no section.
bool LogHeaderKey(const CLogLine& line, std::string& key);

// The lines of a section after its header, as the reader shows them and the writer replaces
// them. The first line is the day's total only when it is a total line; a line holding a
// double quote is an entry; any other line (an empty one too) is neither, and the writer
// carries it over unchanged when it replaces the section.
enum class LogSectionLine { Total, Entry, Other };
LogSectionLine LogClassify(std::string_view line, bool firstAfterHeader);
inline LogSectionLine LogClassify(const CLogLine& line, bool firstAfterHeader)
{
    return line.cut ? LogSectionLine::Other : LogClassify(line.text, firstAfterHeader);
}

// A day's section as it stood when it was read, header first, to tell later whether it is still
// the same: a digest of its lines, each taken without its line end (so that LF and CR LF read
// the same through the reader and the writer) and a cut line by its length and digest. Its size
// does not grow with the section's.
class CLogSectionText {
public:
    void Add(const CLogLine& line)
    {
        if (line.cut)
            AddLine({line.length, line.digest});
        else
            Add(line.text);
    }
    void Add(std::string_view text) { AddLine({text.size(), LogDigest(text)}); }
    // A line by its length and the digest of its bytes, as a cut line is added.
    struct Line {
        std::uint64_t length = 0;
        std::uint64_t digest = 0;
    };
    void AddLine(Line line)
    {
        ++m_lines;
        // Two different mixes, so that a section taken for unchanged by accident is out of reach.
        for (const std::uint64_t value : {line.length, line.digest}) {
            m_a = (m_a ^ value) * 0x100000001b3ULL;
            m_b = ((m_b << 23) | (m_b >> 41)) ^ (value * 0x9e3779b97f4a7c15ULL);
        }
    }
    bool empty() const { return m_lines == 0; }
    bool operator==(const CLogSectionText&) const = default;

private:
    std::uint64_t m_lines = 0;
    std::uint64_t m_a = 0xcbf29ce484222325ULL;
    std::uint64_t m_b = 0x6a09e667f3bcc909ULL;
};

// The lines the writer produces, each with its CR LF.
CString LogHeaderLine(const CString& key);
CString LogTotalLine(double total);
CString LogEntryLine(const CString& description, double points);
// A day's whole section: its header, its total, an entry for each row.
std::vector<CString> LogDayLines(const CString& key, const CLogDay& day);
// Points as an entry line writes them (two decimals) and a reader takes them back: what the rows
// of a saved day, and so its total, come to.
double LogPointsAsWritten(double points);
// A day's row from an entry line; false for a line that is no entry (see LogSplitEntry).
bool LogRowOfEntry(std::string_view line, CLogRow& row);

enum class LogOpen { Opened, Missing, Unreadable };

// Opens the log for reading. Missing means there is no file by that name (an empty log);
// Unreadable covers everything else that keeps it from being read, also a name that is a
// directory or a pipe, and leaves errno telling why (EISDIR for a directory, 0 for another
// file that is not a regular one). On success info, when given, holds the file's status.
LogOpen LogOpenForReading(const CString& path, FILE*& file, struct stat* info = nullptr);

// When set, every log opened for reading is handed through this function, which returns the
// stream to read instead and takes over the one it was given. Tests use it to make a read fail
// partway through a real file.
std::function<FILE*(FILE*)>& LogReadSeam();

// Every line of the log passes through these, so they are inline.

inline CLogLineReader::Result CLogLineReader::Next(CLogLine& line)
{
    for (;;) {
        if (Extract(line))
            return Line;
        if (m_error)
            return Error;
        if (m_eof)
            return End;
        // Enough of a line without its end to know it is longer than what is held.
        if (m_end - m_begin >= kLogHeldLineBytes + 2)
            return ReadPastLongLine(line);
        Fill();
    }
}

inline bool CLogLineReader::Extract(CLogLine& line)
{
    const char* start = m_buffer.data() + m_begin;
    const std::size_t avail = m_end - m_begin;
    std::size_t take = 0;
    std::size_t textLength = 0;
    bool ended = false;
    bool crlfEnd = false;
    if (const void* lf = std::memchr(start + m_scanned, '\n', avail - m_scanned)) {
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
        crlfEnd = at > 0 && start[at - 1] == '\r';
        take = at + 1;
        textLength = at - crlfEnd;
        ended = true;
    } else if (m_eof && !m_error && avail > 0) {
        take = textLength = avail;
    } else {
        // A long line: remember how far it holds no LF, so each refill looks only at new bytes.
        m_scanned = avail;
        return false;
    }
    m_lastLine = m_begin;
    line.text = std::string_view(start, textLength);
    line.ended = ended;
    line.crlf = crlfEnd;
    line.length = textLength;
    line.cut = textLength > kLogHeldLineBytes;
    line.digest = 0;
    if (line.cut) {
        line.digest = LogDigest(line.text);
        line.text = line.text.substr(0, kLogHeldLineBytes);
    }
    m_begin += take;
    m_scanned = 0;
    return true;
}

inline bool LogIsHeaderOf(std::string_view line, std::string_view key)
{
    std::size_t k = 0;
    for (char c : AfxTrim(line)) {
        if (c == '[' || c == ']')
            continue;
        if (k == key.size() || key[k] != c)
            return false;
        ++k;
    }
    return k == key.size();
}
