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

#include "toolkit/core/CString.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

inline constexpr const char* kLogNotFoundText = "Kan de log file niet vinden!";
inline constexpr const char* kLogNotSavedText = "De log file kan niet worden opgeslagen!";
inline constexpr std::string_view kLogLineEnd = "\r\n";

struct CLogLine {
    std::string_view text; // the bytes of the line, without its line end
    bool ended = false;    // the line ended here (LF or CR LF), not at the end of the file
    bool crlf = false;     // the line end was CR LF
};

// Reads whole lines, however long, from a stream it does not own. A read error is reported as
// an error, never as the end of the file, and no partial line is handed out before it.
class CLogLineReader {
public:
    enum Result { Line, End, Error };

    explicit CLogLineReader(FILE* file);
    // The view in line stays valid until the next call.
    Result Next(CLogLine& line);
    // The rest of the stream in large chunks with the line ends as they are, for copying it
    // without looking at its lines. The view stays valid until the next call.
    Result NextChunk(std::string_view& chunk);

    // Copying while examining: from BeginCopy on, the bytes of the lines handed out also go to
    // sink exactly as they stand in the stream (line ends included), in order and in runs as
    // long as the buffer allows. EndCopy hands over the rest, with or without the line handed
    // out last, and stops the copy. A run never ends between the CR and the LF of a line end.
    void BeginCopy(std::function<void(std::string_view)> sink);
    void EndCopy(bool withLastPiece);

private:
    bool Extract(CLogLine& line);
    void Fill();

    FILE* m_file;
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_lastLine = 0; // where the line handed out last starts in the buffer
    std::size_t m_scanned = 0;  // bytes from m_begin on already known to hold no LF
    bool m_eof = false;
    bool m_error = false;
    std::function<void(std::string_view)> m_copySink;
    std::size_t m_copyFrom = 0;
};

// A header of the day: trimmed, and with every "[" and "]" taken out, the line is the key.
bool LogIsHeaderOf(std::string_view line, std::string_view key);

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

// Where a day's section ends, for the reader and the writer alike: at the next line whose
// trimmed form starts with "[". Entry lines start with a TAB and a quote, so a "[" inside a
// description does not end the section.
bool LogEndsSection(std::string_view line);

// The lines of a section after its header, as the reader shows them and the writer replaces
// them. The first line is the day's total only when it is a total line; a line holding a
// double quote is an entry; any other line (an empty one too) is neither, and the writer
// carries it over unchanged when it replaces the section.
enum class LogSectionLine { Total, Entry, Other };
LogSectionLine LogClassify(std::string_view line, bool firstAfterHeader);

// A day's section as it stood when it was read: one LF after each line, whatever its line end,
// so that the same section reads the same through the reader and the writer. The header is
// the first line.
struct CLogSectionText {
    std::string lines;
    void Add(std::string_view line)
    {
        lines.append(line);
        lines.push_back('\n');
    }
};

// The lines the writer produces, each with its CR LF.
CString LogHeaderLine(const CString& key);
CString LogTotalLine(double total);
CString LogEntryLine(const CString& description, double points);

enum class LogOpen { Opened, Missing, Unreadable };

// Opens the log for reading. Missing means there is no file by that name (an empty log);
// Unreadable covers everything else that keeps it from being read, also a name that is a
// directory or a pipe. On success info, when given, holds the file's status.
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
