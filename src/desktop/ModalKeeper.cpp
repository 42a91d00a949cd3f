#include "ModalKeeper.h"

#include "Focus.h"
#include "WindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// How long a compositor has to follow a request to activate a window before it is taken not to:
// well under the time a user takes to go on to another program.
constexpr int kActivationAnswerMs = 50;
constexpr qint64 kShowAnewIntervalMs = 1000;

// The modal window in front of the program, if any besides the main window.
QWidget* ModalOver(const QWidget* mainWindow) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != mainWindow ? modal : nullptr;
}

// How many times the main window has lost the focus. A modal window planned to be shown anew
// before the latest of these is not: the user has moved on since.
unsigned MainWindowFocusLosses = 0;

// Whether the window system has given the main window the focus, as far as the program knows at
// this moment. On X11 Qt does not make a blocked window active, it asks for the modal window to
// be activated instead: the server is asked.
bool HasTheFocus(const QWidget* mainWindow) {
    if (HasInputFocus(mainWindow->windowHandle()))
        return true;
    return QGuiApplication::applicationState() == Qt::ApplicationActive &&
           QGuiApplication::focusWindow() == mainWindow->windowHandle() &&
           mainWindow->isActiveWindow();
}

std::function<bool()>& ActivationMayGoUnanswered() {
    static std::function<bool()> answer;
    return answer;
}

bool ActivationMayGoUnansweredHere() {
    if (const auto& answer = ActivationMayGoUnanswered())
        return answer();
    return QGuiApplication::platformName() == QLatin1String("wayland") || WindowManagerIsWlroots();
}

// A Wayland client can neither raise a window nor restore a minimised one, and a compositor
// may answer the request to activate it by only marking it urgent (sway's default, for its
// Xwayland windows too). What every compositor does bring to the front and focus is a window
// newly shown, so if the main window still has the focus once the request has been answered, the
// modal window is shown anew; it keeps its widgets, their contents, its modality and its size, and
// its place where the desktop lets a window choose it. Not more than once a second: the focus
// may reach the window shown anew later than the compositor gives it. Since a window newly
// shown takes the focus from whatever has it, nothing is shown once the main window has lost
// the focus after the plan was made, even if it has it again.
void ShowAnewIfStillBehind(QWidget* modal, const QWidget* mainWindow, unsigned lossesThen) {
    static QElapsedTimer lastShown;
    static bool deciding = false;
    const QPointer<QWidget> alive(modal);
    const auto stillWanted = [&] {
        return alive && QApplication::activeModalWidget() == modal &&
               MainWindowFocusLosses == lossesThen && HasTheFocus(mainWindow);
    };
    if (deciding || !stillWanted())
        return;
    if (lastShown.isValid() && lastShown.elapsed() < kShowAnewIntervalMs) {
        const auto wait = static_cast<int>(kShowAnewIntervalMs - lastShown.elapsed());
        QTimer::singleShot(wait, modal, [modal, mainWindow, lossesThen] {
            ShowAnewIfStillBehind(modal, mainWindow, lossesThen);
        });
        return;
    }
    // The compositor may have moved the focus since the program last read its events: they are
    // read up to now before deciding.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        deciding = true;
        QGuiApplication::sync();
        deciding = false;
        if (!stillWanted())
            return;
    }
    if (QWindow* window = modal->windowHandle()) {
        lastShown.start();
        const QRect kept = window->geometry();
        window->setVisible(false);
        window->setGeometry(kept);
        window->setVisible(true);
    }
}

// Brings a modal window back in front of the main window it blocks: restored if minimised,
// raised and activated. Where the main window can come forward (a window manager that lets the
// user focus it, a compositor that raises what it focuses), the user would otherwise be left in
// front of a window that takes no input, its dialog hidden.
void BringBack(QWidget* modal, const QWidget* mainWindow) {
    if (modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    modal->raise();
    modal->activateWindow();
    // Decided once the compositor has had a moment to answer (its answer is read first, on
    // Wayland), and no later: a longer wait would leave the user time to go on to another
    // program before the modal window is shown anew, and a window newly shown takes the focus.
    if (ActivationMayGoUnansweredHere())
        QTimer::singleShot(kActivationAnswerMs, modal,
                           [modal, mainWindow, losses = MainWindowFocusLosses] {
                               ShowAnewIfStillBehind(modal, mainWindow, losses);
                           });
}

// Watches the main window: while a modal window is up, refuses a close request (as where the
// main window is disabled then) and answers its activation by bringing the modal window back;
// when the modal window has gone, gives the main window the keyboard again.
class ModalKeeper : public QObject {
public:
    explicit ModalKeeper(QWidget* form) : QObject(form), Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Form)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (QWidget* modal = ModalOver(Form)) {
                event->ignore();
                BringBack(modal, Form);
                return true;
            }
            break;
        case QEvent::WindowActivate:
            // Only if the program still has the focus when this is handled: the user may have
            // gone on to another program meanwhile.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QWidget* modal = ModalOver(Form);
                    if (modal && (QGuiApplication::applicationState() == Qt::ApplicationActive ||
                                  HasTheFocus(Form)))
                        BringBack(modal, Form);
                },
                Qt::QueuedConnection);
            break;
        case QEvent::WindowDeactivate:
            ++MainWindowFocusLosses;
            break;
        case QEvent::WindowUnblocked:
            QMetaObject::invokeMethod(
                this, [this] { TakeKeyboard(Form); }, Qt::QueuedConnection);
            break;
        case QEvent::Show:
            // On X11 Qt answers the focus given to a blocked window by asking for the modal
            // window's activation alone, which the window manager that wlroots compositors run
            // for Xwayland leaves to a compositor that may ignore it.
            if (!WatchingFocus) {
                WatchingFocus = true;
                WhenFocusArrives(Form->windowHandle(), [this] {
                    if (QWidget* modal = ModalOver(Form);
                        modal && WindowManagerIsWlroots() && HasTheFocus(Form))
                        BringBack(modal, Form);
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // After a modal window, unless another window of the program has the keyboard. A window
    // manager that focused the main window while the modal window was up (KWin, on a click on the
    // blocked main window) thinks it still has the keyboard: it sends nothing when the modal window
    // goes and answers no request to activate it again, while Qt made nothing of the focus the
    // blocked window was given. The main window then takes the focus itself, and is told of it.
    static void TakeKeyboard(QWidget* form) {
        const QWidget* active = QApplication::activeWindow();
        if (!form->isVisible() || form->isMinimized() || (active && active->isVisible()) ||
            ModalOver(form))
            return;
        const WindowFocus focus = FocusOf(form->windowHandle());
        if (focus.Keyboard || focus.NamedActive) {
            TakeInputFocus(form->windowHandle());
            QApplication::setActiveWindow(form);
        } else {
            form->activateWindow();
        }
    }

    QWidget* Form;
    bool WatchingFocus = false;
};

} // namespace

void KeepModalWindowsInFront(QWidget* mainWindow) {
    mainWindow->installEventFilter(new ModalKeeper(mainWindow));
}

void SetActivationMayGoUnanswered(std::function<bool()> answer) {
    ActivationMayGoUnanswered() = std::move(answer);
}
