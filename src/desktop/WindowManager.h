#pragma once
// What the program knows of the desktop's window manager and asks of it for the main window.
#include <QMargins>

#include <functional>
#include <optional>

class QWindow;

// The frame to expect from the running X11 window manager before it has told any: the frame the
// common desktops that tell it only once a window is shown (KWin, GNOME) draw at their stock
// settings. Nothing where no window manager runs (no frame will come) and on platforms other
// than X11.
std::optional<QMargins> CommonFrame();

// Whether the X11 window manager is the one wlroots compositors (sway among them) run for their
// Xwayland windows, which hands a request to activate a window to the compositor: sway only
// marks the window urgent. False on other platforms.
bool WindowManagerIsWlroots();

// Asks the X11 window manager for a frame with a title, a system menu, minimise, maximise and
// close boxes, and a border that cannot be dragged: the window may be moved, minimised,
// maximised and closed, not resized. A window manager that then does not offer to maximise it
// (many offer that only with resizing) is asked again with resizing allowed, for good: whoever
// shows the window undoes resizes that are not a maximise. Call it after the toolkit has made
// the native window and before it is mapped; nothing on other platforms, where the window's size
// limits alone tell the compositor what to offer. `askedAgain` is called when the second request
// goes out: the frame may change with it (openbox adds a grip at the bottom).
void AskForMaximiseWithoutResize(const QWindow* window, std::function<void()> askedAgain = {});
