#include "LogFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Room for the held part of a line and a read of the same size after it.
constexpr std::size_t kBufferBytes = 2 * kLogHeldLineBytes;

} // namespace

CLogLineReader::CLogLineReader(FILE* file) : m_file(file), m_buffer(kBufferBytes) {}

std::uint64_t LogDigest(std::string_view bytes, std::uint64_t digest)
{
    for (const char c : bytes)
        digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return digest;
}

// The line at m_begin has no LF in the buffer and is longer than what is held: its start is
// kept, and the rest is read past up to its LF, a buffer at a time, going to the copy if one
// runs. A CR is part of the line end only right before the LF, also across two reads.
CLogLineReader::Result CLogLineReader::ReadPastLongLine(CLogLine& line)
{
    m_held.assign(m_buffer.data() + m_begin, kLogHeldLineBytes);
    std::uint64_t digest = LogDigest({});
    std::uint64_t length = 0;
    bool pendingCr = false;
    const auto take = [&](const char* bytes, std::size_t n) {
        if (n == 0)
            return;
        if (pendingCr) {
            digest = LogDigest("\r", digest);
            ++length;
        }
        pendingCr = bytes[n - 1] == '\r';
        n -= pendingCr;
        digest = LogDigest(std::string_view(bytes, n), digest);
        length += n;
    };
    bool ended = false;
    for (;;) {
        const char* start = m_buffer.data() + m_begin;
        const std::size_t avail = m_end - m_begin;
        if (const void* lf = std::memchr(start, '\n', avail)) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
            take(start, at);
            m_begin += at + 1;
            ended = true;
            break;
        }
        take(start, avail);
        m_begin = m_end;
        if (m_error)
            return Error;
        if (m_eof)
            break;
        Fill();
    }
    const bool crlf = ended && pendingCr;
    if (pendingCr && !ended) {
        digest = LogDigest("\r", digest);
        ++length;
    }
    // Nothing of the line is left in the buffer to hold back from a copy.
    m_lastLine = m_begin;
    m_scanned = 0;
    line.text = m_held;
    line.ended = ended;
    line.crlf = crlf;
    line.cut = true;
    line.length = length;
    line.digest = digest;
    return Line;
}

CLogLineReader::Result CLogLineReader::NextChunk(std::string_view& chunk)
{
    if (m_begin == m_end && !m_eof && !m_error)
        Fill();
    if (m_begin < m_end) {
        chunk = std::string_view(m_buffer.data() + m_begin, m_end - m_begin);
        m_begin = m_end;
        return Line;
    }
    return m_error ? Error : End;
}

void CLogLineReader::BeginCopy(std::function<void(std::string_view)> sink)
{
    m_copySink = std::move(sink);
    m_copyFrom = m_begin;
}

void CLogLineReader::EndCopy(bool withLastPiece)
{
    if (!m_copySink)
        return;
    const std::size_t upTo = withLastPiece ? m_begin : std::max(m_copyFrom, m_lastLine);
    if (upTo > m_copyFrom)
        m_copySink(std::string_view(m_buffer.data() + m_copyFrom, upTo - m_copyFrom));
    m_copySink = nullptr;
}

void CLogLineReader::Fill()
{
    if (m_copySink && m_begin > m_copyFrom) {
        m_copySink(std::string_view(m_buffer.data() + m_copyFrom, m_begin - m_copyFrom));
        m_copyFrom = m_begin;
    }
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_copyFrom -= std::min(m_copyFrom, m_begin);
        m_begin = 0;
    }
    const std::size_t want = m_buffer.size() - m_end;
    const std::size_t got = std::fread(m_buffer.data() + m_end, 1, want, m_file);
    m_end += got;
    if (got < want) {
        if (std::ferror(m_file)) {
            m_error = true;
            m_errorNumber = errno != 0 ? errno : EIO;
        } else {
            m_eof = true;
        }
    }
}

