#pragma once
// The About box: the program's icon, product name and version, modeless, hidden between uses.
#include "Fonts.h"

#include <windows.h>

class TAboutBox {
public:
    // Builds the box hidden, owned by the main window.
    void Create(HWND owner);
    // Shows the box without waiting; if it is already shown, nothing changes.
    void ShowModeless();

    HWND Handle = nullptr;
    HWND Panel1 = nullptr;
    HWND ProgramIcon = nullptr;
    HWND ProductName = nullptr;
    HWND Version = nullptr;
    HWND OKButton = nullptr;

    void OKButtonClick(HWND Sender);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void Layout(UINT dpi);
    SIZE OuterSizeFor(UINT dpi) const;

    TFont Font;
    HICON Icon = nullptr;
    bool ShownBefore = false;
    HWND SavedFocus = nullptr;
};

extern TAboutBox* AboutBox;
