#pragma once
// The calendar date record and the four program-wide date slots.
#include "DateUtils.h"

#include <cstdint>

class TYMD {
public:
    std::uint16_t Year = 0;
    std::uint16_t Month = 0;
    std::uint16_t Day = 0;

    // Stores the values as given; validity is only tested by AsDateTime.
    void SetDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
    void GetDate(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day) const;
    // Today's local date, the time of day dropped.
    void SetToday();
    // Serial date of the record; throws EConvertError when it is not a calendar date.
    TDateTime AsDateTime() const;

    friend constexpr bool operator==(const TYMD&, const TYMD&) = default;
};

// Created before any window, in this order, and alive until the process ends.
extern TYMD BirthDate;      // the birth date in effect
extern TYMD TargetDate;     // the day being viewed
extern TYMD SavedBirthDate; // the birth date as last loaded or saved
extern TYMD PickedDate;     // the date dialog's answer
