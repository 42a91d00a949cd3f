#include "Forecast.h"

#include <algorithm>
#include <cmath>

namespace {
// The day that is k days after n, for the rules of a cycle of this period. Where n + k would not
// fit a day number, the truncating remainder taken in 64 bits has the same phase and the same
// criticality as the day itself.
std::int32_t DayAfter(std::int32_t n, int k, std::int32_t period) {
    const std::int64_t day = std::int64_t{n} + k;
    if (day >= INT32_MIN && day <= INT32_MAX)
        return static_cast<std::int32_t>(day);
    return static_cast<std::int32_t>(day % period);
}
} // namespace

int PhasePercent(double phase) {
    const double percent = std::round(phase * 100.0);
    return percent == 0.0 ? 0 : static_cast<int>(percent);
}

TTrend CycleTrend(std::int32_t n, std::int32_t period) {
    const double next = CyclePhase(DayAfter(n, 1, period), period);
    return next > CyclePhase(n, period) ? TTrend::Rising : TTrend::Falling;
}

int DaysToNextCritical(std::int32_t n, const TCycle& cycle) {
    // Of any period consecutive days one is a multiple of the period, which is critical.
    int k = 1;
    while (k < cycle.Period && !IsCriticalDay(DayAfter(n, k, cycle.Period), cycle))
        ++k;
    return k;
}

int TWatchDay::CriticalCount() const {
    return static_cast<int>(std::count(Critical.begin(), Critical.end(), true));
}

std::vector<TWatchDay> DaysToWatch(std::int32_t n, int days) {
    std::vector<TWatchDay> watch;
    for (int k = 1; k <= days; ++k) {
        TWatchDay day{k, {}};
        for (std::size_t c = 0; c < Cycles.size(); ++c)
            day.Critical[c] = IsCriticalDay(DayAfter(n, k, Cycles[c].Period), Cycles[c]);
        if (day.CriticalCount() > 0)
            watch.push_back(day);
    }
    return watch;
}
