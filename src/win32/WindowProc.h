#pragma once
// What every window procedure of the program does alike: finds the window's object, kept in the
// window's user data from its creation; keeps the focus a window had when the user left it; and
// follows the rectangle Windows suggests for a new DPI.
#include "Application.h"

#include <windows.h>

// Registers one of the program's window classes.
inline void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background,
                                HICON icon = nullptr) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Application.Instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

// The object of a window created with it as its creation parameter; null before WM_NCCREATE.
template <class Window> Window* ObjectOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Runs the window object's own procedure under the guard: no error leaves a window procedure.
template <class Window>
LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT (Window::*procedure)(UINT, WPARAM, LPARAM)) {
    Window* self = ObjectOf<Window>(window, message, lParam);
    if (!self || !self->Handle)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    if (!Guard([&] { result = (self->*procedure)(message, wParam, lParam); }))
        return 0;
    return result;
}

// WM_ACTIVATE: remembers the focused control as the window is left and gives the focus back to
// it, if it can still take it, as the window is activated again. True when it did.
inline bool KeepFocus(HWND window, HWND& saved, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(window, focus))
            saved = focus;
        return false;
    }
    if (saved && IsWindowEnabled(saved)) {
        SetFocus(saved);
        return true;
    }
    return false;
}

// WM_DPICHANGED: the window takes the rectangle Windows suggests.
inline void MoveToSuggested(HWND window, LPARAM lParam) {
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(window, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
