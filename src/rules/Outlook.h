#pragma once
// The texts that tell more than the main window's labels do, for day counts from the birth date:
// a day's values (the chart's tooltips), a cycle's outlook from the target date (the status words'
// tooltips), the days to watch (the date label's tooltip) and the summary that goes with a copy.
// They are read aloud as well as on screen: dates are written out ("2000年5月15日"), trends are
// words, and each value follows its label and a full-width colon.
#include "DateUtils.h"
#include "Rhythm.h"

#include <cstdint>
#include <string>

// How many days after the target date the days to watch cover.
inline constexpr int kDaysToWatch = 14;

// The cycle on day n: name, status word, signed percent, trend. "身体：要注意（+14%・下降）"
std::string CycleValue(const TCycle& cycle, std::int32_t n);
// The day's date, then one line of CycleValue per cycle.
std::string DayValues(TDateTime date, std::int32_t n);
// CycleValue followed by the cycle's next critical day after the target date and how far it lies
// from the target date. "身体：好調（+40%・下降）、次の要注意日：2000年5月16日（翌日）"
std::string CycleOutlook(const TCycle& cycle, std::int32_t n, TDateTime target);
// The days after the target date on which any cycle is critical, with the cycles' names.
std::string DaysToWatchText(std::int32_t n, TDateTime target);
// Target date, birth date and each cycle's outlook, one to a line.
std::string OutlookSummary(TDateTime birth, TDateTime target, std::int32_t n);
