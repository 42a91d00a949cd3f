/*
 * Drives a spinner whose control only reports presses, while the value is kept in the edit box and
 * in Value. DeltaPos passes a press to ArrowPress, which reads the box, asks the handler through
 * Request and stores the step through Take; SetPosition ends in the same two steps. Create must
 * run first, since reading and writing go through Buddy.
 */
#include "UpDown.h"

#include "Application.h"
#include "WideText.h"

#include <imm.h>

#include <exception>

const std::string& GroupSeparator() {
    static const std::string separator = [] {
        wchar_t text[8] = {};
        // The count includes the terminating null, so 0 means failure and 1 an empty separator;
        // both fall back to a comma.
        if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, text, 8) > 1)
            return Narrow(text);
        return std::string(",");
    }();
    return separator;
}

void TUpDown::Create(HWND parent, int id, HWND buddy) {
    Buddy = buddy;
    // No UDS_SETBUDDYINT: the box's text is written and read here alone.
    Handle = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, 0, 0, 0,
                             0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             Application.Instance, nullptr);
    SendMessageW(Handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    // Every change is refused to the control, so its own position never moves: a range round
    // it keeps both arrows live.
    SendMessageW(Handle, UDM_SETRANGE32, static_cast<WPARAM>(-1), 1);
    SendMessageW(Handle, UDM_SETPOS32, 0, 0);
    // One step per press and per repeat, however long an arrow is held.
    UDACCEL step{0, 1};
    SendMessageW(Handle, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    ShowValue();
}

std::string TUpDown::BoxText() const {
    return Narrow(WindowText(Buddy));
}

void TUpDown::SetBoxText(std::string_view text) {
    SetWindowTextW(Buddy, Wide(text).c_str());
}

std::int16_t TUpDown::Position() {
    return Value.Read(BoxText(), GroupSeparator());
}

void TUpDown::ShowValue() {
    SetBoxText(Value.Format(Value.Value(), GroupSeparator()));
}

void TUpDown::SetPosition(int value) {
    const auto proposed = static_cast<std::int16_t>(value);
    if (proposed == Position())
        return;
    if (Request(proposed, TUpDownDirection::updNone))
        Take(proposed);
}

LRESULT TUpDown::DeltaPos(const NMUPDOWN& change) {
    if (change.iDelta != 0)
        ArrowPress(change.iDelta > 0 ? +1 : -1);
    // Nonzero refuses the change, whether or not the step was taken.
    return 1;
}

void TUpDown::ArrowPress(int delta) {
    CommitComposition();
    // Not limited here: with 12 in the month box, Up hands 13 to the handler, and Value.Take gets
    // the same 13.
    const int proposed = Position() + delta;
    bool allowed = true;
    try {
        allowed =
            Request(proposed, delta > 0 ? TUpDownDirection::updUp : TUpDownDirection::updDown);
    } catch (const std::exception& e) {
        // Caught here so that DeltaPos still returns 1. The assignment was never reached, so
        // allowed is still true, even if the handler had cleared AllowChange before throwing.
        Application.ShowException(e.what());
    } catch (...) {
        Application.ShowException("");
    }
    if (allowed)
        Take(proposed);
}

bool TUpDown::Request(int proposed, TUpDownDirection direction) {
    bool allow = true;
    if (OnChangingEx)
        OnChangingEx(this, allow, static_cast<std::int16_t>(proposed), direction);
    return allow;
}

void TUpDown::Take(int value) {
    const std::string text = Value.Format(Value.Take(value), GroupSeparator());
    // Rewriting equal text would needlessly reset the caret in the box.
    if (BoxText() != text)
        SetBoxText(text);
}

void TUpDown::CommitComposition() {
    const HIMC context = ImmGetContext(Buddy);
    if (!context)
        return;
    // Text still being composed is not yet in the box, so ArrowPress does this before it reads the
    // position.
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    ImmReleaseContext(Buddy, context);
}
