#include "Clock.h"

#include <windows.h>

// The system's own local time serves the years 1601 to 30827, where the C library's stops at
// 3000.
LocalTime SystemClock() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                     now.wMinute, now.wSecond, now.wMilliseconds};
}
