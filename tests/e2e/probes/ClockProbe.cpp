// Prints today's date as the program takes it from the system clock (through the date
// decoding) and the time of day, so that a script can run it with the wall clock moved.
#include "YMD.h"

#include "Clock.h"

#include <cstdio>

int main() {
    TYMD today;
    today.SetToday();
    const LocalTime now = ReadClock();
    std::printf("%04d-%02d-%02d %02d:%02d:%02d\n", today.Year, today.Month, today.Day, now.Hour,
                now.Minute, now.Second);
    return 0;
}
