// Loading a day from any log and saving it with rows added loses nothing: the day reads back as
// the rows saved, every line of the old section that is neither its total nor an entry is
// still in the new one, in order, and every line outside the day keeps its bytes.
#include "Scratch.h"

#include "daylog/DaySave.h"
#include "daylog/LogFormat.h"
#include "daylog/LogReader.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A description as the catalogue can give one: no double quote, no line end, no NUL.
std::string Description(FuzzedDataProvider& input)
{
    std::string d = input.ConsumeRandomLengthString(200);
    std::string out;
    for (char c : d)
        if (c != '"' && c != '\n' && c != '\0')
            out += c;
    return out;
}

// The lines of a log as the reader sees them: split at LF, one CR before it taken as part of
// the line end; the last line may have none.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        std::size_t end = lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back(bytes.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

// A line longer than the reader holds is never a header, a total or an entry; whether it ends a
// section is told by its held start.
bool Cut(const std::string& line)
{
    return line.size() > kLogHeldLineBytes;
}

std::string_view Held(const std::string& line)
{
    return std::string_view(line).substr(0, kLogHeldLineBytes);
}

// Where the day's section stands: its header line, and the line after its last one.
struct Span {
    std::size_t begin, end;
    bool found;
};

Span SectionOf(const std::vector<std::string>& lines, std::string_view key)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Cut(lines[i]) || !LogIsHeaderOf(lines[i], key))
            continue;
        std::size_t j = i + 1;
        while (j < lines.size() && !LogEndsSection(Held(lines[j])))
            ++j;
        return {i, j, true};
    }
    return {lines.size(), lines.size(), false};
}

// The section's lines that are neither the total nor entries.
std::vector<std::string> OtherLines(const std::vector<std::string>& lines, Span span)
{
    std::vector<std::string> other;
    for (std::size_t i = span.begin + 1; i < span.end; ++i)
        if (Cut(lines[i]) || LogClassify(lines[i], i == span.begin + 1) == LogSectionLine::Other)
            other.push_back(lines[i]);
    return other;
}

std::vector<std::string> Outside(const std::vector<std::string>& lines, Span span)
{
    std::vector<std::string> outside(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(span.begin));
    outside.insert(outside.end(), lines.begin() + static_cast<std::ptrdiff_t>(span.end), lines.end());
    return outside;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// The day as the main window loads it, and the version of its section then.
CLogDay Load(const CString& log, const CString& key, CLogDayVersion& base)
{
    CLogReader reader;
    reader.SetPath(log);
    CLogDay day;
    const bool found = reader.ReadDay(key, day);
    if (reader.Failed())
        std::abort();
    base = CLogDayVersion::Of(found ? reader.Section() : CLogSectionText{});
    return day;
}

// The points as the screen holds them: two decimals.
void AsShown(CLogDay& day)
{
    for (CLogRow& row : day.rows) {
        CString points;
        points.Format("%.2f", row.points);
        row.points = AfxAtof(points.View());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CString key;
    key.Format("%02d/%02d/%04d", input.ConsumeIntegralInRange(1, 12), input.ConsumeIntegralInRange(1, 31),
               input.ConsumeIntegralInRange(1970, 2100));
    std::vector<CLogRow> added;
    const int count = input.ConsumeIntegralInRange(0, 8);
    added.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        added.push_back({CString(Description(input)), input.ConsumeIntegralInRange(-100000, 100000) / 100.0});
    // Mostly a day the log holds, so that replacing a section is what gets fuzzed.
    const bool dayOfTheLog = input.ConsumeBool();
    const std::string old = input.ConsumeRemainingBytesAsString();
    const std::vector<std::string> oldLines = Lines(old);
    if (dayOfTheLog) {
        for (const std::string& line : oldLines) {
            const std::string_view trimmed = AfxTrim(line);
            if (trimmed.size() == 12 && trimmed.front() == '[' && trimmed.back() == ']' &&
                LogIsHeaderOf(line, trimmed.substr(1, 10))) {
                key = CString(trimmed.substr(1, 10));
                break;
            }
        }
    }

    const std::filesystem::path path = FuzzLogDir() / "minvaro.log";
    const CString log(path.string());
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(old.data(), 1, old.size(), file);
    std::fclose(file);

    // Load the day, add rows, save over what was loaded, as the main window does.
    CLogDayVersion base;
    CLogDay day = Load(log, key, base);
    day.rows.insert(day.rows.end(), added.begin(), added.end());
    AsShown(day);
    const LogSaveResult result = LogSaveDay(log, key, day, &base).result;
    const Span oldSpan = SectionOf(oldLines, key.View());
    if (result == LogSaveResult::NothingToSave) {
        if (oldSpan.found || !day.IsEmpty() || ReadFile(path) != old)
            std::abort();
        return 0;
    }
    if (result != LogSaveResult::Saved)
        std::abort();

    // The day reads back as it was saved.
    CLogDayVersion after;
    if (Load(log, key, after) != day)
        std::abort();
    // Nothing else of the section is lost, and nothing outside it changes.
    const std::vector<std::string> newLines = Lines(ReadFile(path));
    const Span newSpan = SectionOf(newLines, key.View());
    if (!newSpan.found || OtherLines(newLines, newSpan) != OtherLines(oldLines, oldSpan))
        std::abort();
    if (Outside(newLines, newSpan) != Outside(oldLines, oldSpan))
        std::abort();
    return 0;
}
