/*
 * Keeps the process-wide date separator and formats dates with it and the current short date
 * format. The separator comes from the system locale's short format at first use, unless one was
 * set before; each setting is also passed on to the global function of the same name that takes a
 * string.
 */
#include "DateFormat.h"

#include "DateText.h"
#include "QtText.h"

#include <cstdint>
#include <optional>

namespace {
// Empty until a separator is chosen, which is how DateSeparator recognises its first use.
std::optional<QChar>& SeparatorSetting() {
    static std::optional<QChar> separator;
    return separator;
}
} // namespace

QChar DateSeparatorOf(const QString& shortDateFormat) {
    bool afterField = false;
    bool quoted = false;
    for (const QChar c : shortDateFormat) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c.isLetter()) {
            afterField = true;
            continue;
        }
        // Direction marks (as around the separators of right-to-left locales) are not shown
        // and would turn the whole label around.
        if (c.isSpace() || c.category() == QChar::Other_Format)
            continue;
        // In "yyyy'年'M/d" the quoted text is skipped and "/" after M is returned.
        if (afterField)
            return c;
    }
    return QLatin1Char('/');
}

QChar DateSeparatorOf(const QLocale& locale) {
    return DateSeparatorOf(locale.dateFormat(QLocale::ShortFormat));
}

QChar SystemDateSeparator() {
    return DateSeparatorOf(QLocale::system());
}

QChar DateSeparator() {
    std::optional<QChar>& separator = SeparatorSetting();
    if (!separator)
        SetDateSeparator(SystemDateSeparator());
    return *separator;
}

void SetDateSeparator(QChar separator) {
    SeparatorSetting() = separator;
    // The refresh formats the date label below the components.
    ::SetDateSeparator(QString(separator).toStdString());
}

void SetShortDateFormat(const QString& format) {
    ::SetShortDateFormat(format.toStdString());
    // Called for its side effect: if no separator is set yet, the system's is now stored and
    // passed on.
    DateSeparator();
}

QString ShortDateFormat() {
    return ToQString(CurrentShortDateFormat());
}

QString DateToStr(TDateTime value) {
    return ToQString(
        FormatDate(CurrentShortDateFormat(), value, QString(DateSeparator()).toStdString()));
}
