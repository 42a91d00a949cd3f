#pragma once
// What the desktop puts around a top-level window: the frame a window manager will draw, asked
// for before the window is first shown, so that the window can be placed frame included, and
// the frame it announces once it has framed the window, for those that do not answer in advance;
// and where it has put the keyboard.
#include <QMargins>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QWindow;

// The frame as margins from the X11 frame extents property's four values, which come in the
// order left, right, top, bottom.
QMargins FrameFromExtents(const std::array<std::uint32_t, 4>& extents);

// The frame (left, top, right, bottom) that the running window manager will give the window,
// as it answers before the window is mapped. Nothing where no window manager is running, where
// it cannot answer in advance or does not answer within a few tens of milliseconds, and on
// platforms other than X11, where the compositor places windows itself or the toolkit already
// knows the frame. A window manager that once let the question go unanswered is not asked again
// while the program runs, so no later window waits for it.
std::optional<QMargins> AskWindowManagerForFrame(const QWindow* window);

// The frame to expect from the running X11 window manager before it has told any: the frame the
// common desktops that tell it only once a window is shown (KWin, GNOME) draw at their stock
// settings. Nothing where no window manager runs (no frame will come) and on platforms other
// than X11.
std::optional<QMargins> CommonFrame();

// Hands the frame to `then` each time the window manager announces the window's frame (on X11:
// writes its _NET_FRAME_EXTENTS), from the event loop of the GUI thread, until `then` returns
// false or the window has gone. Each of several watches on one window is told. Never called on
// other platforms.
void WhenFrameAnnounced(QWindow* window, std::function<bool(const QMargins&)> then);

// Whether the X server has the keyboard focus on the window itself, whatever the toolkit has
// made of the window manager's focus changes. False on other platforms.
bool HasInputFocus(const QWindow* window);

// Calls `then` from the GUI thread's event loop each time the X server gives the window the
// keyboard focus, for as long as the window lives. Never called on other platforms.
void WhenFocusArrives(QWindow* window, std::function<void()> then);

// Asks the X11 window manager for a frame with a title, a system menu, minimise, maximise and
// close boxes, and a border that cannot be dragged: the window may be moved, minimised,
// maximised and closed, not resized. A window manager that then does not offer to maximise it
// (many offer that only with resizing) is asked again with resizing allowed, for good: whoever
// shows the window undoes resizes that are not a maximise. Call it after the toolkit has made
// the native window and before it is mapped; nothing on other platforms, where the window's size
// limits alone tell the compositor what to offer. `askedAgain` is called when the second request
// goes out: the frame may change with it (openbox adds a grip at the bottom).
void AskForMaximiseWithoutResize(const QWindow* window, std::function<void()> askedAgain = {});

// Whether the X11 window manager is the one wlroots compositors (sway among them) run for their
// Xwayland windows, which hands a request to activate a window to the compositor: sway only
// marks the window urgent. False on other platforms.
bool WindowManagerIsWlroots();
