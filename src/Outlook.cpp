/*
 * Builds the Japanese text that describes a target day: each cycle's value and direction, its next
 * critical day, and the days to watch ahead. Dates and signed percentages go into a cycle's line,
 * and those lines into the larger texts. The day count n comes from the caller and is not checked
 * against the dates, so it must belong to the target day.
 */
#include "Outlook.h"

#include "Forecast.h"

#include <QStringList>

QString ToQString(std::string_view text) {
    // The length is passed because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {
QString SignedPercent(int percent) {
    // Only a positive number needs its sign added: 40 gives "+40%", -40 "-40%" and 0 "0%".
    return (percent > 0 ? QStringLiteral("+%1%") : QStringLiteral("%1%")).arg(percent);
}
} // namespace

QString DateInWords(TDateTime date) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    DecodeDate(date, year, month, day);
    return QStringLiteral("%1年%2月%3日").arg(year).arg(month).arg(day);
}

QString CycleValue(const TCycle& cycle, std::int32_t n) {
    const bool rising = CycleTrend(n, cycle.Period) == TTrend::Rising;
    // One call fills all four places, so a percent sign inside a value is not taken for a place
    // marker.
    return QStringLiteral("%1：%2（%3・%4）")
        .arg(ToQString(cycle.Name), ToQString(CycleStatus(n, cycle)),
             SignedPercent(PhasePercent(CyclePhase(n, cycle.Period))),
             rising ? QStringLiteral("上昇") : QStringLiteral("下降"));
}

QString DayValues(TDateTime date, std::int32_t n) {
    QStringList lines{DateInWords(date)};
    for (const TCycle& cycle : Cycles)
        lines << CycleValue(cycle, n);
    return lines.join(u'\n');
}

QString CycleOutlook(const TCycle& cycle, std::int32_t n, TDateTime target) {
    const int days = DaysToNextCritical(n, cycle);
    // With days = 3 and a target of 2000年5月15日, the line names 2000年5月18日 and "対象日の3日後".
    const QString after =
        days == 1 ? QStringLiteral("翌日") : QStringLiteral("対象日の%1日後").arg(days);
    return QStringLiteral("%1、次の要注意日：%2（%3）")
        .arg(CycleValue(cycle, n), DateInWords(target + days), after);
}

QString DaysToWatchText(std::int32_t n, TDateTime target) {
    const std::vector<TWatchDay> days = DaysToWatch(n, kDaysToWatch);
    if (days.empty())
        return QStringLiteral("対象日から%1日間に要注意日はありません").arg(kDaysToWatch);
    QStringList lines{QStringLiteral("対象日から%1日間の要注意日").arg(kDaysToWatch)};
    for (const TWatchDay& day : days) {
        QStringList names;
        // Critical shares the index order of Cycles, so names appear in the table's order.
        for (std::size_t c = 0; c < Cycles.size(); ++c) {
            if (day.Critical[c])
                names << ToQString(Cycles[c].Name);
        }
        QString line = DateInWords(target + day.DaysAhead) + u'：' + names.join(u'・');
        if (day.CriticalCount() > 1)
            line += QStringLiteral("（%1つ重なる）").arg(day.CriticalCount());
        lines << line;
    }
    return lines.join(u'\n');
}

QString OutlookSummary(TDateTime birth, TDateTime target, std::int32_t n) {
    QStringList lines{QStringLiteral("対象日：") + DateInWords(target),
                      QStringLiteral("誕生日：") + DateInWords(birth)};
    for (const TCycle& cycle : Cycles)
        lines << CycleOutlook(cycle, n, target);
    return lines.join(u'\n');
}
