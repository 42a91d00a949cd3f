#pragma once
// A date record from its three fields, for tables of cases.
#include "YMD.h"

#include <cstdint>

inline TYMD Date(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    TYMD date;
    date.SetDate(year, month, day);
    return date;
}
