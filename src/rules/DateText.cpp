/*
 * Renders the date part of a serial date through a small pattern language of y, m and d runs. The
 * pattern and the separator are two process-wide settings behind setter and getter pairs.
 * FormatShortDate reads both at each call and hands them to FormatDate, which depends on its
 * arguments alone.
 */
#include "DateText.h"

#include <cstdint>

namespace {
std::string& FormatSetting() {
    // Until the program sets its own, dates read year/month/day like on a Japanese system.
    static std::string format = "yyyy/mm/dd";
    // Built at the first call, so code that runs during static initialisation can already use it.
    return format;
}

std::string& SeparatorSetting() {
    static std::string separator = "/";
    return separator;
}

std::string Padded(unsigned value, std::size_t digits) {
    std::string text = std::to_string(value);
    // The test also keeps the unsigned subtraction below from wrapping when the text is longer
    // than asked.
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

void SetShortDateFormat(std::string_view format) {
    FormatSetting() = format;
}

const std::string& CurrentShortDateFormat() {
    return FormatSetting();
}

void SetDateSeparator(std::string_view separator) {
    // An empty separator would run year, month and day together.
    SeparatorSetting() = separator.empty() ? std::string("/") : std::string(separator);
}

const std::string& CurrentDateSeparator() {
    return SeparatorSetting();
}

std::string FormatDate(std::string_view format, TDateTime value, std::string_view separator) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    DecodeDate(value, year, month, day);

    std::string text;
    for (std::size_t i = 0; i < format.size();) {
        const char lower = Lower(format[i]);
        if (lower == 'y' || lower == 'm' || lower == 'd') {
            std::size_t run = 1;
            while (i + run < format.size() && Lower(format[i + run]) == lower)
                ++run;
            // For 2005, "y" and "yy" give "05", while "yyy" and longer give "2005".
            if (lower == 'y')
                text += run <= 2 ? Padded(year % 100u, 2) : Padded(year, 4);
            else
                text += Padded(lower == 'm' ? month : day, run >= 2 ? 2 : 1);
            i += run;
            continue;
        }
        if (format[i] == '/')
            text += separator;
        else
            text += format[i];
        ++i;
    }
    return text;
}

std::string FormatShortDate(TDateTime value) {
    return FormatDate(CurrentShortDateFormat(), value, CurrentDateSeparator());
}
