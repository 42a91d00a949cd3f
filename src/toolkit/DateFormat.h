#pragma once
// The process-wide short date format and the date formatting that uses it.
#include "DateUtils.h"

#include <QString>

// The date separator from the system's regional settings; "/" when they give none.
QChar SystemDateSeparator();
// Sets the short date format, e.g. "yyyy/mm/dd", where "/" stands for the date separator.
void SetShortDateFormat(const QString& format);
const QString& ShortDateFormat();
// Formats the date part of a serial date with the short date format.
QString DateToStr(TDateTime value);
