// Any bytes as a day log: finding a day, reading its entries and the average never fail, and
// every entry is what the format allows.
#include "Scratch.h"

#include "daylog/LogReader.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeBytesAsString(10);
    const std::string log = input.ConsumeRemainingBytesAsString();
    const std::string path = (FuzzLogDir() / "minvaro.log").string();
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(log.data(), 1, log.size(), file);
    std::fclose(file);

    CLogReader reader;
    reader.SetPath(CString(path));
    if (reader.FindDay(CString(key))) {
        CString description;
        double points = 0;
        for (int n = 0; reader.ReadEntry(description, points); ++n) {
            // No quote, and no NUL that would cut the description short on the screen; points
            // that are numbers.
            if (description.Find('"') >= 0 || description.Str().find('\0') != std::string::npos ||
                !std::isfinite(points) || n > static_cast<int>(log.size()))
                std::abort();
        }
    }
    CLogReader average;
    average.SetPath(CString(path));
    if (!std::isfinite(average.AveragePoints()))
        std::abort();
    return 0;
}
