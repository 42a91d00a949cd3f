#pragma once
// An up-down spinner bound to an edit box, on the common controls' up-down control.
//
// The control only reports arrow presses (UDN_DELTAPOS, and Up/Down in the box): the spinner
// refuses each to the control and takes the step itself, so that the value is always read from
// the box by TSpinnerValue's rule (full-width digits included), never by the control's own
// parsing. A change request, from an arrow press or from SetPosition, runs OnChangingEx first;
// unless it clears AllowChange the spinner then takes the value and writes it into the box. An
// error the handler raises during an arrow press goes to the error display and the step still
// takes place; from SetPosition it leaves to the caller and the value stays.
#include "DateDialog.h"
#include "Spinner.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>

enum class TUpDownDirection { updNone, updUp, updDown };

class TUpDown {
public:
    using ChangingEx = std::function<void(TUpDown* Sender, bool& AllowChange, std::int16_t NewValue,
                                          TUpDownDirection Direction)>;

    // Makes the control beside its box and shows the current value there.
    void Create(HWND parent, int id, HWND buddy);
    HWND Handle = nullptr;
    HWND Buddy = nullptr;

    TSpinnerValue Value;
    ChangingEx OnChangingEx;

    // The value the box holds now, remembered when it holds one.
    std::int16_t Position();
    void SetPosition(int value);
    void SetMax(int value) { Value.Max = static_cast<std::int16_t>(value); }
    // Shows the value in the box (after Min, Max or Thousands were set).
    void ShowValue();

    // The control's UDN_DELTAPOS; the result to return to it.
    LRESULT DeltaPos(const NMUPDOWN& change);
    // Ends the input method's composition in the box, keeping what it shows.
    void CommitComposition();

    std::string BoxText() const;
    void SetBoxText(std::string_view text);

private:
    void ArrowPress(int delta);
    bool Request(int proposed, TUpDownDirection direction);
    void Take(int value);
};

// A spinner as the date dialog's rules use it.
class TSpinnerLink : public TDialogSpinner {
public:
    explicit TSpinnerLink(TUpDown& spinner) : Spinner(spinner) {}
    int Position() override { return Spinner.Position(); }
    void SetPosition(int value) override { Spinner.SetPosition(value); }
    int Min() const override { return Spinner.Value.Min; }
    int Max() const override { return Spinner.Value.Max; }
    void SetMax(int value) override { Spinner.SetMax(value); }
    std::string Text() override { return Spinner.BoxText(); }
    void SetText(std::string_view text) override { Spinner.SetBoxText(text); }
    void CommitComposition() override { Spinner.CommitComposition(); }

private:
    TUpDown& Spinner;
};

// The system's digit group separator, in UTF-8.
const std::string& GroupSeparator();
