#include "DateFormat.h"

#include <cstdint>
#include <optional>

namespace {
std::optional<QChar>& SeparatorSetting() {
    static std::optional<QChar> separator;
    return separator;
}

QString& FormatSetting() {
    // Until the program sets its own, dates read year/month/day like on a Japanese system.
    static QString format = QStringLiteral("yyyy/mm/dd");
    return format;
}

QString Padded(unsigned value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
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
        separator = SystemDateSeparator();
    return *separator;
}

void SetDateSeparator(QChar separator) {
    SeparatorSetting() = separator;
}

void SetShortDateFormat(const QString& format) {
    FormatSetting() = format;
}

const QString& ShortDateFormat() {
    return FormatSetting();
}

QString DateToStr(TDateTime value) {
    return FormatDate(ShortDateFormat(), value);
}

QString FormatDate(const QString& format, TDateTime value) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    DecodeDate(value, year, month, day);

    QString text;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('y') || lower == QLatin1Char('m') || lower == QLatin1Char('d')) {
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run].toLower() == lower)
                ++run;
            if (lower == QLatin1Char('y'))
                text += run <= 2 ? Padded(year % 100u, 2) : Padded(year, 4);
            else
                text += Padded(lower == QLatin1Char('m') ? month : day, run >= 2 ? 2 : 1);
            i += run;
            continue;
        }
        text += c == QLatin1Char('/') ? DateSeparator() : c;
        ++i;
    }
    return text;
}
