#pragma once
// The frame a window manager puts around a top-level window: asked for before the window is
// first shown, so that the window can be placed frame included, and the frame it announces once
// it has framed the window, for those that do not answer in advance.
#include <QMargins>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QWindow;

// The frame as margins from the X11 frame extents property's four values, which come in the
// order left, right, top, bottom.
inline QMargins FrameFromExtents(const std::array<std::uint32_t, 4>& extents) {
    return {static_cast<int>(extents[0]), static_cast<int>(extents[2]),
            static_cast<int>(extents[1]), static_cast<int>(extents[3])};
}

// The frame (left, top, right, bottom) that the running window manager will give the window,
// as it answers before the window is mapped. Nothing where no window manager is running, where
// it cannot answer in advance or does not answer within a few tens of milliseconds, and on
// platforms other than X11, where the compositor places windows itself or the toolkit already
// knows the frame. A window manager that once let the question go unanswered is not asked again
// while the program runs, so no later window waits for it.
std::optional<QMargins> AskWindowManagerForFrame(const QWindow* window);

// Hands the frame to `then` each time the window manager announces the window's frame (on X11:
// writes its _NET_FRAME_EXTENTS), from the event loop of the GUI thread, until `then` returns
// false or the window has gone. Each of several watches on one window is told. Never called on
// other platforms.
void WhenFrameAnnounced(QWindow* window, std::function<bool(const QMargins&)> then);
