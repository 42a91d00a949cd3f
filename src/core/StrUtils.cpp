/*
 * Parses decimal text into 32 bits; the throwing form wraps the one that returns false, so both
 * accept the same input.
 */
#include "StrUtils.h"

#include "Exceptions.h"

bool TryStrToInt(std::string_view text, std::int32_t& result) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t firstDigit = i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Breaking off leaves i on a digit, so the end check below fails; 2147483648 may pass,
        // since negated it is INT32_MIN.
        if (value > std::int64_t{INT32_MAX} + 1)
            break;
    }
    if (negative)
        value = -value;
    // A lone sign or a trailing blank fails here too, with result left untouched.
    if (i == firstDigit || i != text.size() || value < INT32_MIN || value > INT32_MAX)
        return false;
    result = static_cast<std::int32_t>(value);
    return true;
}

std::int32_t StrToInt(const std::string& text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + text + "' は整数ではありません");
    return value;
}
