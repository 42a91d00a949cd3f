#pragma once
// Strict text-to-integer conversion used where the user types numbers.
#include <cstdint>
#include <string>

// Decimal integer with optional leading blanks and sign; throws EConvertError
// "'<text>' は整数ではありません" for anything else, or for a value outside 32 bits.
std::int32_t StrToInt(const std::string& text);
