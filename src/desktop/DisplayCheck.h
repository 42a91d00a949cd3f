#pragma once
// Whether a window can be shown at all. Qt aborts the process when none of its platform plugins
// finds a display, which looks like a crash; the program asks first and ends plainly instead.
#include <string>

// What stands in the way of showing a window, for instance "DISPLAY is not set; WAYLAND_DISPLAY
// is not set" or "DISPLAY \":5\" does not answer"; empty when a display that Qt will try answers,
// or when Qt is told to use a platform that needs no display server (QT_QPA_PLATFORM=offscreen).
// Must run before the application object is built.
std::string DisplayProblem();

// The one line, in Japanese and English, that says the program needs a graphical display.
std::string NoDisplayLine(const std::string& problem);
// Writes that line to standard error.
void ReportNoDisplay(const std::string& problem);

// The exit status of a run that could not show any window.
constexpr int kNoDisplayExitStatus = 1;
