#include "WindowManager.h"

#include "Atoms.h"
#include "WindowManagerCheck.h"

#include <string>
#include <string_view>

namespace X11 {

namespace {
// The name the window manager gives its check window, empty if none.
std::string WindowManagerName(xcb_connection_t* c, xcb_window_t check, const Atoms& atoms) {
    const auto name = GetProperty(c, check, atoms[WmName], atoms[Utf8String], 64);
    if (!name || name->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(name.get()))};
}

// Window managers that list the request but answer it only once the window is mapped:
// asking them would only hold the window back.
bool AnswersOnlyAfterTheMap(xcb_connection_t* c, xcb_window_t check, const Atoms& atoms) {
    return WindowManagerName(c, check, atoms) == "Fluxbox";
}

// The name of the live window manager on Qt's first screen, if one runs.
std::optional<std::string> RunningWindowManagerName() {
    xcb_connection_t* qt = QtConnection();
    if (!qt)
        return std::nullopt;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(qt));
    if (!screens.rem)
        return std::nullopt;
    const Atoms& atoms = AtomsOf(qt);
    const xcb_window_t check = LiveWindowManagerCheck(qt, screens.data->root, atoms);
    if (check == XCB_WINDOW_NONE)
        return std::nullopt;
    return WindowManagerName(qt, check, atoms);
}

// The frames that the window managers which tell a window's frame only once it is shown draw at
// their stock settings: KWin's Breeze, fluxbox's own, and GNOME's Adwaita (mutter, on X11 and for
// Xwayland's windows), which is taken for any other.
QMargins StockFrame(std::string_view windowManager) {
    if (windowManager == "KWin")
        return {0, 41, 0, 0};
    if (windowManager == "Fluxbox")
        return {1, 20, 1, 1};
    return {0, 37, 0, 0};
}
} // namespace

xcb_window_t LiveWindowManagerCheck(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms) {
    const xcb_window_t check = WindowProperty(c, root, atoms[SupportingWmCheck]);
    if (check == XCB_WINDOW_NONE || WindowProperty(c, check, atoms[SupportingWmCheck]) != check)
        return XCB_WINDOW_NONE;
    return check;
}

bool WindowManagerAnswersFrameRequests(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms) {
    const xcb_window_t check = LiveWindowManagerCheck(c, root, atoms);
    if (check == XCB_WINDOW_NONE || AnswersOnlyAfterTheMap(c, check, atoms))
        return false;
    return ListsAtom(c, root, atoms[Supported], 4096, {atoms[RequestFrameExtents]});
}

} // namespace X11

std::optional<QMargins> CommonFrame() {
    if (const std::optional<std::string> name = X11::RunningWindowManagerName())
        return X11::StockFrame(*name);
    return std::nullopt;
}

bool WindowManagerIsWlroots() {
    return X11::RunningWindowManagerName() == "wlroots wm";
}
