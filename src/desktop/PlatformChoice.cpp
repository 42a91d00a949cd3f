/*
 * Turns the desktop's environment variables into a platform order and writes it back to the
 * environment, where Qt reads it on starting.
 */
#include "PlatformChoice.h"

#include <cstdlib>
#include <string_view>

std::string PreferredPlatforms() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if ((chosen && *chosen) || !display || !*display || !desktops)
        return {};
    // Either sign of Wayland is enough; an unset session type becomes "", since a string_view
    // cannot be built from null.
    if (!(wayland && *wayland) && std::string_view(session ? session : "") != "wayland")
        return {};
    // A list such as "ubuntu:GNOME"; GNOME's own shell names itself "GNOME".
    const std::string_view list(desktops);
    // For "ubuntu:GNOME" the first pass compares "ubuntu" and moves start to 7; the second
    // compares "GNOME" and matches.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(':', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(start, end - start) == "GNOME")
            return "xcb;wayland";
        start = end + 1;
    }
    return {};
}

void ChoosePlatform() {
    if (const std::string platforms = PreferredPlatforms(); !platforms.empty())
        setenv("QT_QPA_PLATFORM", platforms.c_str(), 1);
}
