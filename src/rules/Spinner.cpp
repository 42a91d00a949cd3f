/*
 * Keeps a spinner's value in step with the text of its box. Read and Peek both judge the text
 * through Typed, and fall back to Current when it is no integer or out of range; only Read stores
 * what it accepts. Take brings a requested value within the limits, and Format writes the text
 * that Typed can read back.
 */
#include "Spinner.h"

#include "Texts.h"

#include <algorithm>
#include <cstdlib>

std::int16_t TSpinnerValue::Read(std::string_view boxText, std::string_view groupSeparator) {
    int typed = 0;
    if (Typed(boxText, groupSeparator, typed))
        Current = static_cast<std::int16_t>(typed);
    return Current;
}

std::int16_t TSpinnerValue::Peek(std::string_view boxText, std::string_view groupSeparator) const {
    int typed = 0;
    return Typed(boxText, groupSeparator, typed) ? static_cast<std::int16_t>(typed) : Current;
}

std::int16_t TSpinnerValue::Take(int value) {
    // The limits may be given in either order.
    const int low = std::min(Min, Max);
    const int high = std::max(Min, Max);
    // Wrapping jumps to the opposite limit and drops the excess: with limits 1 and 12, 14 becomes
    // 1, not 3.
    if (value > high)
        value = Wrap ? low : high;
    else if (value < low)
        value = Wrap ? high : low;
    Current = static_cast<std::int16_t>(value);
    return Current;
}

std::string TSpinnerValue::Format(int value, std::string_view groupSeparator) const {
    // Digits 0-9 whatever the locale, so the box reads back by the box rule; only the group
    // separator comes from the locale.
    std::string digits = std::to_string(std::abs(value));
    if (Thousands) {
        // Working from the right keeps the remaining positions valid: 1234567 is split at 4, then
        // at 1. The index is signed so that short numbers end the loop at once.
        for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<std::size_t>(at), groupSeparator);
    }
    return value < 0 ? "-" + digits : digits;
}

bool TSpinnerValue::Typed(std::string_view boxText, std::string_view groupSeparator,
                          int& value) const {
    std::string text(boxText);
    // An empty separator would be found at the same place forever.
    if (Thousands && !groupSeparator.empty()) {
        for (std::size_t at = text.find(groupSeparator); at != std::string::npos;
             at = text.find(groupSeparator, at))
            text.erase(at, groupSeparator.size());
    }
    std::int32_t number = 0;
    if (!ReadBoxInteger(text, number))
        return false;
    if (number < std::min(Min, Max) || number > std::max(Min, Max))
        return false;
    value = number;
    return true;
}
