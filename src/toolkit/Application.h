#pragma once
// The application object: title, window creation, message loop, the error display,
// the plain message box, the beep, and the guard every event handler runs through.
#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <utility>

class QWidget;

// What a box would have shown; tests capture these instead of blocking.
struct ShownBox {
    enum class Kind { Plain, Error, Beep };
    Kind kind;
    QString caption; // empty for a beep
    QString text;    // empty for a beep
};
using BoxInterceptor = std::function<void(const ShownBox&)>;

// While the application object is being built, a fatal message from Qt (none of its platform
// plugins could start) ends the process with the no-display line and its exit status instead of
// an abort.
class StartupWatch {
public:
    StartupWatch();
    ~StartupWatch();
    StartupWatch(const StartupWatch&) = delete;
    StartupWatch& operator=(const StartupWatch&) = delete;
    void End();

private:
    bool Watching = true;
};

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Set once before any window; the caption of both message boxes.
    void SetTitle(const QString& title);
    const QString& Title() const { return AppTitle; }

    // Creates a window; the first one created becomes the main window, whose closing
    // ends the message loop even while other windows are still shown.
    template <class TForm> void CreateForm(TForm*& ref) {
        ref = new TForm();
        Register(ref);
    }
    QWidget* MainForm() const { return Main; }

    // Shows the main window and dispatches messages until it has closed.
    int Run();
    // Work that can wait until the main window has been drawn for the first time (or a second
    // after the message loop starts, should it never be). Set before Run.
    void AfterFirstPaint(std::function<void()> work) { FirstPaintWork = std::move(work); }

    // The error display: message (with the "." rule), caption = title, stop icon, OK.
    void ShowException(const std::exception& error);
    // The plain message box: caption = title, text, no icon, one "OK" (default and cancel).
    void ShowMessage(const QString& text);
    // The system's default beep.
    void Beep();

    // While set, boxes and beeps are handed to the interceptor instead of being shown.
    static void SetBoxInterceptor(BoxInterceptor interceptor);

private:
    void Register(QWidget* form);

    StartupWatch Watch; // before Qt: it watches Qt's construction
    QApplication Qt;
    std::thread BusConnector; // after Qt: joined before Qt ends
    QString AppTitle;
    QWidget* Main = nullptr;
    std::function<void()> FirstPaintWork;
};

// Whether the window system may leave a request to activate a window unanswered (a Wayland
// compositor; the window manager wlroots compositors run for Xwayland), so that a modal window
// brought back in front of the main window is shown anew if the user is still on the main window
// a moment later. Tests stand in for the platform's answer; an empty function restores it.
void SetActivationMayGoUnanswered(std::function<bool()> answer);

// The one application object of the process; null before it is constructed.
extern TApplication* Application;

// The text the error display shows: "." is appended unless the message is empty or its last
// character is an ASCII character up to "." itself.
QString ErrorDisplayText(const QString& message);

// Shorthands for the program's own messages.
void ShowMessage(const QString& text);
void ShowMessage(const std::string& utf8);
void MessageBeep();

// Runs an event handler; an error leaving it goes to the error display and the program carries
// on. No exception ever reaches Qt's event loop.
void HandleEventError(const std::exception_ptr& error) noexcept;
template <class F> void Guard(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        HandleEventError(std::current_exception());
    }
}
// Wraps a handler for connection to a Qt signal; signal arguments are ignored.
template <class F> auto Guarded(F handler) {
    return [handler = std::move(handler)](auto&&...) noexcept { Guard(handler); };
}
