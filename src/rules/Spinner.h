#pragma once
// The value rules of an up-down spinner bound to an edit box, for both faces' spinner components.
//
// The spinner keeps a signed 16-bit value and shows it in its box as decimal text: digits 0-9 and
// "-", with the group separator given between groups of three digits when Thousands is on. Its
// current value is read back from the box: while the box holds an integer (BoxInteger's reading,
// group separators dropped when Thousands is on) within Min..Max, that integer is the value and
// is also remembered; while it holds anything else the spinner reports the last value it took or
// read, which may lie outside a limit set since then. A value taken is kept within Min..Max, or
// wrapped round with Wrap on. Setting Max changes the limit only.
#include <cstdint>
#include <string>
#include <string_view>

class TSpinnerValue {
public:
    std::int16_t Min = 0;
    std::int16_t Max = 100;
    bool Wrap = false;
    bool Thousands = true;

    // The value for the box's text, remembered when the text holds one.
    std::int16_t Read(std::string_view boxText, std::string_view groupSeparator);
    // The same without remembering: for onlookers such as screen readers.
    std::int16_t Peek(std::string_view boxText, std::string_view groupSeparator) const;
    // Takes a proposed value, kept within the limits or wrapped; returns what was taken.
    std::int16_t Take(int value);
    std::int16_t Value() const { return Current; }
    // The box's text for a value.
    std::string Format(int value, std::string_view groupSeparator) const;

private:
    bool Typed(std::string_view boxText, std::string_view groupSeparator, int& value) const;
    std::int16_t Current = 0;
};
