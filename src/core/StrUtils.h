#pragma once
// Strict text-to-integer conversion used where the user types numbers.
#include <cstdint>
#include <string>
#include <string_view>

// Decimal integer with optional leading blanks and sign, within 32 bits; false for anything else.
bool TryStrToInt(std::string_view text, std::int32_t& result);
// The same; throws EConvertError "'<text>' は整数ではありません" where TryStrToInt is false.
std::int32_t StrToInt(const std::string& text);
