#pragma once
// GoogleTest prints a date slot as 2000-02-29 instead of its bytes.
#include "YMD.h"

#include <ostream>

inline void PrintTo(const TYMD& date, std::ostream* os) {
    *os << date.Year << '-' << date.Month << '-' << date.Day;
}
