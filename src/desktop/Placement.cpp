#include "Placement.h"

#include "Centring.h"
#include "FrameExtents.h"
#include "Layout.h"
#include "WindowManager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <optional>

QRect FrameRect(const QWidget* window) {
    // The widget's own copy of its frame is brought up to date only when the window moves or is
    // resized; a window framed where it was put keeps the copy made before the frame was drawn.
    if (const QWindow* handle = window->windowHandle())
        return handle->frameGeometry();
    return window->frameGeometry();
}

QRect ScreenRect(const QWidget* mainWindow) {
    // Where the main window straddles two monitors, the user is taken to be on the one that
    // holds most of it, as near as its centre tells.
    if (mainWindow && mainWindow->isVisible() && !mainWindow->isMinimized())
        if (const QScreen* screen = QGuiApplication::screenAt(FrameRect(mainWindow).center()))
            return screen->geometry();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return {0, 0, 640, 480};
}

namespace {
struct Frame {
    QMargins Margins;
    bool Known = false; // else a guess, to be checked when the window manager announces it
};

// A frame learnt on a window of another kind, made to fit this one: the title bar and the side
// borders are the same, but a window that cannot be resized has its bottom edge as thin as its
// sides (no grip).
QMargins FrameFor(const QWidget* window, QMargins frame) {
    if (window->minimumSize() == window->maximumSize())
        frame.setBottom(frame.right());
    return frame;
}

// The frame the window will have: as the window manager announces it before the window is shown,
// as the platform knows it from an earlier showing; else a guess, so that the window's first
// showing is where it stays: the frame of an earlier window of the same kind, or the main
// window's, or the frame of any earlier window, or the one most desktops draw.
Frame FrameOf(QWidget* window, const QWidget* main) {
    window->winId();
    const QWindow* handle = window->windowHandle();
    if (const std::optional<QMargins> announced = AskWindowManagerForFrame(handle)) {
        LearnedFrames()[KindOf(window)] = *announced;
        return {*announced, true};
    }
    if (handle && !handle->frameMargins().isNull())
        return {handle->frameMargins(), true};
    if (const auto learned = LearnedFrames().find(KindOf(window)); learned != LearnedFrames().end())
        return {learned->second, false};
    if (main && main != window && main->isVisible() && main->windowHandle())
        return {FrameFor(window, main->windowHandle()->frameMargins()), false};
    if (!LearnedFrames().empty())
        return {FrameFor(window, LearnedFrames().begin()->second), false};
    return {CommonFrame().value_or(QMargins()), false};
}

// A window manager that is still framing the window when the program moves it can leave it a
// pixel or so off the place asked for (openbox does on a loaded machine). When the window is
// first shown, it is put where the frame it was last told centres it.
class PlaceOnFirstExpose : public QObject {
public:
    explicit PlaceOnFirstExpose(QWidget* window) : QObject(window->windowHandle()), Widget(window) {
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        if (Widget)
            Centring::Of(Widget).CentreAgain();
        deleteLater();
        watched->removeEventFilter(this);
        return false;
    }

private:
    QPointer<QWidget> Widget;
};
} // namespace

void MoveCentred(QWidget* window, const QRect& over, const QWidget* mainWindow) {
    const Frame frame = FrameOf(window, mainWindow);
    Centring& centring = Centring::Of(window);
    centring.Centre(over, frame.Margins);
    if (frame.Known)
        return;
    // Shown on the guess; when the window manager tells the frame (an answer that came late,
    // then the frame it draws as it shows the window), the window moves to where that frame
    // centres it. Once the window manager has shown it, or it has been hidden, it is the user's.
    const QPointer<QWidget> widget(window);
    const FrameKind kind = KindOf(window);
    QWindow* handle = window->windowHandle();
    const QPointer<Centring> watched(&centring);
    new PlaceOnFirstExpose(window);
    WhenFrameAnnounced(handle, [widget, watched, kind](const QMargins& told) {
        LearnedFrames()[kind] = told;
        if (!widget || !watched || !watched->Centred())
            return false;
        watched->CentreAgain(told);
        return !widget->windowHandle()->isExposed();
    });
}

void OwnByMainWindow(QWidget* window, const QWidget* mainWindow) {
    window->winId();
    const bool owned =
        mainWindow && mainWindow != window && mainWindow->isVisible() && mainWindow->windowHandle();
    window->windowHandle()->setTransientParent(owned ? mainWindow->windowHandle() : nullptr);
}

QPoint CentredPosition(const QSize& outer, const QRect& over) {
    // Kept out from under the panels of the monitor that holds the rectangle's centre.
    const QScreen* screen = QGuiApplication::screenAt(over.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 0, 0);
    const TPoint origin = CentredOrigin(outer.width(), outer.height(),
                                        {over.x(), over.y(), over.width(), over.height()},
                                        {area.x(), area.y(), area.width(), area.height()});
    return {origin.X, origin.Y};
}

bool CentreFirstTime(QWidget* window, const QRect& over, const QWidget* mainWindow) {
    static constexpr const char* kPlaced = "quibPlaced";
    if (window->property(kPlaced).toBool())
        return false;
    window->setProperty(kPlaced, true);
    MoveCentred(window, over, mainWindow);
    return true;
}
