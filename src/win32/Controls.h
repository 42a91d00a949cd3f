#pragma once
// The few controls the common controls lack: an image that shows its retained picture, one
// bitmap pixel per device pixel, and a panel with a bevel; and the makers of the standard ones.
#include "Bitmap.h"
#include "Layout.h"

#include <windows.h>

#include <functional>
#include <string_view>

void RegisterControlClasses(HINSTANCE instance);

// Makes a child control of a standard class, hidden until its window shows.
HWND MakeControl(HWND parent, const wchar_t* className, std::wstring_view text, DWORD style, int id,
                 DWORD exStyle = 0);

// An image control ("TImage"): repaints from its picture and never draws otherwise. What lies
// beyond the picture shows the white of the window behind.
class TImage {
public:
    HWND Create(HWND parent);
    HWND Handle = nullptr;
    TPicture Picture;
    int Width() const;
    int Height() const;
    // The picture has changed: show it at the next painting.
    void Changed() const;

    std::function<void(int x, int y)> OnMouseMove;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Paint();
};

// A panel ("TPanel") in the dialog face's colour with an outer lowered and an inner raised
// bevel, one pixel each.
HWND MakePanel(HWND parent);
