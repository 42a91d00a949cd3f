#include "Placement.h"

#include "WindowFrame.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QMargins>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

QRect ScreenRect() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return {0, 0, 640, 480};
}

namespace {
// The frame the window will have: as the window manager announces it, as the platform knows it
// from an earlier showing, or else the main window's frame as the best guess, its bottom edge as
// thin as its sides for a window that cannot be resized.
QMargins FrameOf(QWidget* window, const QWidget* main) {
    window->winId();
    const QWindow* handle = window->windowHandle();
    if (const std::optional<QMargins> announced = AskWindowManagerForFrame(handle))
        return *announced;
    if (handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    if (!main || main == window || !main->isVisible() || !main->windowHandle())
        return {};
    QMargins frame = main->windowHandle()->frameMargins();
    if (window->minimumSize() == window->maximumSize())
        frame.setBottom(frame.right());
    return frame;
}
} // namespace

void MoveCentred(QWidget* window, const QRect& over, const QWidget* mainWindow) {
    const QMargins frame = FrameOf(window, mainWindow);
    const QPoint corner = CentredPosition(window->size().grownBy(frame), over);
    // The client area's place, which X11 keeps when the window manager frames the window; a
    // frame position would be taken as the client's by a platform that does not know the frame
    // yet.
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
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

void SetDialogFrame(QWidget* window) {
    window->setWindowFlags(Qt::Dialog | kCloseBoxOnly);
}

void SetModelessDialogFrame(QWidget* window) {
    // A dialog-typed window is kept above the windows it belongs to (on X11 the whole program,
    // when it belongs to no window in particular); this one must let the main window come in
    // front of it.
    window->setWindowFlags(Qt::Window | kCloseBoxOnly);
}
