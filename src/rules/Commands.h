#pragma once
// The main window's commands, written once for both faces: what each decides from the date
// slots, the date dialog's answer and the clock, and in which order it tells its face to beep,
// show a message, refresh and switch the enabled pairs. A face implements TMainFace and
// TDateDialogFace and calls these from its handlers; an error the rules raise (the conversion
// error) leaves the command unhandled, for the face's error display.
#include "DateUtils.h"

#include <string>
#include <string_view>

// The boxes a face shows for the program's own messages.
class TBoxes {
public:
    virtual ~TBoxes() = default;
    // The plain message box, captioned with the program's title, one OK button, no icon.
    virtual void ShowMessage(std::string_view text) = 0;
    // The system's default beep.
    virtual void Beep() = 0;
};

// The date dialog as the commands use it.
class TDateDialogFace {
public:
    virtual ~TDateDialogFace() = default;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void Setup(TDateTime MinDate, TDateTime MaxDate, TDateTime InitialDate) = 0;
    // Returns once the dialog has closed; its answer is in PickedDate.
    virtual void ShowModal() = 0;
};

// The main window as the commands use it.
class TMainFace : public TBoxes {
public:
    virtual void ShowRhythms() = 0;
    // The birth-date pair: save and undo.
    virtual void SetSavePair(bool enabled) = 0;
    // The reset pair: the menu's and the button's "今日に戻す".
    virtual void SetResetPair(bool enabled) = 0;
    virtual void ShowAbout() = 0;
    virtual void CloseMain() = 0;
};

// The range the date dialog offers: birth dates from 1899-01-01, target dates up to 2200-12-31.
TDateTime EarliestBirthDate();
TDateTime LatestTargetDate();

class TCommands {
public:
    // The dialog is needed by the two commands that pick a date only; a window without one yet
    // (being built) runs the others.
    TCommands(TMainFace& main, TDateDialogFace* dialog) : Main(main), Dialog(dialog) {}

    void ChangeBirthDate();
    void UndoBirthDate();
    // A write that fails is told (beep and message) and leaves save and undo available.
    void SaveBirthDate(const std::string& fileName);
    void ChangeTargetDate();
    void TargetToday();
    // Moves the target date by whole days; the reset pair is on unless it lands on today.
    void StepTargetDate(int days);
    // Each notch up is one step back, each notch down one forward; an error ends the rest.
    void WheelNotches(int notches);
    void ShowAbout();
    void Exit();

private:
    TMainFace& Main;
    TDateDialogFace* Dialog;
};
