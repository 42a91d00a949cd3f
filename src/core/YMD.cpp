#include "YMD.h"

// One translation unit defines all four, so they are constructed in declaration order.
TYMD BirthDate;
TYMD TargetDate;
TYMD SavedBirthDate;
TYMD PickedDate;

void TYMD::SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    Year = year;
    Month = month;
    Day = day;
}

void TYMD::GetDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) const {
    year = Year;
    month = Month;
    day = Day;
}

void TYMD::SetToday() {
    std::uint16_t y = 0;
    std::uint16_t m = 0;
    std::uint16_t d = 0;
    DecodeDate(Now(), y, m, d);
    SetDate(y, m, d);
}

TDateTime TYMD::AsDateTime() const {
    return EncodeDate(Year, Month, Day);
}
