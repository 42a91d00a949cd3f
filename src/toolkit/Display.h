#pragma once
// Whether a window can be shown at all. Qt aborts the process when none of its platform plugins
// finds a display, which looks like a crash; the program asks first and ends plainly instead.
#include <string>

// What stands in the way of showing a window, for instance "DISPLAY is not set; WAYLAND_DISPLAY
// is not set" or "DISPLAY \":5\" does not answer"; empty when a display that Qt will try answers,
// or when Qt is told to use a platform that needs no display server (QT_QPA_PLATFORM=offscreen).
// Must run before the application object is built.
std::string DisplayProblem();

// The platforms Qt is to try where its own choice serves the user badly, in QT_QPA_PLATFORM's
// form: on GNOME's Wayland session X11 first (its Xwayland), because there Qt cannot place
// windows, keep dialogs attached or get the compositor's title bars, Wayland only if X fails.
// Empty where Qt's own choice stands: the user has set QT_QPA_PLATFORM, the session is not
// GNOME's on Wayland, or it offers no X display. Read from the environment; sets nothing.
std::string PreferredPlatforms();
// Hands that choice to Qt; before the application object is built and before DisplayProblem.
void ChoosePlatform();

// The one line, in Japanese and English, that says the program needs a graphical display.
std::string NoDisplayLine(const std::string& problem);
// Writes that line to standard error.
void ReportNoDisplay(const std::string& problem);

// The exit status of a run that could not show any window.
constexpr int kNoDisplayExitStatus = 1;
