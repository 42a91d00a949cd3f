#include "Placement.h"

#include "WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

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
// The frame the window manager has put on the program's windows so far, by kind of window (its
// type and whether it can be resized): one window manager frames windows of a kind alike.
using FrameKind = std::pair<int, bool>;
std::map<FrameKind, QMargins>& LearnedFrames() {
    static std::map<FrameKind, QMargins> learned;
    return learned;
}
FrameKind KindOf(const QWidget* window) {
    return {static_cast<int>(window->windowType()), window->minimumSize() == window->maximumSize()};
}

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

// The client area's place, which X11 keeps when the window manager frames the window; a frame
// position would be taken as the client's by a platform that does not know the frame yet.
QPoint ClientPlace(const QWidget* window, const QRect& over, const QMargins& frame) {
    return CentredPosition(window->size().grownBy(frame), over) + QPoint(frame.left(), frame.top());
}

// How the program last centred a window: over what, on which frame, and where that put the
// client area. Every watch that centres the window again goes through it, so that none of them
// puts the window back where another has just taken it away from.
class Centring : public QObject {
public:
    static Centring& Of(QWidget* window) {
        // Found by its name: without a meta-object of its own, any child would pass for it.
        auto* kept = window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
        return kept ? *static_cast<Centring*>(kept) : *new Centring(window);
    }

    void Centre(const QRect& over, const QMargins& frame) {
        Over = over;
        Frame = frame;
        Window->setGeometry(QRect(ClientPlace(Window, over, frame), Window->size()));
        At = Window->geometry().topLeft();
    }
    // Where the window was last centred, on the frame the window manager has now told, or else
    // on the last one.
    void CentreAgain(std::optional<QMargins> frame = std::nullopt) {
        if (!Frame)
            return;
        frame = frame.value_or(*Frame);
        if (*frame != *Frame || Window->geometry().topLeft() != ClientPlace(Window, Over, *frame))
            Centre(Over, *frame);
    }
    // Once hidden, where the window comes next is decided afresh.
    void Forget() { Frame.reset(); }
    bool Centred() const { return Frame.has_value(); }
    // Elsewhere than the program put it: moved by the user, or, for a moment after the window
    // manager has put its frame round it, seen by Qt inside that frame rather than on the screen.
    bool Elsewhere() const { return Window->geometry().topLeft() != At; }

private:
    static constexpr const char* kName = "quib-centring";

    explicit Centring(QWidget* window) : QObject(window), Window(window) {
        setObjectName(kName);
        window->winId();
        QObject::connect(window->windowHandle(), &QWindow::visibleChanged, this,
                         [this](bool shown) {
                             if (!shown)
                                 Forget();
                         });
    }

    QWidget* Window;
    QRect Over;
    std::optional<QMargins> Frame;
    QPoint At;
};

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
    const int left = over.left() + (over.width() - outer.width()) / 2;
    const int top = over.top() + (over.height() - outer.height()) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

void CloseOnAltF4(QWidget* window) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

namespace {
// Without CustomizeWindowHint, X11 window managers add minimise and maximise boxes.
constexpr Qt::WindowFlags kCloseBoxOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                          Qt::MSWindowsFixedSizeDialogHint;
} // namespace

namespace {
constexpr Qt::WindowFlags kMaximiseBox = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// A window manager may tell the new size before the new state or after it, so a size is judged
// once both have had time to arrive.
constexpr int kSettleMs = 150;

// Undoes every change of a window's size but maximising, going full screen and restoring.
class SizeKeeper : public QObject {
public:
    explicit SizeKeeper(QWidget* window) : QObject(window), Window(window) {
        Settle.setSingleShot(true);
        Settle.setInterval(kSettleMs);
        QObject::connect(&Settle, &QTimer::timeout, this, [this] { Keep(); });
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != Window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // After Qt has written its own hints, before the window is mapped.
            Window->winId();
            AskForMaximiseWithoutResize(Window->windowHandle(), [this] { RecentreOnNextFrame(); });
            break;
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (Window->isVisible())
                Settle.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The frame the window manager draws once resizing is allowed can differ from the first
    // (openbox adds a grip at the bottom), and may be told after the window has shown. This watch
    // takes over the centring on each frame told from the first placement's: for the frame the
    // window manager drew before it read the new hints and for the one after, while the user has
    // neither moved the window nor changed its state.
    void RecentreOnNextFrame() {
        const QPointer<QWidget> widget(Window);
        struct Watch {
            std::optional<QMargins> Last; // the same frame may be told more than once
            int Left = 2;
        };
        auto watch = std::make_shared<Watch>();
        WhenFrameAnnounced(Window->windowHandle(), [widget, watch](const QMargins& told) {
            if (!widget || widget->windowState() != Qt::WindowNoState)
                return false;
            Centring& centring = Centring::Of(widget);
            // Nothing is done while the window is elsewhere, but the watch goes on for the
            // frames still to come.
            if (!centring.Centred() || centring.Elsewhere() || watch->Last == told)
                return true;
            watch->Last = told;
            LearnedFrames()[KindOf(widget)] = told;
            centring.CentreAgain(told);
            return --watch->Left > 0;
        });
    }

    void Keep() {
        constexpr Qt::WindowStates kOwnSize =
            Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
        if (Window->isVisible() && !(Window->windowState() & kOwnSize) &&
            Window->size() != Window->minimumSize())
            Window->resize(Window->minimumSize());
    }

    QWidget* Window;
    QTimer Settle;
};
} // namespace

void SetMainWindowFrame(QWidget* window) {
    window->setWindowFlags(Qt::Window | kMaximiseBox);
    new SizeKeeper(window);
}

void SetDialogFrame(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | kCloseBoxOnly);
}

void SetModelessDialogFrame(QWidget* window) {
    // A dialog-typed window is kept above the windows it belongs to (on X11 the whole program,
    // when it belongs to no window in particular); this one must let the main window come in
    // front of it.
    window->setWindowFlags(Qt::Window | kCloseBoxOnly);
}
