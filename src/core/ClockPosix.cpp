#include "Clock.h"

#include <ctime>

// Whole seconds and nanoseconds apart: a single count of nanoseconds since 1970 overflows
// outside the years 1677 to 2262, and the clock must serve every year from 1 to 9999.
LocalTime SystemClock() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm{};
    ::localtime_r(&now.tv_sec, &tm);
    return LocalTime{tm.tm_year + 1900,
                     tm.tm_mon + 1,
                     tm.tm_mday,
                     tm.tm_hour,
                     tm.tm_min,
                     tm.tm_sec,
                     static_cast<int>(now.tv_nsec / 1000000)};
}
