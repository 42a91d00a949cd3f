#include "Centring.h"

#include "Placement.h"

#include <QWidget>
#include <QWindow>

namespace {
constexpr const char* kName = "quib-centring";

// The client area's place, which X11 keeps when the window manager frames the window; a frame
// position would be taken as the client's by a platform that does not know the frame yet.
QPoint ClientPlace(const QWidget* window, const QRect& over, const QMargins& frame) {
    return CentredPosition(window->size().grownBy(frame), over) + QPoint(frame.left(), frame.top());
}
} // namespace

std::map<FrameKind, QMargins>& LearnedFrames() {
    static std::map<FrameKind, QMargins> learned;
    return learned;
}

FrameKind KindOf(const QWidget* window) {
    return {static_cast<int>(window->windowType()), window->minimumSize() == window->maximumSize()};
}

Centring& Centring::Of(QWidget* window) {
    // Found by its name: without a meta-object of its own, any child would pass for it.
    auto* kept = window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
    return kept ? *static_cast<Centring*>(kept) : *new Centring(window);
}

Centring::Centring(QWidget* window) : QObject(window), Window(window) {
    setObjectName(kName);
    window->winId();
    QObject::connect(window->windowHandle(), &QWindow::visibleChanged, this, [this](bool shown) {
        if (!shown)
            Forget();
    });
}

void Centring::Centre(const QRect& over, const QMargins& frame) {
    Over = over;
    Frame = frame;
    Window->setGeometry(QRect(ClientPlace(Window, over, frame), Window->size()));
    At = Window->geometry().topLeft();
}

void Centring::CentreAgain(std::optional<QMargins> frame) {
    if (!Frame)
        return;
    frame = frame.value_or(*Frame);
    if (*frame != *Frame || Window->geometry().topLeft() != ClientPlace(Window, Over, *frame))
        Centre(Over, *frame);
}

bool Centring::Elsewhere() const {
    return Window->geometry().topLeft() != At;
}
