#include "Commands.h"

#include "BirthFile.h"
#include "Texts.h"
#include "YMD.h"

#include <cstdint>

TDateTime EarliestBirthDate() {
    return EncodeDate(1899, 1, 1);
}

TDateTime LatestTargetDate() {
    return EncodeDate(2200, 12, 31);
}

void TCommands::ChangeBirthDate() {
    Dialog->SetCaption(kBirthDialogCaption);
    const TDateTime initial = BirthDate.AsDateTime();
    // Yesterday at the current time of day: the year spinner stops at yesterday's year.
    Dialog->Setup(EarliestBirthDate(), Now() - 1.0, initial);
    Dialog->ShowModal();

    const TDateTime picked = PickedDate.AsDateTime();
    if (picked == initial)
        return;
    // Now() carries the time of day, so today is accepted and tomorrow is not.
    if (picked < Now()) {
        BirthDate = PickedDate;
        Main.ShowRhythms();
        Main.SetSavePair(true);
    } else {
        Main.Beep();
        Main.ShowMessage(kBirthConflictMessage);
    }
}

void TCommands::UndoBirthDate() {
    BirthDate = SavedBirthDate;
    Main.ShowRhythms();
    Main.SetSavePair(false);
}

void TCommands::SaveBirthDate(const std::string& fileName) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    BirthDate.GetDate(year, month, day);
    // Save and undo stay available after a failed write, so the user can retry or undo.
    if (!WriteBirthFile(fileName, year, month, day)) {
        Main.Beep();
        Main.ShowMessage(kSaveFailedMessage);
        return;
    }
    SavedBirthDate.SetDate(year, month, day);
    Main.SetSavePair(false);
}

void TCommands::ChangeTargetDate() {
    Dialog->SetCaption(kTargetDialogCaption);
    const TDateTime initial = TargetDate.AsDateTime();
    Dialog->Setup(BirthDate.AsDateTime(), LatestTargetDate(), initial);
    Dialog->ShowModal();

    const TDateTime picked = PickedDate.AsDateTime();
    if (picked == initial)
        return;
    if (picked > BirthDate.AsDateTime()) {
        TargetDate = PickedDate;
        Main.ShowRhythms();
        // Also when the accepted date is today.
        Main.SetResetPair(true);
    } else {
        Main.Beep();
        Main.ShowMessage(kTargetConflictMessage);
    }
}

void TCommands::TargetToday() {
    TargetDate.SetToday();
    Main.ShowRhythms();
    Main.SetResetPair(false);
}

void TCommands::StepTargetDate(int days) {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    DecodeDate(TargetDate.AsDateTime() + days, year, month, day);
    std::uint16_t thisYear = 0;
    std::uint16_t thisMonth = 0;
    std::uint16_t today = 0;
    DecodeDate(Now(), thisYear, thisMonth, today);
    TargetDate.SetDate(year, month, day);

    Main.SetResetPair(!(year == thisYear && month == thisMonth && day == today));
    Main.ShowRhythms();
}

void TCommands::WheelNotches(int notches) {
    // One notch at a time, as that many clicks; an error ends the rest.
    for (; notches > 0; --notches)
        StepTargetDate(-1);
    for (; notches < 0; ++notches)
        StepTargetDate(+1);
}

void TCommands::ShowAbout() {
    Main.ShowAbout();
}

void TCommands::Exit() {
    Main.CloseMain();
}
