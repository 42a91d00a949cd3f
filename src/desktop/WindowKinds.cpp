#include "WindowKinds.h"

#include "Centring.h"
#include "FrameExtents.h"
#include "WindowManager.h"

#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>

void CloseOnAltF4(QWidget* window) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}

namespace {
// Without CustomizeWindowHint, X11 window managers add minimise and maximise boxes.
constexpr Qt::WindowFlags kCloseBoxOnly = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                          Qt::MSWindowsFixedSizeDialogHint;
constexpr Qt::WindowFlags kMaximiseBox = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

// A window manager may tell the new size before the new state or after it, so a size is judged
// once both have had time to arrive.
constexpr int kSettleMs = 150;
// A window manager that refuses the designed size this often in a row keeps the size it gives.
constexpr int kMaxPutBacks = 3;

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
        if (!Window->isVisible() || (Window->windowState() & kOwnSize) ||
            Window->size() == Window->minimumSize()) {
            PutBacks = 0;
            return;
        }
        if (PutBacks >= kMaxPutBacks)
            return;
        ++PutBacks;
        Window->resize(Window->minimumSize());
    }

    QWidget* Window;
    // Put-backs since the window last had its designed size or a state of its own.
    int PutBacks = 0;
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
