#pragma once
// The main window while a modal window of the program is up in front of it: a close request is
// refused, and activating the main window brings the modal window back in front (on Wayland,
// where a compositor may not follow a request to activate it, by showing it anew, and only while
// the user is still on the main window); once the modal window has gone, the main window takes
// the keyboard back.
#include <functional>

class QWidget;

void KeepModalWindowsInFront(QWidget* mainWindow);

// Whether the window system may leave a request to activate a window unanswered (a Wayland
// compositor; the window manager wlroots compositors run for Xwayland), so that a modal window
// brought back in front of the main window is shown anew if the user is still on the main window
// a moment later. Tests stand in for the platform's answer; an empty function restores it.
void SetActivationMayGoUnanswered(std::function<bool()> answer);
