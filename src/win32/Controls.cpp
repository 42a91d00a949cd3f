/*
 * Registers two window classes and creates child controls, which start visible but with zero size
 * until the caller places them. TImage draws its picture unscaled from the top left corner and
 * hands mouse moves to a callback; the panel is a background with an etched edge.
 * RegisterControlClasses must run before TImage::Create or MakePanel, since creation looks the
 * classes up by name.
 */
#include "Controls.h"

#include "WindowProc.h"

#include "Application.h"

#include <string>

namespace {
constexpr wchar_t kImageClass[] = L"TImage";
constexpr wchar_t kPanelClass[] = L"TPanel";

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        RECT r;
        GetClientRect(window, &r);
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

// The panel class has a background brush, so BeginPaint has the background erased before PanelProc
// draws the edge. The image class has none, as TImage::Paint covers the whole client area.
void RegisterControlClasses(HINSTANCE instance) {
    WNDCLASSEXW image{};
    image.cbSize = sizeof image;
    image.lpfnWndProc = &TImage::Proc;
    image.hInstance = instance;
    image.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    image.lpszClassName = kImageClass;
    RegisterClassExW(&image);

    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panel.lpszClassName = kPanelClass;
    RegisterClassExW(&panel);
}

HWND MakeControl(HWND parent, const wchar_t* className, std::wstring_view text, DWORD style, int id,
                 DWORD exStyle) {
    // A string_view need not end in a null, which CreateWindowExW expects, hence the copy.
    const std::wstring caption(text);
    // For a child window the menu parameter carries the control's id, which comes back in
    // WM_COMMAND.
    return CreateWindowExW(exStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                           0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           Application.Instance, nullptr);
}

HWND TImage::Create(HWND parent) {
    // Passing this as the creation parameter is what lets Proc find the object through ObjectOf.
    Handle = CreateWindowExW(0, kImageClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                             nullptr, Application.Instance, this);
    return Handle;
}

int TImage::Width() const {
    RECT r{};
    GetClientRect(Handle, &r);
    return r.right;
}

int TImage::Height() const {
    RECT r{};
    GetClientRect(Handle, &r);
    return r.bottom;
}

void TImage::Changed() const {
    // No erase is requested, because Paint redraws the whole area and erasing first would flicker.
    InvalidateRect(Handle, nullptr, FALSE);
}

LRESULT CALLBACK TImage::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The image object outlives its window.
    auto* self = ObjectOf<TImage>(window, message, lParam);
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // all of it is painted below
    case WM_PAINT:
        self->Paint();
        return 0;
    case WM_MOUSEMOVE:
        if (self->OnMouseMove) {
            const POINTS at = MAKEPOINTS(lParam);
            Guard([self, at] { self->OnMouseMove(at.x, at.y); });
        }
        return 0;
    default:
        // The wheel and the context menu go on to the window.
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Draws the picture first, then fills what it leaves uncovered with white. With no picture, or one
// of zero width or height, the whole client area turns white.
void TImage::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle, &paint);
    RECT client;
    GetClientRect(Handle, &client);
    if (const TBitmap* bitmap = Picture.Image();
        bitmap && bitmap->Width() > 0 && bitmap->Height() > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = bitmap->Width();
        info.bmiHeader.biHeight = -bitmap->Height(); // top-down, as the bitmap's rows lie
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const auto height = static_cast<UINT>(bitmap->Height());
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(bitmap->Width()), height, 0, 0, 0, height,
                          bitmap->Data(), &info, DIB_RGB_COLORS);
        // Takes the picture out of the clip region so that the fill cannot overwrite it: a 300 by
        // 200 picture in a 400 by 200 client leaves a white strip from x = 300 to 399.
        ExcludeClipRect(dc, 0, 0, bitmap->Width(), bitmap->Height());
    }
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(Handle, &paint);
}

// WS_EX_CONTROLPARENT lets dialog navigation step into the panel's children.
HWND MakePanel(HWND parent) {
    return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                           parent, nullptr, Application.Instance, nullptr);
}
