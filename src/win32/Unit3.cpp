/*
 * Builds and runs a modal dialog for entering a year, month and day, and hands the answers and the
 * year and month steps on to Rules. Create must come first, since it makes the window, boxes and
 * spinners that the rest works on. ShowModal then pumps messages until Modal turns false, which
 * the buttons and WM_CLOSE bring about through Close. Arrow presses go from WM_NOTIFY to the
 * matching TUpDown, which calls the changing handlers before it writes the new value.
 */
#include "Unit3.h"

#include "Application.h"
#include "Resource.h"
#include "Screen.h"
#include "WideText.h"
#include "WindowProc.h"

#include <commctrl.h>

#include <stdexcept>

TfrmYMDChange* frmYMDChange = nullptr;

namespace {
constexpr wchar_t kClassName[] = L"TfrmYMDChange";
// No WS_VISIBLE, so Create leaves the window hidden until ShowModal. OuterSizeFor needs the same
// two style values, because they decide how much frame is added to the client area.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidth = 237;
constexpr int kClientHeight = 153;

// A control named by member pointer, so the table can be constant while the windows come later.
// Bounds are left, top, width and height before scaling: edtY starts at 32 and is 57 wide, so updY
// starts at 89.
struct TPlaced {
    HWND TfrmYMDChange::*Control;
    TRect Bounds;
};
constexpr TPlaced kPlaced[] = {
    {&TfrmYMDChange::btnOK, {144, 32, 57, 25}},     {&TfrmYMDChange::edtY, {32, 16, 57, 20}},
    {&TfrmYMDChange::edtM, {32, 64, 57, 20}},       {&TfrmYMDChange::edtD, {32, 104, 57, 20}},
    {&TfrmYMDChange::btnCancel, {144, 96, 57, 25}},
};
struct TPlacedSpinner {
    TUpDown TfrmYMDChange::*Control;
    TRect Bounds;
};
// Each against the right edge of its box.
constexpr TPlacedSpinner kSpinners[] = {
    {&TfrmYMDChange::updY, {89, 16, 16, 20}},
    {&TfrmYMDChange::updM, {89, 64, 15, 20}},
    {&TfrmYMDChange::updD, {89, 104, 15, 20}},
};

HWND MakeBox(HWND parent, int id) {
    return CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Application.Instance,
                           nullptr);
}

HWND MakeButton(HWND parent, const wchar_t* caption, int id) {
    return CreateWindowExW(
        0, L"BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Application.Instance, nullptr);
}

// Sets the range before the first value is taken. The value goes straight to Value, not through
// SetPosition, so no changing handler runs; ShowValue then replaces the text that TUpDown::Create
// wrote.
void Spinner(TUpDown& spinner, int min, int max, bool thousands) {
    spinner.Value.Min = static_cast<std::int16_t>(min);
    spinner.Value.Max = static_cast<std::int16_t>(max);
    spinner.Value.Thousands = thousands;
    spinner.Value.Take(min);
    spinner.ShowValue();
}
} // namespace

