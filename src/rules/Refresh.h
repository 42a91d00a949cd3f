#pragma once
// What one refresh of the main window shows, built in one call from the date slots, so that both
// faces show the same: the date label, the status words, the day count the curves are drawn
// from, and the texts around the chart (description, announcement, tooltips, copy text).
// The caption comes first and apart: a target date that is no calendar date stops the refresh
// after the caption, as the conversion error leaves MakeRefresh.
#include "Rhythm.h"
#include "YMD.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TColumnText {
    int X;            // the column's x on the chart, in the chart's pixels
    std::string Text; // the day's date and its three values
};

struct TRefresh {
    std::string DateLabel; // the target date in the short date format
    std::int32_t DayCount = 0;
    std::array<std::string, Cycles.size()> Status;  // per cycle, in the table's order
    std::array<std::string, Cycles.size()> Outlook; // the status words' tooltips
    std::string Description; // "2000年5月15日 身体 好調 感情 好調 知性 不調": the chart, read aloud
    std::vector<TColumnText> ColumnTips; // 21 columns, left to right
    std::string DaysToWatch;             // the date label's tooltip
    std::string CopyText;                // the summary copied with the chart's picture
};

// Raises the conversion error when either slot is no calendar date.
TRefresh MakeRefresh(const TYMD& birth, const TYMD& target, int chartWidth);

// The column tips again for another chart width, the texts kept.
void PlaceColumnTips(TRefresh& refresh, int chartWidth);

// What is spoken after a refresh: the description, preceded by the birth date in words when it
// is not the one last told. The first birth date is taken as told, since it is heard as the
// window's title.
class TAnnouncements {
public:
    std::string Next(const std::string& birthInWords, const std::string& description);

private:
    std::string LastBirth;
    bool Told = false;
};
