#pragma once
// The shell around the three windows: the application title, the two boxes the program puts in
// front of the user, the guard that turns an error leaving a handler into the error display,
// and the message loop shared by the main loop and the date dialog's modal loop.
#include <windows.h>

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TApplication {
public:
    HINSTANCE Instance = nullptr;
    // The program's windows: the main window, the date dialog, the About box.
    HWND MainForm = nullptr;
    HWND DateDialog = nullptr;
    HWND AboutBox = nullptr;
    HACCEL Accelerators = nullptr;
    // The application title, set before any window is made: the caption of both boxes.
    std::wstring Title;

    // The error display: caption the title, the stop icon, the text with the "." rule.
    void ShowException(std::string_view message);
    // The plain message box: caption the title, one OK button, no icon.
    void ShowMessage(std::string_view text);

    // Keyboard handling shared by every loop: Enter and Escape as each window wants them, the
    // copy shortcut, then dialog navigation. True when the message was handled.
    bool PreTranslate(MSG& msg);
    // Runs the loop until `done` is true or the program quits; false when it quits.
    template <class Done> bool Run(Done&& done);

private:
    // The window a box belongs to: the one the user works in now.
    HWND BoxOwner() const;
};

extern TApplication Application;

// Runs a handler; an error that leaves it goes to the error display. True when none did.
template <class Handler> bool Guard(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& e) {
        Application.ShowException(e.what());
    } catch (...) {
        Application.ShowException("");
    }
    return false;
}

// Disables the program's other visible top-level windows while a modal window or box is up,
// and enables again those it disabled.
class TDisabledWindows {
public:
    explicit TDisabledWindows(HWND keep);
    ~TDisabledWindows();
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;

private:
    std::vector<HWND> Disabled;
};

template <class Done> bool TApplication::Run(Done&& done) {
    MSG msg{};
    while (!done()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // Passed on, so that an outer loop ends too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (got == -1)
            return false;
        if (!PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}
