/*
 * Converts between seconds since 1970 and local calendar fields. The stored value is the seconds
 * alone; each getter and Format works the fields out again through Local, so they follow the
 * process's time zone. The current time comes from the clock seam when one is set, otherwise from
 * the system clock.
 */
#include "Time.h"

#include "Seams.h"

#include <chrono>
#include <ctime>

namespace {

std::tm Local(std::int64_t t)
{
    std::tm tm{};
    const std::time_t tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &tm);
    return tm;
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Negative lets mktime find out whether summer time applies on that date; 0 would shift summer
    // times by the offset.
    tm.tm_isdst = -1;
    m_time = static_cast<std::int64_t>(std::mktime(&tm));
}

CTime CTime::GetCurrentTime()
{
    if (auto& clock = AfxGetSeams().clock)
        return CTime(clock());
    using namespace std::chrono;
    return CTime(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

int CTime::GetYear() const
{
    return Local(m_time).tm_year + 1900;
}
int CTime::GetMonth() const
{
    return Local(m_time).tm_mon + 1;
}
int CTime::GetDay() const
{
    return Local(m_time).tm_mday;
}
int CTime::GetHour() const
{
    return Local(m_time).tm_hour;
}
int CTime::GetMinute() const
{
    return Local(m_time).tm_min;
}
int CTime::GetSecond() const
{
    return Local(m_time).tm_sec;
}
int CTime::GetDayOfWeek() const
{
    // tm_wday counts from 0 for Sunday, so Saturday's 6 becomes 7.
    return Local(m_time).tm_wday + 1;
}

CString CTime::Format(const char* format) const
{
    const std::tm tm = Local(m_time);
    char buf[256];
    // strftime returns 0 when the text does not fit in the 256 bytes, so an overlong result comes
    // back empty, not cut.
    const std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return CString(buf, static_cast<int>(n));
}
