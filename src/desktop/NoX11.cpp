// Where Qt draws through no X server: no window manager to ask, watch or write hints for.
#include "Focus.h"
#include "FrameExtents.h"
#include "WindowManager.h"

std::optional<QMargins> AskWindowManagerForFrame(const QWindow*) {
    return std::nullopt;
}

void WhenFrameAnnounced(QWindow*, std::function<bool(const QMargins&)>) {}

std::optional<QMargins> CommonFrame() {
    return std::nullopt;
}

bool WindowManagerIsWlroots() {
    return false;
}

void AskForMaximiseWithoutResize(const QWindow*, std::function<void()>) {}

bool HasInputFocus(const QWindow*) {
    return false;
}

WindowFocus FocusOf(const QWindow*) {
    return {};
}

void TakeInputFocus(const QWindow*) {}

void WhenFocusArrives(QWindow*, std::function<void()>) {}
