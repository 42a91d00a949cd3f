#pragma once
// Serial dates: whole days since 1899-12-30, the fraction being the time of day.
#include <cstdint>

using TDateTime = double;

bool IsLeapYear(int year);
// Length of a month in days; 0 for a month outside 1..12.
int MonthLength(int year, int month);
bool IsValidDate(int year, int month, int day);

// Serial date of a valid calendar date; throws EConvertError otherwise.
TDateTime EncodeDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
// Calendar date of the value's whole days; 0, 0, 0 before 0001-01-01. No upper limit.
void DecodeDate(TDateTime value, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day);
// The current local date and time, with the time of day as fraction.
TDateTime Now();
// Adds whole calendar months, keeping the day (clamped to the new month's length) and the time.
TDateTime IncMonth(TDateTime value, int months);
// Number of days of the month, computed as first day + one month - one day.
int DaysInMonth(int year, int month);
