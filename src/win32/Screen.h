#pragma once
// Screens and window geometry: a window's DPI, outer sizes for a client size at a DPI, the
// monitor a window is on, and conversions to the rules' rectangles.
#include "Layout.h"

#include <windows.h>

// The DPI of the monitor the window is on (the system's on Windows before 10).
UINT WindowDpi(HWND window);
// The outer size of a window of this style whose client area has the given size.
SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, UINT dpi);

struct TMonitorRects {
    TRect Monitor;
    TRect Work;
};
TMonitorRects MonitorOf(HWND window);

TRect ToTRect(const RECT& r);
// The window's outer rectangle on the screen.
TRect OuterRect(HWND window);
void SetBounds(HWND control, const TRect& bounds);
// Moves the window's outer top-left corner there, leaving its size.
void MoveTo(HWND window, TPoint origin);
// A fixed dialog frame: its system menu offers to move and to close only.
void KeepMoveAndCloseOnly(HWND window);
