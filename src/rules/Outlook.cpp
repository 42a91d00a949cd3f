/*
 * Composes the Japanese texts about the cycles from the day count and the calendar date.
 * CycleValue is the common piece: DayValues lists it per cycle, CycleOutlook adds the next
 * critical day to it, and OutlookSummary gathers the outlooks. The day count n selects phases and
 * critical days while the date only supplies the words, so a caller must pass a pair that means
 * the same day.
 */
#include "Outlook.h"

#include "Forecast.h"
#include "Texts.h"

#include <vector>

namespace {
std::string SignedPercent(int percent) {
    // Built from a std::string: GCC 12 at -O3 warns falsely (-Wrestrict) of "a" + std::string.
    std::string text = percent > 0 ? "+" : "";
    // A negative number brings its own minus sign and zero stays unsigned: "+14%", "0%", "-14%".
    text += std::to_string(percent);
    text += '%';
    return text;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}
} // namespace

std::string CycleValue(const TCycle& cycle, std::int32_t n) {
    // Every trend other than Rising is worded as falling.
    const bool rising = CycleTrend(n, cycle.Period) == TTrend::Rising;
    return std::string(cycle.Name) + "：" + std::string(CycleStatus(n, cycle)) + "（" +
           SignedPercent(PhasePercent(CyclePhase(n, cycle.Period))) + "・" +
           (rising ? "上昇" : "下降") + "）";
}

std::string DayValues(TDateTime date, std::int32_t n) {
    std::vector<std::string> lines{DateInWords(date)};
    for (const TCycle& cycle : Cycles)
        lines.push_back(CycleValue(cycle, n));
    return Joined(lines, "\n");
}

std::string CycleOutlook(const TCycle& cycle, std::int32_t n, TDateTime target) {
    const int days = DaysToNextCritical(n, cycle);
    // One day ahead has its own word; 5 days ahead reads "対象日の5日後".
    const std::string after = days == 1 ? "翌日" : "対象日の" + std::to_string(days) + "日後";
    return CycleValue(cycle, n) + "、次の要注意日：" + DateInWords(target + days) + "（" + after +
           "）";
}

std::string DaysToWatchText(std::int32_t n, TDateTime target) {
    const std::vector<TWatchDay> days = DaysToWatch(n, kDaysToWatch);
    const std::string span = "対象日から" + std::to_string(kDaysToWatch) + "日間";
    if (days.empty())
        return span + "に要注意日はありません";
    std::vector<std::string> lines{span + "の要注意日"};
    for (const TWatchDay& day : days) {
        std::vector<std::string> names;
        for (std::size_t c = 0; c < Cycles.size(); ++c) {
            // Critical is indexed in the order of Cycles, so the names come out in the table's
            // order.
            if (day.Critical[c])
                names.emplace_back(Cycles[c].Name);
        }
        std::string line = DateInWords(target + day.DaysAhead) + "：" + Joined(names, "・");
        // The count is added only when cycles coincide: two on one day end the line with
        // "（2つ重なる）".
        if (day.CriticalCount() > 1)
            line += "（" + std::to_string(day.CriticalCount()) + "つ重なる）";
        lines.push_back(std::move(line));
    }
    return Joined(lines, "\n");
}

std::string OutlookSummary(TDateTime birth, TDateTime target, std::int32_t n) {
    std::vector<std::string> lines{"対象日：" + DateInWords(target),
                                   "誕生日：" + DateInWords(birth)};
    for (const TCycle& cycle : Cycles)
        lines.push_back(CycleOutlook(cycle, n, target));
    return Joined(lines, "\n");
}
