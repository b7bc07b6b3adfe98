// Shared by the weight tests: dates as the tests write them.
#pragma once

#include "daylog/Overview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace daylogtest {

// "2026-12-14" as a day number.
inline int Day(const char* iso)
{
    int year = 0, month = 0, day = 0;
    EXPECT_EQ(std::sscanf(iso, "%d-%d-%d", &year, &month, &day), 3) << iso;
    return OverviewDayNumber(year, month, day);
}

inline std::string Iso(int number)
{
    int year = 0, month = 0, day = 0;
    OverviewDateOfDayNumber(number, year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

} // namespace daylogtest
