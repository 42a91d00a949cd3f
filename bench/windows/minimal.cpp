// The floor quib.exe's start-up and memory are measured against: the least a Win32 program does
// to show one window with Quib's menu bar and a Japanese label, built as quib.exe is (mingw-w64,
// static, -municode -mwindows -O2 -s).
#include <windows.h>

namespace {

HFONT LabelFont() {
    // Zeroed so that the fields not set here ask for defaults. The negative height requests 12
    // units of character height rather than of cell height.
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpyW(lf.lfFaceName, L"ＭＳ Ｐゴシック");
    return CreateFontIndirectW(&lf);
}

// Closing the window ends in WM_DESTROY, whose quit message stops the loop in wWinMain. Menu
// commands fall through to the default handling, so choosing an item does nothing.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The popups belong to the bar once appended, and the bar to the window it is given to, so
// destroying the window frees them all.
HMENU MenuBar() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1, L"Exit(&X)\tAlt+F4");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File(&F)");
    HMENU edit = CreatePopupMenu();
    AppendMenuW(edit, MF_STRING, 2, L"誕生日の変更");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"日付変更(&E)");
    AppendMenuW(bar, MF_STRING, 3, L"About(&A)");
    return bar;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"QuibFloor";
    RegisterClassW(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    HMENU menu = MenuBar();
    // The client area wanted is 392 by 275. AdjustWindowRect grows it by the borders, caption and
    // menu row, moving left and top below zero, hence the differences taken for the window size.
    RECT frame{0, 0, 392, 275};
    AdjustWindowRect(&frame, style, TRUE);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"Quib floor - 誕生日1945年8月15日", style,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, menu, instance, nullptr);
    HWND label =
        CreateWindowExW(0, L"STATIC", L"2000/05/15 好調 不調 要注意", WS_CHILD | WS_VISIBLE, 120,
                        144, 200, 14, window, nullptr, instance, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(LabelFont()), TRUE);
    ShowWindow(window, show);
    // Sends the pending paint straight to WindowProc instead of leaving it for the message loop.
    UpdateWindow(window);

    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 on an error, so the comparison ends the loop for
    // both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
