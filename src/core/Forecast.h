#pragma once
// What the rhythm rules say about the days around a day count: a cycle's value in whole percent,
// whether it rises or falls towards the next day, its next critical day, and the coming days on
// which any cycle is critical.
#include "Rhythm.h"

#include <array>
#include <cstdint>
#include <vector>

// The phase times 100, rounded half away from zero; never "minus zero".
int PhasePercent(double phase);

enum class TTrend { Rising, Falling };
// Rising when the next day's phase is higher than day n's, else falling. For the periods of the
// cycle table two neighbouring days never have the same phase.
TTrend CycleTrend(std::int32_t n, std::int32_t period);

// Days from day n to the first later day that is critical for the cycle: 1 to the period.
int DaysToNextCritical(std::int32_t n, const TCycle& cycle);

// A coming day on which at least one cycle is critical.
struct TWatchDay {
    int DaysAhead;                            // 1 for the day after
    std::array<bool, Cycles.size()> Critical; // per cycle, in the table's order
    int CriticalCount() const;
    friend bool operator==(const TWatchDay&, const TWatchDay&) = default;
};
// The days n + 1 to n + days on which any cycle is critical, nearest first.
std::vector<TWatchDay> DaysToWatch(std::int32_t n, int days);
