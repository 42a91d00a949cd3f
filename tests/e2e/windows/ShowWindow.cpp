// Maximises or restores quib.exe's main window from outside, as its maximise box and the system
// menu do: under wine the window manager offers no maximise box to a window whose border cannot
// be dragged. Usage: show-window.exe maximise|restore
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    const HWND main = FindWindowW(L"TForm1", nullptr);
    if (!main)
        return 1;
    const int command = std::wcscmp(argv[1], L"maximise") == 0 ? SW_MAXIMIZE : SW_RESTORE;
    return ShowWindowAsync(main, command) ? 0 : 1;
}
