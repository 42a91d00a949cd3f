#pragma once
// The local wall clock, behind a seam so tests can pin "now".
#include <functional>

struct LocalTime {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

using ClockSource = std::function<LocalTime()>;

// Reads the current local time from the active source (the system clock unless replaced).
LocalTime ReadClock();
// Replaces the clock; an empty function restores the system clock.
void SetClockSource(ClockSource source);
// The system's local wall clock with millisecond resolution.
LocalTime SystemClock();
