#pragma once
// Where the X server has put the keyboard, whatever the toolkit has made of the window manager's
// focus changes.
#include <functional>

class QWindow;

// Whether the X server has the keyboard focus on the window itself. False on other platforms.
bool HasInputFocus(const QWindow* window);

// Calls `then` from the GUI thread's event loop each time the X server gives the window the
// keyboard focus, for as long as the window lives. Never called on other platforms.
void WhenFocusArrives(QWindow* window, std::function<void()> then);
