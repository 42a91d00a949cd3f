#pragma once
// The process-wide short date format and the date formatting that uses it, as the date label
// shows the target date: "yyyy/mm/dd" with the system's date separator for "/".
#include "DateUtils.h"

#include <string>
#include <string_view>

// Sets the short date format, e.g. "yyyy/mm/dd", where "/" stands for the date separator.
void SetShortDateFormat(std::string_view format);
const std::string& CurrentShortDateFormat();
// The date separator, one character in UTF-8; "/" until a face sets the system's.
void SetDateSeparator(std::string_view separator);
const std::string& CurrentDateSeparator();
// Formats the date part of a serial date: "yyyy" is the year in at least four digits, "yy" its
// last two, "mm"/"dd" the month/day in two digits and "m"/"d" without a leading zero; "/" is
// the separator given and every other character stands for itself.
std::string FormatDate(std::string_view format, TDateTime value, std::string_view separator);
// The same with the short date format and the date separator.
std::string FormatShortDate(TDateTime value);
