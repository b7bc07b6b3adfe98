// Writing a day into any log and reading that day back gives the same rows.
#include "Scratch.h"

#include "daylog/LogReader.h"
#include "daylog/LogWriter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// A description as the catalogue can give one: no double quote, no line end, no NUL, and short
// enough for an entry line to stay one line.
std::string Description(FuzzedDataProvider& input)
{
    std::string d = input.ConsumeRandomLengthString(200);
    std::string out;
    for (char c : d)
        if (c != '"' && c != '\n' && c != '\0')
            out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CString key;
    key.Format("%02d/%02d/%04d", input.ConsumeIntegralInRange(1, 12), input.ConsumeIntegralInRange(1, 31),
               input.ConsumeIntegralInRange(1970, 2100));
    std::vector<std::pair<CString, CString>> rows;
    const int count = input.ConsumeIntegralInRange(0, 8);
    double total = 0;
    for (int i = 0; i < count; ++i) {
        CString points;
        points.Format("%.2f", input.ConsumeIntegralInRange(-100000, 100000) / 100.0);
        total += AfxAtof(points.View());
        rows.emplace_back(CString(Description(input)), points);
    }
    const std::string old = input.ConsumeRemainingBytesAsString();
    const std::filesystem::path log = FuzzLogDir() / "minvaro.log";
    FILE* file = std::fopen(log.c_str(), "wb");
    std::fwrite(old.data(), 1, old.size(), file);
    std::fclose(file);

    CLogWriter writer;
    writer.SetPath(CString(log.string()));
    writer.CopyUntilDay(key);
    writer.WriteHeader(key);
    writer.WriteTotal(total);
    for (const auto& [description, points] : rows)
        writer.WriteEntry(description, AfxAtof(points.View()));
    if (!writer.Commit())
        std::abort();

    CLogReader reader;
    reader.SetPath(CString(log.string()));
    if (!reader.FindDay(key))
        std::abort();
    CString description;
    double points = 0;
    std::size_t n = 0;
    while (reader.ReadEntry(description, points)) {
        CString shown;
        shown.Format("%.2f", points);
        // The reader trims the line, so blanks at the ends of a description are the format's
        // to keep only inside its quotes: compare the description as written.
        if (n >= rows.size() || !(description == rows[n].first) || !(shown == rows[n].second))
            std::abort();
        ++n;
    }
    if (n != rows.size())
        std::abort();
    return 0;
}
