#pragma once
// Which of Qt's platforms the program asks for, where Qt's own choice serves the user badly.
#include <string>

// The platforms Qt is to try where its own choice serves the user badly, in QT_QPA_PLATFORM's
// form: on GNOME's Wayland session X11 first (its Xwayland), because there Qt cannot place
// windows, keep dialogs attached or get the compositor's title bars, Wayland only if X fails.
// Empty where Qt's own choice stands: the user has set QT_QPA_PLATFORM, the session is not
// GNOME's on Wayland, or it offers no X display. Read from the environment; sets nothing.
std::string PreferredPlatforms();
// Hands that choice to Qt; before the application object is built and before DisplayProblem.
void ChoosePlatform();
