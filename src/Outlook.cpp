#include "Outlook.h"

#include "DateFormat.h"
#include "Forecast.h"

#include <QStringList>

namespace {
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString SignedPercent(int percent) {
    return (percent > 0 ? QStringLiteral("+%1%") : QStringLiteral("%1%")).arg(percent);
}
} // namespace

QString CycleValue(const TCycle& cycle, std::int32_t n) {
    const bool rising = CycleTrend(n, cycle.Period) == TTrend::Rising;
    return QStringLiteral("%1 %2 %3 %4")
        .arg(ToQString(cycle.Name), ToQString(CycleStatus(n, cycle)),
             SignedPercent(PhasePercent(CyclePhase(n, cycle.Period))),
             rising ? QStringLiteral("↗") : QStringLiteral("↘"));
}

QString DayValues(TDateTime date, std::int32_t n) {
    QStringList lines{DateToStr(date)};
    for (const TCycle& cycle : Cycles)
        lines << CycleValue(cycle, n);
    return lines.join(u'\n');
}

QString CycleOutlook(const TCycle& cycle, std::int32_t n, TDateTime target) {
    const int days = DaysToNextCritical(n, cycle);
    return QStringLiteral("%1 次の要注意日 %2（%3日後）")
        .arg(CycleValue(cycle, n), DateToStr(target + days), QString::number(days));
}

QString DaysToWatchText(std::int32_t n, TDateTime target) {
    const std::vector<TWatchDay> days = DaysToWatch(n, kDaysToWatch);
    if (days.empty())
        return QStringLiteral("今後%1日間に要注意日はありません").arg(kDaysToWatch);
    QStringList lines{QStringLiteral("今後%1日間の要注意日").arg(kDaysToWatch)};
    for (const TWatchDay& day : days) {
        QStringList names;
        for (std::size_t c = 0; c < Cycles.size(); ++c) {
            if (day.Critical[c])
                names << ToQString(Cycles[c].Name);
        }
        QString line =
            FormatDate(QStringLiteral("mm/dd"), target + day.DaysAhead) + u' ' + names.join(u'・');
        if (day.CriticalCount() > 1)
            line += QStringLiteral("（%1つ重なる）").arg(day.CriticalCount());
        lines << line;
    }
    return lines.join(u'\n');
}

QString OutlookSummary(TDateTime birth, TDateTime target, std::int32_t n) {
    QStringList lines{QStringLiteral("対象日 ") + DateToStr(target),
                      QStringLiteral("誕生日 ") + DateToStr(birth)};
    for (const TCycle& cycle : Cycles)
        lines << CycleOutlook(cycle, n, target);
    return lines.join(u'\n');
}
