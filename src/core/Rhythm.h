#pragma once
// The three rhythm cycles and the rules that turn a day count into phases and status words.
#include "YMD.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb clBlack{0, 0, 0};
inline constexpr Rgb clWhite{255, 255, 255};
inline constexpr Rgb clSilver{192, 192, 192};
inline constexpr Rgb clGreen{0, 128, 0};
inline constexpr Rgb clRed{255, 0, 0};
inline constexpr Rgb clBlue{0, 0, 255};

struct TCycle {
    int Period;
    std::string_view Name;        // caption of the cycle's name label
    std::string_view StatusLabel; // object name of the label that shows the status word
    Rgb Colour;                   // curve, swatch and labels
    std::array<int, 3> Critical;  // remainders that are critical days
    int CriticalCount;

    std::span<const int> CriticalRemainders() const {
        return {Critical.data(), static_cast<std::size_t>(CriticalCount)};
    }
};

// Physical, emotional, intellectual: the order of status labels and of drawing.
inline constexpr std::array<TCycle, 3> Cycles{{
    {23, "身体", "lblBody", clGreen, {0, 11, 12}, 3},
    {28, "感情", "lblMental", clRed, {0, 14, 0}, 2},
    {33, "知性", "lblIntel", clBlue, {0, 16, 17}, 3},
}};

inline constexpr std::string_view kStatusCaution = "要注意";
inline constexpr std::string_view kStatusGood = "好調";
inline constexpr std::string_view kStatusPoor = "不調";

// Days from the birth date to the target date; throws EConvertError for an invalid slot.
std::int32_t DayCount(const TYMD& birth, const TYMD& target);
// The same, from the slots BirthDate and TargetDate.
std::int32_t DayCount();
// Sine of the day's position in the cycle; the remainder keeps the sign of n.
double CyclePhase(std::int32_t n, std::int32_t period);
// Whether day n's truncating remainder is one of the cycle's critical remainders.
bool IsCriticalDay(std::int32_t n, const TCycle& cycle);
std::string_view CycleStatus(std::int32_t n, const TCycle& cycle);
