#include "DateDialog.h"

#include "Exceptions.h"
#include "Texts.h"
#include "YMD.h"

#include <string>

// Constant-initialised, so zero before any code of the program runs.
std::uint16_t InitialYear = 0;
std::uint16_t InitialMonth = 0;
std::uint16_t InitialDay = 0;

void TDateDialogRules::Setup(TDateTime /*MinDate*/, TDateTime MaxDate, TDateTime InitialDate) {
    // Text left in the day box by an earlier use would make the handlers below fail before the
    // dialog could open, leaving the user no way to correct it.
    std::int32_t typed = 0;
    if (!ReadBoxInteger(Day.Text(), typed))
        Day.SetText(std::to_string(Day.Position()));

    std::uint16_t maxYear = 0;
    std::uint16_t maxMonth = 0;
    std::uint16_t maxDay = 0;
    DecodeDate(MaxDate, maxYear, maxMonth, maxDay);
    Year.SetMax(maxYear);

    DecodeDate(InitialDate, InitialYear, InitialMonth, InitialDay);
    Year.SetPosition(InitialYear);
    Month.SetPosition(InitialMonth);
    Day.SetPosition(InitialDay);
}

void TDateDialogRules::YearChanging(int NewValue) {
    if (NewValue < Year.Min() || NewValue > Year.Max())
        return;
    CommitTyping();
    LimitDay(NewValue, Month.Position());
}

void TDateDialogRules::MonthChanging(int NewValue) {
    if (NewValue < 1 || NewValue > 12)
        return;
    CommitTyping();
    LimitDay(Year.Position(), NewValue);
}

void TDateDialogRules::LimitDay(int year, int month) {
    const int limit = DaysInMonth(year, month);
    Day.SetMax(limit);
    if (BoxInteger(Day.Text()) > limit) {
        Day.SetPosition(limit);
        // Also when the spinner already held the limit and only the typed text was larger.
        const std::string text = std::to_string(limit);
        Day.SetText(text);
        if (OnDayClamped)
            OnDayClamped(text);
    }
}

void TDateDialogRules::CommitTyping() {
    for (TDialogSpinner* spinner : {&Year, &Month, &Day})
        spinner->CommitComposition();
}

void TDateDialogRules::Ok() {
    CommitTyping();
    const auto day = static_cast<std::uint16_t>(Day.Position());
    const auto month = static_cast<std::uint16_t>(Month.Position());
    const auto year = static_cast<std::uint16_t>(Year.Position());
    PickedDate.SetDate(year, month, day);
}

void TDateDialogRules::Cancel() {
    PickedDate.SetDate(InitialYear, InitialMonth, InitialDay);
}