void TfrmYMDChange::Create(HWND owner) {
    RegisterWindowClass(kClassName, &TfrmYMDChange::Proc,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

    // ObjectOf stores this pointer at WM_NCCREATE, but Handle is still null until the call
    // returns, so Dispatch leaves the messages sent during creation to DefWindowProcW. The size
    // given here is provisional; Layout sets the real one.
    Handle = CreateWindowExW(kExStyle, kClassName, L"frmYMDChange", kStyle, 0, 0, kClientWidth,
                             kClientHeight, owner, nullptr, Application.Instance, this);
    if (!Handle)
        throw std::runtime_error("frmYMDChange");
    KeepMoveAndCloseOnly(Handle);

    // In tab order: OK, the three boxes, the spinners (no tab stops), Cancel.
    btnOK = MakeButton(Handle, L"OK", IDC_BTNOK);
    edtY = MakeBox(Handle, IDC_EDTY);
    edtM = MakeBox(Handle, IDC_EDTM);
    edtD = MakeBox(Handle, IDC_EDTD);
    updY.Create(Handle, IDC_UPDY, edtY);
    updM.Create(Handle, IDC_UPDM, edtM);
    updD.Create(Handle, IDC_UPDD, edtD);
    btnCancel = MakeButton(Handle, L"Cancel", IDC_BTNCANCEL);
    // A year never shows a thousands separator.
    Spinner(updY, 1899, 2200, false);
    Spinner(updM, 1, 12, true);
    Spinner(updD, 1, 31, true);
    // Only the year and month report their steps to Rules; updD has no handler, so Request allows
    // each day step.
    updY.OnChangingEx = [this](TUpDown* sender, bool& allow, std::int16_t value,
                               TUpDownDirection direction) {
        updYChangingEx(sender, allow, value, direction);
    };
    updM.OnChangingEx = [this](TUpDown* sender, bool& allow, std::int16_t value,
                               TUpDownDirection direction) {
        updMChangingEx(sender, allow, value, direction);
    };
    Layout(WindowDpi(Handle));
    SavedFocus = btnOK;
}

// Scales the design bounds by the height of the font made for this DPI. Each box and button must
// be sent the new font, because a control keeps using the handle it was last given.
void TfrmYMDChange::Layout(UINT dpi) {
    Font.Reset(MakeFont(PGothicFace(), dpi));
    const int height = TextHeight(Font.Get());
    for (const TPlaced& placed : kPlaced) {
        SetBounds(this->*placed.Control, ScaledToFont(placed.Bounds, height));
        SendMessageW(this->*placed.Control, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Get()), TRUE);
    }
    for (const TPlacedSpinner& placed : kSpinners)
        SetBounds((this->*placed.Control).Handle, ScaledToFont(placed.Bounds, height));
    const SIZE outer = OuterSizeFor(dpi);
    SetWindowPos(Handle, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Measures with a temporary font, leaving the one in use alone: WM_GETDPISCALEDSIZE asks for this
// size before the window has changed its DPI.
SIZE TfrmYMDChange::OuterSizeFor(UINT dpi) const {
    TFont font;
    font.Reset(MakeFont(PGothicFace(), dpi));
    const int height = TextHeight(font.Get());
    return OuterSize(ScaledToFont(kClientWidth, height), ScaledToFont(kClientHeight, height),
                     kStyle, kExStyle, false, dpi);
}

void TfrmYMDChange::SetCaption(std::string_view caption) {
    SetWindowTextW(Handle, Wide(caption).c_str());
}

void TfrmYMDChange::Setup(TDateTime MinDate, TDateTime MaxDate, TDateTime InitialDate) {
    Rules.Setup(MinDate, MaxDate, InitialDate);
}

void TfrmYMDChange::ShowModal() {
    const HWND main = Application.MainForm;
    if (!ShownBefore && main) {
        // Centred over the main window the first time, later where it was left.
        const TRect outer = OuterRect(Handle);
        MoveTo(Handle,
               CentredOrigin(outer.Width, outer.Height, OuterRect(main), MonitorOf(main).Work));
    }
    ShownBefore = true;
    {
        const TDisabledWindows others(Handle);
        Modal = true;
        ShowWindow(Handle, SW_SHOW);
        // Activation sends WM_ACTIVATE, where KeepFocus returns the focus to the control saved in
        // the last use. The focus is therefore set to OK after this call, not before.
        SetForegroundWindow(Handle);
        // Every use opens with the focus on OK, first in tab order.
        SavedFocus = btnOK;
        SetFocus(btnOK);
        Application.Run([this] { return !Modal; });
        Modal = false;
        // The main window is enabled again before the dialog hides, so it takes the activation.
    }
    ShowWindow(Handle, SW_HIDE);
    // The main window may have been destroyed while the loop ran.
    if (main && IsWindow(main))
        SetActiveWindow(main);
}

void TfrmYMDChange::Close() {
    Modal = false;
}

// Runs while the box still shows the old year, so Rules must be given the coming one. AllowChange
// stays untouched, so the step is not refused here.
void TfrmYMDChange::updYChangingEx(TUpDown* /*Sender*/, bool& /*AllowChange*/,
                                   std::int16_t NewValue, TUpDownDirection /*Direction*/) {
    Rules.YearChanging(NewValue);
}

void TfrmYMDChange::updMChangingEx(TUpDown* /*Sender*/, bool& /*AllowChange*/,
                                   std::int16_t NewValue, TUpDownDirection /*Direction*/) {
    Rules.MonthChanging(NewValue);
}

// An error thrown by Rules.Ok skips Close, so the dialog stays open and Modal stays true.
void TfrmYMDChange::btnOKlClick(HWND /*Sender*/) {
    Rules.Ok();
    Close();
}

void TfrmYMDChange::btnCancelClick(HWND /*Sender*/) {
    Rules.Cancel();
    Close();
}

LRESULT CALLBACK TfrmYMDChange::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(window, message, wParam, lParam, &TfrmYMDChange::WindowProc);
}

LRESULT TfrmYMDChange::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // IDOK and IDCANCEL, which Enter and Escape would send, are no button's here.
        if (HIWORD(wParam) == BN_CLICKED) {
            const auto sender = reinterpret_cast<HWND>(lParam);
            if (LOWORD(wParam) == IDC_BTNOK)
                Guard([this, sender] { btnOKlClick(sender); });
            else if (LOWORD(wParam) == IDC_BTNCANCEL)
                Guard([this, sender] { btnCancelClick(sender); });
        }
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The nonzero result of DeltaPos has to reach the control, as it refuses the control's own
        // move.
        if (header->code == UDN_DELTAPOS)
            for (TUpDown* spinner : {&updY, &updM, &updD})
                if (header->hwndFrom == spinner->Handle)
                    return spinner->DeltaPos(*reinterpret_cast<const NMUPDOWN*>(lParam));
        break;
    }
    case WM_CLOSE:
        // The close box, the system menu's Close and Alt+F4 answer as Cancel does.
        if (Modal) {
            // Guard covers only the call to Rules, so the dialog closes even if that fails. The
            // message never reaches DefWindowProcW, which would destroy the window that the next
            // ShowModal needs.
            Guard([this] { Rules.Cancel(); });
            Close();
        }
        return 0;
    case WM_ACTIVATE:
        // Once KeepFocus has placed the focus, default handling is skipped, since it would move
        // the focus to the dialog window itself.
        if (KeepFocus(Handle, SavedFocus, wParam))
            return 0;
        break;
    // Windows builds the rectangle it suggests in WM_DPICHANGED from this size when the answer is
    // TRUE, so it agrees with what Layout computes.
    case WM_GETDPISCALEDSIZE:
        *reinterpret_cast<SIZE*>(lParam) = OuterSizeFor(static_cast<UINT>(wParam));
        return TRUE;
    case WM_DPICHANGED: {
        Layout(HIWORD(wParam));
        MoveToSuggested(Handle, lParam);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(Handle, message, wParam, lParam);
}
