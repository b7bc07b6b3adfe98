// The benchmarks that time a thing next to its floor report the median of each, measured side
// by side, so that a pause of the machine does not land on one of the two only.
#pragma once

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}
