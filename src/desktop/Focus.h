#pragma once
// Where the X server has put the keyboard, whatever the toolkit has made of the window manager's
// focus changes.
#include <functional>

class QWindow;

// Whether the X server has the keyboard focus on the window itself. False on other platforms.
bool HasInputFocus(const QWindow* window);

// Whether the X server has the keyboard focus on the window, and whether the window manager names
// it as the active window (_NET_ACTIVE_WINDOW): asked together, in one round trip. Neither on
// other platforms.
struct WindowFocus {
    bool Keyboard = false;
    bool NamedActive = false;
};
WindowFocus FocusOf(const QWindow* window);
// Gives the window the X server's keyboard focus itself, for a window the window manager already
// names as active, so that it is told of it anew. Nothing on other platforms.
void TakeInputFocus(const QWindow* window);

// Calls `then` from the GUI thread's event loop each time the X server gives the window the
// keyboard focus, for as long as the window lives. Never called on other platforms.
void WhenFocusArrives(QWindow* window, std::function<void()> then);
