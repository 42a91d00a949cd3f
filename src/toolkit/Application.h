#pragma once
// The application object: title, window creation, the message loop, and the boxes it shows.
#include "EventGuard.h"
#include "MessageBoxes.h"
#include "SessionBus.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QWidget;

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
    SessionBusJoin Bus; // after Qt: joined before Qt ends
    QString AppTitle;
    QWidget* Main = nullptr;
    std::function<void()> FirstPaintWork;
};

// The one application object of the process; null before it is constructed.
extern TApplication* Application;
