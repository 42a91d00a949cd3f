#pragma once
// The date dialog's rules, written once for both faces: Setup, the year and month spinners'
// change handlers that keep the day within the month, OK and Cancel. A face hands in its three
// spinners through TDialogSpinner and calls these from its handlers; closing the dialog by its
// frame (close box, system menu, Alt+F4) answers as Cancel does.
#include "DateUtils.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One spinner with its box, as the dialog's rules use it.
class TDialogSpinner {
public:
    virtual ~TDialogSpinner() = default;
    // The value the spinner reports now: read from its box.
    virtual int Position() = 0;
    // A change request from code: the spinner's handler runs first, as for an arrow press, and an
    // error it raises leaves to the caller with the value unchanged.
    virtual void SetPosition(int value) = 0;
    virtual int Min() const = 0;
    virtual int Max() const = 0;
    virtual void SetMax(int value) = 0;
    virtual std::string Text() = 0;
    virtual void SetText(std::string_view text) = 0;
    // Ends an input method's composition in the box, so that what is read is what it shows.
    virtual void CommitComposition() {}
};

// The initial date given to the last Setup; zero until then.
extern std::uint16_t InitialYear;
extern std::uint16_t InitialMonth;
extern std::uint16_t InitialDay;

class TDateDialogRules {
public:
    TDateDialogRules(TDialogSpinner& year, TDialogSpinner& month, TDialogSpinner& day)
        : Year(year), Month(month), Day(day) {}

    // The year's upper limit from MaxDate, then the spinners from InitialDate, year, month, day,
    // each a change request. MinDate limits nothing. A day box left holding no integer is first
    // given its spinner's value again, so that the dialog can still open.
    void Setup(TDateTime MinDate, TDateTime MaxDate, TDateTime InitialDate);
    // The handlers, run when the year or the month spinner is about to take NewValue.
    void YearChanging(int NewValue);
    void MonthChanging(int NewValue);
    // PickedDate from the day, month and year spinners, read in that order, without any test.
    void Ok();
    // PickedDate back to the initial date: Cancel, and every way of closing by the frame.
    void Cancel();

    // Told the day box's new text when a handler has lowered the day to the month's length.
    std::function<void(std::string_view dayText)> OnDayClamped;

private:
    void CommitTyping();
    void LimitDay(int year, int month);

    TDialogSpinner& Year;
    TDialogSpinner& Month;
    TDialogSpinner& Day;
};
