/*
 * Turns two dates into a signed day count, and that count into a sine phase and a status word.
 * Both rules start from the same truncating remainder.
 */
#include "Rhythm.h"

#include <algorithm>
#include <cmath>

std::int32_t DayCount(const TYMD& birth, const TYMD& target) {
    const TDateTime t = target.AsDateTime();
    const TDateTime b = birth.AsDateTime();
    return static_cast<std::int32_t>(std::trunc(t - b));
}

std::int32_t DayCount() {
    return DayCount(BirthDate, TargetDate);
}

double CyclePhase(std::int32_t n, std::int32_t period) {
    constexpr double kPi = 3.141592653589793;
    const std::int32_t r = n % period; // truncating: the sign of n
    const double q = static_cast<double>(r) / static_cast<double>(period);
    const double x = (q * 2.0) * kPi;
    return std::sin(x);
}

bool IsCriticalDay(std::int32_t n, const TCycle& cycle) {
    const std::int32_t r = n % cycle.Period;
    const auto critical = cycle.CriticalRemainders();
    return std::find(critical.begin(), critical.end(), r) != critical.end();
}

std::string_view CycleStatus(std::int32_t n, const TCycle& cycle) {
    // Must come before the sign test: day 14 of 28 gives sin(pi), which in doubles is a tiny
    // positive number and would read as good.
    if (IsCriticalDay(n, cycle))
        return kStatusCaution;
    return CyclePhase(n, cycle.Period) > 0.0 ? kStatusGood : kStatusPoor;
}
