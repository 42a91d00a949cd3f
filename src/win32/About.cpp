/*
 * Create builds a popup holding an icon, two labels and an OK button, and afterwards that same
 * window is shown and hidden rather than destroyed. Positions and sizes are constants which Layout
 * scales by the text height of the current font, at creation and again when the DPI changes.
 * Messages arrive at Proc, which passes them through Dispatch to WindowProc. Create must run
 * before ShowModeless, which works on Handle.
 */
#include "About.h"

#include "Application.h"
#include "Controls.h"
#include "Resource.h"
#include "Screen.h"
#include "WideText.h"
#include "WindowProc.h"

#include <algorithm>
#include <stdexcept>

TAboutBox* AboutBox = nullptr;

namespace {
constexpr wchar_t kClassName[] = L"TAboutBox";
// Without WS_VISIBLE the window starts hidden. OuterSizeFor computes the frame from these same
// styles, so creation and sizing must keep sharing them.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidth = 298;
constexpr int kClientHeight = 213;
// Left, top, width, height: the panel ends at 8 + 281 = 289 of the client's 298, and at 8 + 161 =
// 169, above the OK button at 180.
constexpr TRect kPanel{8, 8, 281, 161};
// Inside the panel.
constexpr TPoint kIconOrigin{8, 8};
constexpr TPoint kProductNameOrigin{88, 16};
constexpr TPoint kVersionOrigin{88, 40};
constexpr int kLabelHeight = 12;
constexpr TRect kOKButton{111, 180, 75, 25};
// The program's icon is drawn at its own size.
constexpr int kIconSize = 32;
} // namespace

void TAboutBox::Create(HWND owner) {
    RegisterWindowClass(kClassName, &TAboutBox::Proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));

    // The size given here is provisional; Layout replaces it once the font for the window's DPI is
    // known.
    Handle = CreateWindowExW(kExStyle, kClassName, L"バージョン情報", kStyle, 0, 0, kClientWidth,
                             kClientHeight, owner, nullptr, Application.Instance, this);
    if (!Handle)
        throw std::runtime_error("AboutBox");
    KeepMoveAndCloseOnly(Handle);

    Panel1 = MakePanel(Handle);
    ProgramIcon = MakeControl(Panel1, L"STATIC", L"", SS_ICON | SS_REALSIZEIMAGE, 0);
    Icon = static_cast<HICON>(
        LoadImageW(Application.Instance, L"MAINICON", IMAGE_ICON, kIconSize, kIconSize, 0));
    SendMessageW(ProgramIcon, STM_SETICON, reinterpret_cast<WPARAM>(Icon), 0);
    ProductName = MakeControl(Panel1, L"STATIC", L"Product Name:Quib", SS_LEFT | SS_NOPREFIX, 0);
    Version = MakeControl(Panel1, L"STATIC", L"Version:2.00a", SS_LEFT | SS_NOPREFIX, 0);
    OKButton = MakeControl(Handle, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDC_OKBUTTON);
    // Runs after the controls exist, because it measures the labels' text and places every
    // control.
    Layout(WindowDpi(Handle));
    SavedFocus = OKButton;
}

// Controls keep the font's handle without owning it, so both labels and the button must be given
// the new font whenever this replaces it.
void TAboutBox::Layout(UINT dpi) {
    Font.Reset(MakeFont(PGothicFace(), dpi));
    const int height = TextHeight(Font.Get());
    SetBounds(Panel1, ScaledToFont(kPanel, height));
    SetBounds(ProgramIcon, {ScaledToFont(kIconOrigin.X, height),
                            ScaledToFont(kIconOrigin.Y, height), kIconSize, kIconSize});
    const struct {
        HWND Label;
        TPoint Origin;
    } labels[] = {{ProductName, kProductNameOrigin}, {Version, kVersionOrigin}};
    for (const auto& [label, origin] : labels) {
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Get()), TRUE);
        // Sized to its text.
        const SIZE text = TextExtent(Font.Get(), WindowText(label));
        SetBounds(label, {ScaledToFont(origin.X, height), ScaledToFont(origin.Y, height), text.cx,
                          std::max(static_cast<int>(text.cy), ScaledToFont(kLabelHeight, height))});
    }
    SendMessageW(OKButton, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Get()), TRUE);
    SetBounds(OKButton, ScaledToFont(kOKButton, height));
    const SIZE outer = OuterSizeFor(dpi);
    SetWindowPos(Handle, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Measures with a temporary font, leaving Font untouched, so the size for another DPI can be asked
// for before the window changes to it.
SIZE TAboutBox::OuterSizeFor(UINT dpi) const {
    TFont font;
    font.Reset(MakeFont(PGothicFace(), dpi));
    const int height = TextHeight(font.Get());
    return OuterSize(ScaledToFont(kClientWidth, height), ScaledToFont(kClientHeight, height),
                     kStyle, kExStyle, false, dpi);
}

void TAboutBox::ShowModeless() {
    if (IsWindowVisible(Handle))
        return;
    if (!ShownBefore) {
        // Centred on the screen the first time, within its work area; later where it was left.
        const TRect outer = OuterRect(Handle);
        const TMonitorRects screen = MonitorOf(Application.MainForm);
        MoveTo(Handle, CentredOrigin(outer.Width, outer.Height, screen.Monitor, screen.Work));
        ShownBefore = true;
    }
    ShowWindow(Handle, SW_SHOW);
}

// Hiding keeps the window, its controls and its position for the next ShowModeless.
void TAboutBox::OKButtonClick(HWND /*Sender*/) {
    ShowWindow(Handle, SW_HIDE);
}

LRESULT CALLBACK TAboutBox::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(window, message, wParam, lParam, &TAboutBox::WindowProc);
}

LRESULT TAboutBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Enter comes here too: TApplication::PreTranslate sends the same BN_CLICKED command to
        // the button's parent.
        if (LOWORD(wParam) == IDC_OKBUTTON && HIWORD(wParam) == BN_CLICKED) {
            const auto sender = reinterpret_cast<HWND>(lParam);
            Guard([this, sender] { OKButtonClick(sender); });
        }
        return 0;
    case WM_CLOSE:
        // The close box, the system menu's Close and Alt+F4 hide the box as OK does.
        ShowWindow(Handle, SW_HIDE);
        // Returning without DefWindowProcW matters, since its default for WM_CLOSE destroys the
        // window.
        return 0;
    case WM_ACTIVATE:
        if (KeepFocus(Handle, SavedFocus, wParam))
            return 0;
        break;
    case WM_GETDPISCALEDSIZE:
        *reinterpret_cast<SIZE*>(lParam) = OuterSizeFor(static_cast<UINT>(wParam));
        // TRUE makes Windows use the size just stored instead of scaling linearly; it matches what
        // Layout sets for that DPI.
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
