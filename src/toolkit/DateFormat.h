#pragma once
// The process-wide short date format and the date formatting that uses it.
#include "DateUtils.h"

#include <QChar>
#include <QLocale>
#include <QString>

// The separator a short date format puts between its fields: the first character after a
// field that is neither a letter, a space, an invisible format mark (such as the right-to-left
// mark) nor quoted text; "/" when there is none.
QChar DateSeparatorOf(const QString& shortDateFormat);
// The same, from a locale's short date format.
QChar DateSeparatorOf(const QLocale& locale);
// The date separator from the system's regional settings; "/" when they give none.
QChar SystemDateSeparator();

// The process-wide date separator; taken from the system at its first use.
QChar DateSeparator();
void SetDateSeparator(QChar separator);

// Sets the short date format, e.g. "yyyy/mm/dd", where "/" stands for the date separator.
void SetShortDateFormat(const QString& format);
QString ShortDateFormat();
// Formats the date part of a serial date with the short date format (FormatDate of DateText.h)
// and the date separator.
QString DateToStr(TDateTime value);
