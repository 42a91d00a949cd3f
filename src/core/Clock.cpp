/*
 * Keeps one time source for the whole program, built on first use; ReadClock falls back to
 * SystemClock while it is empty.
 */
#include "Clock.h"

#include <utility>

namespace {
ClockSource& ActiveSource() {
    static ClockSource source;
    return source;
}
} // namespace

LocalTime ReadClock() {
    const ClockSource& source = ActiveSource();
    return source ? source() : SystemClock();
}

void SetClockSource(ClockSource source) {
    ActiveSource() = std::move(source);
}