double LogNumber(std::string_view text)
{
    if (text.find_first_of("\t\"") == std::string_view::npos)
        return AfxAtof(text);
    return AfxAtof(AfxWithout(text, "\t\""));
}

bool LogSplitEntry(std::string_view line, CString& description, double& points)
{
    const std::string_view trimmed = AfxTrim(line);
    const std::size_t quote = trimmed.rfind('"');
    if (quote == std::string_view::npos)
        return false;
    // A NUL would end the description on its way through the screen's lists, and the rest of it
    // would be lost at the next save; without the NUL the whole description comes back.
    description = CString(AfxWithout(trimmed.substr(0, quote), std::string_view("\"\0", 2)));
    points = LogNumber(trimmed.substr(quote + 1));
    return true;
}

bool LogDayTotal(std::string_view line, double& total)
{
    // The quote first: it rules out an entry line (most lines) at its second byte.
    if (line.find('"') != std::string_view::npos)
        return false;
    const std::string_view trimmed = AfxTrim(line);
    const std::size_t equals = trimmed.rfind('=');
    if (equals == std::string_view::npos || trimmed.find("Totaal") == std::string_view::npos)
        return false;
    total = LogNumber(trimmed.substr(equals + 1));
    return true;
}

bool LogEndsSection(std::string_view line)
{
    const std::string_view trimmed = AfxTrim(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

bool LogHeaderKey(const CLogLine& line, std::string& key)
{
    if (line.cut || !LogEndsSection(line))
        return false;
    key = AfxWithout(AfxTrim(line.text), "[]");
    return true;
}

LogSectionLine LogClassify(std::string_view line, bool firstAfterHeader)
{
    double total = 0;
    if (firstAfterHeader && LogDayTotal(line, total))
        return LogSectionLine::Total;
    return line.find('"') != std::string_view::npos ? LogSectionLine::Entry : LogSectionLine::Other;
}

CString LogHeaderLine(const CString& key)
{
    return "[" + key + "]\r\n";
}

CString LogTotalLine(double total)
{
    CString line;
    line.Format("Totaal=%.2f\r\n", total);
    return line;
}

CString LogEntryLine(const CString& description, double points)
{
    // The description goes in as bytes (it may hold anything but a line end); only the number
    // is formatted.
    CString number;
    number.Format("%.2f", points);
    return "\t\"" + description + "\"\t" + number + "\r\n";
}

std::vector<CString> LogDayLines(const CString& key, const CLogDay& day)
{
    std::vector<CString> lines;
    lines.reserve(day.rows.size() + 2);
    lines.push_back(LogHeaderLine(key));
    lines.push_back(LogTotalLine(day.Total()));
    for (const CLogRow& row : day.rows)
        lines.push_back(LogEntryLine(row.description, row.points));
    return lines;
}

double LogPointsAsWritten(double points)
{
    CString number;
    number.Format("%.2f", points);
    return AfxAtof(number.View());
}

bool LogRowOfEntry(std::string_view line, CLogRow& row)
{
    return LogSplitEntry(line, row.description, row.points);
}

LogOpen LogOpenForReading(const CString& path, FILE*& file, struct stat* info)
{
    file = nullptr;
    // Non-blocking, so that a pipe in the log's place is refused instead of hanging the program.
    const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? LogOpen::Missing : LogOpen::Unreadable;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        const int error = known && !S_ISREG(st.st_mode) ? (S_ISDIR(st.st_mode) ? EISDIR : 0) : errno;
        ::close(fd);
        errno = error;
        return LogOpen::Unreadable;
    }
    FILE* stream = ::fdopen(fd, "r");
    if (!stream) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return LogOpen::Unreadable;
    }
    if (auto& seam = LogReadSeam())
        stream = seam(stream);
    if (!stream)
        return LogOpen::Unreadable;
    if (info)
        *info = st;
    file = stream;
    return LogOpen::Opened;
}

std::function<FILE*(FILE*)>& LogReadSeam()
{
    static std::function<FILE*(FILE*)> seam;
    return seam;
}
