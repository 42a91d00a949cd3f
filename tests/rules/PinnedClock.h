#pragma once
// Pins the clock for one test and gives the system clock back afterwards.
#include "Clock.h"

class PinnedClock {
public:
    explicit PinnedClock(LocalTime now) { Set(now); }
    ~PinnedClock() { SetClockSource({}); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;
    void Set(LocalTime now) {
        SetClockSource([now] { return now; });
    }
};
