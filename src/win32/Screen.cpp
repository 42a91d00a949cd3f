/*
 * Turns Win32 geometry into the layout code's TRect and back, and answers for DPI and monitors.
 * The two per-DPI calls are looked up in user32.dll once and kept in function statics; where one
 * is absent or fails, the older system-wide call answers instead.
 */
#include "Screen.h"

namespace {
// Looked up at run time, so that the program also starts on Windows before 10.
template <class Function> Function User32(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}
} // namespace

UINT WindowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi)
            return dpi;
    }
    const HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96u;
}

SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, UINT dpi) {
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
    // The rectangle grows outwards from the origin, so left and top can turn negative: borders of
    // 8 round a width of 392 give -8 to 400, that is 408. One menu row is allowed for, even if the
    // bar wraps.
    RECT r{0, 0, clientWidth, clientHeight};
    if (!adjustForDpi || !adjustForDpi(&r, style, menu, exStyle, dpi))
        AdjustWindowRectEx(&r, style, menu, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

TRect ToTRect(const RECT& r) {
    // A RECT holds edges, a TRect sizes: 100 to 492 becomes Left 100, Width 392.
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

TMonitorRects MonitorOf(HWND window) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is filled in first.
    info.cbSize = sizeof info;
    const HMONITOR monitor = window ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                    : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoW(monitor, &info)) {
        const TRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return {screen, screen};
    }
    return {ToTRect(info.rcMonitor), ToTRect(info.rcWork)};
}

TRect OuterRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return ToTRect(r);
}

void SetBounds(HWND control, const TRect& bounds) {
    // Keeping the z-order keeps the tab order as well.
    SetWindowPos(control, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveTo(HWND window, TPoint origin) {
    SetWindowPos(window, nullptr, origin.X, origin.Y, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void KeepMoveAndCloseOnly(HWND window) {
    // FALSE gives the window its own copy of the menu, so other windows keep theirs.
    const HMENU system = GetSystemMenu(window, FALSE);
    for (const int item : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
        DeleteMenu(system, static_cast<UINT>(item), MF_BYCOMMAND);
}
