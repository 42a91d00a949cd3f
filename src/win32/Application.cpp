#include "Application.h"

#include "Resource.h"
#include "Texts.h"
#include "WideText.h"

TApplication Application;

HWND TApplication::BoxOwner() const {
    if (DateDialog && IsWindowVisible(DateDialog))
        return DateDialog;
    // Before the main window shows (the birth file's message) a box stands on its own.
    if (MainForm && IsWindowVisible(MainForm))
        return MainForm;
    return nullptr;
}

void TApplication::ShowException(std::string_view message) {
    try {
        // An arrow of the date dialog held down would go on stepping behind the box.
        ReleaseCapture();
        const HWND owner = BoxOwner();
        const TDisabledWindows others(owner);
        MessageBoxW(owner, Wide(ErrorDisplayText(message)).c_str(), Title.c_str(),
                    MB_OK | MB_ICONSTOP);
    } catch (...) {
        // Out of memory for the text: the error is dropped, the program goes on.
    }
}

void TApplication::ShowMessage(std::string_view text) {
    const HWND owner = BoxOwner();
    const TDisabledWindows others(owner);
    MessageBoxW(owner, Wide(text).c_str(), Title.c_str(), MB_OK);
}

bool TApplication::PreTranslate(MSG& msg) {
    if (!msg.hwnd)
        return false;
    const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!root || (root != MainForm && root != DateDialog && root != AboutBox))
        return false;

    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
        return true; // neither dialog has a cancel button
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        // The About box's OK is its default button; elsewhere Enter clicks only a focused button.
        HWND button = nullptr;
        if (root == AboutBox) {
            button = GetDlgItem(AboutBox, IDC_OKBUTTON);
        } else {
            const HWND focus = GetFocus();
            if (focus && IsChild(root, focus) &&
                (SendMessageW(focus, WM_GETDLGCODE, 0, 0) &
                 (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                button = focus;
        }
        if (button && IsWindowEnabled(button))
            SendMessageW(GetParent(button), WM_COMMAND,
                         MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
        return true;
    }
    if (root == MainForm && Accelerators && TranslateAcceleratorW(MainForm, Accelerators, &msg))
        return true;
    return IsDialogMessageW(root, &msg) != FALSE;
}

TDisabledWindows::TDisabledWindows(HWND keep) {
    for (const HWND window : {Application.MainForm, Application.DateDialog, Application.AboutBox})
        if (window && window != keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            Disabled.push_back(window);
        }
}

TDisabledWindows::~TDisabledWindows() {
    for (const HWND window : Disabled)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
}
