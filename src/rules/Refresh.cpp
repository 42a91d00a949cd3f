/*
 * Gathers the texts and numbers of one refresh into a single value, and decides what is spoken
 * after it. MakeRefresh derives the date and the day count once and builds every text from that
 * pair. PlaceColumnTips later moves the tips without rebuilding them, and TAnnouncements remembers
 * the last birth date between calls.
 */
#include "Refresh.h"

#include "Chart.h"
#include "DateText.h"
#include "Outlook.h"
#include "Texts.h"

TRefresh MakeRefresh(const TYMD& birth, const TYMD& target, int chartWidth) {
    TRefresh refresh;
    const TDateTime day = target.AsDateTime();
    refresh.DateLabel = FormatShortDate(day);
    refresh.DayCount = DayCount(birth, target);
    const std::int32_t n = refresh.DayCount;

    // Read aloud, the date is written out: "2000/05/15" would be read digit group by slash.
    refresh.Description = DateInWords(day);
    for (std::size_t c = 0; c < Cycles.size(); ++c) {
        refresh.Status[c] = CycleStatus(n, Cycles[c]);
        refresh.Outlook[c] = CycleOutlook(Cycles[c], n, day);
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "a" + std::string.
        refresh.Description.append(" ")
            .append(Cycles[c].Name)
            .append(" ")
            .append(refresh.Status[c]);
    }
    for (int i = 0; i <= kChartIntervals; ++i) {
        // Zero at the target's own column, negative to its left; date and day count shift together
        // so that they name the same day.
        const int offset = i - kDaysBeforeTarget;
        refresh.ColumnTips.push_back({ColumnX(i, chartWidth), DayValues(day + offset, n + offset)});
    }
    refresh.DaysToWatch = DaysToWatchText(n, day);
    refresh.CopyText = OutlookSummary(birth.AsDateTime(), day, n);
    return refresh;
}

void PlaceColumnTips(TRefresh& refresh, int chartWidth) {
    // Relies on the tips still standing in the order MakeRefresh pushed them, where the index is
    // the column number.
    for (std::size_t i = 0; i < refresh.ColumnTips.size(); ++i)
        refresh.ColumnTips[i].X = ColumnX(static_cast<int>(i), chartWidth);
}

std::string TAnnouncements::Next(const std::string& birthInWords, const std::string& description) {
    if (!Told) {
        LastBirth = birthInWords;
        Told = true;
    }
    // Compared before LastBirth is overwritten below, or a changed birth date would never be
    // spoken.
    std::string spoken = birthInWords == LastBirth ? description : birthInWords + " " + description;
    LastBirth = birthInWords;
    return spoken;
}
