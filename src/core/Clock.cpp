#include "Clock.h"

#include <chrono>
#include <ctime>

namespace {
ClockSource& ActiveSource() {
    static ClockSource source;
    return source;
}
} // namespace

LocalTime SystemClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &secs);
#else
    localtime_r(&secs, &tm);
#endif
    return LocalTime{tm.tm_year + 1900,
                     tm.tm_mon + 1,
                     tm.tm_mday,
                     tm.tm_hour,
                     tm.tm_min,
                     tm.tm_sec,
                     static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

LocalTime ReadClock() {
    const ClockSource& source = ActiveSource();
    return source ? source() : SystemClock();
}

void SetClockSource(ClockSource source) {
    ActiveSource() = std::move(source);
}
