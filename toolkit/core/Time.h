// Points in time in 64-bit seconds since 1970 (no 2038 limit) and spans between them.
#pragma once

#include "CString.h"

#include <cstdint>

class CTimeSpan {
public:
    CTimeSpan() = default;
    explicit CTimeSpan(std::int64_t seconds) : m_span(seconds) {}
    CTimeSpan(long days, int hours, int minutes, int seconds)
        : m_span(((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }
    std::int64_t GetTotalSeconds() const { return m_span; }

private:
    std::int64_t m_span = 0;
};

class CTime {
public:
    CTime() = default;
    explicit CTime(std::int64_t t) : m_time(t) {}
    // Local time; a date that does not exist is normalised as mktime does.
    CTime(int year, int month, int day, int hour, int minute, int second);

    static CTime GetCurrentTime();

    std::int64_t GetTime() const { return m_time; }
    // Fields of the local time.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday

    // strftime conventions on the local time.
    CString Format(const char* format) const;

    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTotalSeconds()); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTotalSeconds()); }
    CTimeSpan operator-(CTime o) const { return CTimeSpan(m_time - o.m_time); }
    bool operator==(const CTime& o) const { return m_time == o.m_time; }
    bool operator<(const CTime& o) const { return m_time < o.m_time; }

private:
    std::int64_t m_time = 0;
};
