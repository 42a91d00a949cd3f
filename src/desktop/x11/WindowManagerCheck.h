#pragma once
// Which EWMH window manager runs, as the X11 code of the desktop room needs to know it.
#include "Atoms.h"

#include <string>

namespace X11 {

// The check window of the live window manager, if one runs: the check window names itself (a
// window manager that has gone leaves a stale property on the root behind).
xcb_window_t LiveWindowManagerCheck(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms);

// A live window manager that answers frame requests before the window is mapped: it lists the
// request among what it supports, and is not one known to answer only after the map.
bool WindowManagerAnswersFrameRequests(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms);

} // namespace X11
