#include "DateUtils.h"

#include "Clock.h"
#include "Exceptions.h"

#include <cmath>

namespace {
constexpr std::int64_t kDaysFrom0001ToSerialZero = 693594; // 0001-01-01 is serial day -693593
constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day number within the year (1 for 1 January) of a valid date.
int DayOfYear(int year, int month, int day) {
    int d = day;
    for (int m = 1; m < month; ++m)
        d += MonthLength(year, m);
    return d;
}

// Civil date of a day counted from 0001-01-01 (= 0), proleptic Gregorian.
void CivilFromOrdinal(std::int64_t ordinal, std::int64_t& year, int& month, int& day) {
    // Shift to an era based on 0000-03-01 so that leap days fall at the end of the year.
    const std::int64_t z = ordinal + 306; // 0000-03-01 .. 0001-01-01 is 306 days
    const std::int64_t era = z / 146097;  // z >= 0 here
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}
} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int MonthLength(int year, int month) {
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= MonthLength(year, month);
}

TDateTime EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
    if (!IsValidDate(year, month, day))
        throw EConvertError(kInvalidDateMessage);
    const std::int64_t y = year - 1;
    const std::int64_t serial = 365 * y + y / 4 - y / 100 + y / 400 + DayOfYear(year, month, day) -
                                kDaysFrom0001ToSerialZero;
    return static_cast<TDateTime>(serial);
}

void DecodeDate(TDateTime value, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) {
    year = month = day = 0;
    // Keeps the conversion to an integer defined; far beyond the last year the record holds.
    constexpr double kLimit = 1e15;
    if (!(value > -static_cast<double>(kDaysFrom0001ToSerialZero)) || !(value < kLimit))
        return;
    const auto whole = static_cast<std::int64_t>(std::trunc(value));
    if (whole <= -kDaysFrom0001ToSerialZero)
        return;
    std::int64_t y = 0;
    int m = 0;
    int d = 0;
    CivilFromOrdinal(whole + kDaysFrom0001ToSerialZero - 1, y, m, d);
    // A year that does not fit the record must not wrap round into a valid one.
    if (y > UINT16_MAX)
        return;
    year = static_cast<std::uint16_t>(y);
    month = static_cast<std::uint16_t>(m);
    day = static_cast<std::uint16_t>(d);
}

TDateTime Now() {
    const LocalTime t = ReadClock();
    const TDateTime date =
        EncodeDate(static_cast<std::uint16_t>(t.Year), static_cast<std::uint16_t>(t.Month),
                   static_cast<std::uint16_t>(t.Day));
    const double ms = t.Hour * 3600000.0 + t.Minute * 60000.0 + t.Second * 1000.0 + t.Millisecond;
    // Before day 0 the time of day counts away from zero, so the whole part stays the date.
    return date >= 0 ? date + ms / 86400000.0 : date - ms / 86400000.0;
}

TDateTime IncMonth(TDateTime value, int months) {
    std::uint16_t y = 0;
    std::uint16_t m = 0;
    std::uint16_t d = 0;
    DecodeDate(value, y, m, d);
    const double fraction = std::fabs(value - std::trunc(value));
    int total = y * 12 + (m - 1) + months;
    const int ny = total / 12;
    const int nm = total % 12 + 1;
    const int nd = d > MonthLength(ny, nm) ? MonthLength(ny, nm) : d;
    const TDateTime date =
        EncodeDate(static_cast<std::uint16_t>(ny), static_cast<std::uint16_t>(nm),
                   static_cast<std::uint16_t>(nd));
    return date >= 0 ? date + fraction : date - fraction;
}

int DaysInMonth(int year, int month) {
    const TDateTime first =
        EncodeDate(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month), 1);
    std::uint16_t y = 0;
    std::uint16_t m = 0;
    std::uint16_t d = 0;
    DecodeDate(IncMonth(first, 1) - 1.0, y, m, d);
    return d;
}
