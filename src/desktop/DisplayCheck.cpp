#include "DisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#ifdef QUIB_HAVE_XCB
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef QUIB_HAVE_XCB
const char* Variable(const char* name) {
    return std::getenv(name);
}

std::string_view TextOf(const char* name) {
    const char* value = Variable(name);
    return value ? value : "";
}

std::string Quoted(const char* value) {
    return '"' + std::string(value) + '"';
}

// The X server named by DISPLAY accepts a connection (and its authorisation).
bool XAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The compositor's socket accepts a connection, found as the Wayland client library finds it.
bool WaylandAnswers() {
    if (Variable("WAYLAND_SOCKET"))
        return true; // a connection handed over by whoever started the program
    const char* name = Variable("WAYLAND_DISPLAY");
    std::string path = name ? name : "wayland-0";
    if (path.empty() || path.front() != '/') {
        const char* runtime = Variable("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return false;
        path = std::string(runtime) + '/' + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

// Tries one platform Qt would try; adds what failed to `problems`. False when it would work.
bool Fails(std::string_view platform, std::vector<std::string>& problems) {
    if (platform == "xcb") {
        if (XAnswers())
            return false;
        const char* display = Variable("DISPLAY");
        problems.push_back(display ? "DISPLAY " + Quoted(display) + " does not answer"
                                   : "DISPLAY is not set");
        return true;
    }
    if (platform.starts_with("wayland")) {
        if (WaylandAnswers())
            return false;
        const char* display = Variable("WAYLAND_DISPLAY");
        problems.push_back(display ? "WAYLAND_DISPLAY " + Quoted(display) + " does not answer"
                                   : "WAYLAND_DISPLAY is not set");
        return true;
    }
    // offscreen, vnc, eglfs and the like draw without a display server; Qt judges them itself.
    return false;
}
#endif

} // namespace

std::string DisplayProblem() {
#ifdef QUIB_HAVE_XCB
    // The platforms Qt tries, in its order: those QT_QPA_PLATFORM lists ("name:options;..."), or
    // else Wayland where the session is one, then X.
    std::vector<std::string> platforms;
    const std::string_view chosen = TextOf("QT_QPA_PLATFORM");
    const bool waylandSession =
        Variable("WAYLAND_DISPLAY") || TextOf("XDG_SESSION_TYPE") == "wayland";
    if (!chosen.empty()) {
        for (std::size_t start = 0; start <= chosen.size();) {
            std::size_t end = chosen.find(';', start);
            if (end == std::string_view::npos)
                end = chosen.size();
            const std::string_view entry = chosen.substr(start, end - start);
            platforms.emplace_back(entry.substr(0, entry.find(':')));
            start = end + 1;
        }
    } else {
        if (waylandSession)
            platforms.emplace_back("wayland");
        platforms.emplace_back("xcb");
    }

    std::vector<std::string> problems;
    for (const std::string& platform : platforms)
        if (!platform.empty() && !Fails(platform, problems))
            return {};
    if (problems.empty())
        return {};
    // Without a choice of platform, both kinds of display were possible.
    if (chosen.empty() && !waylandSession)
        problems.emplace_back("WAYLAND_DISPLAY is not set");
    std::string text;
    for (const std::string& problem : problems)
        text += (text.empty() ? "" : "; ") + problem;
    return text;
#else
    return {};
#endif
}

std::string NoDisplayLine(const std::string& problem) {
    return "quib: Quib の実行にはグラフィカルなディスプレイ (X11 または Wayland) が必要です。"
           "Quib needs a graphical display (X11 or Wayland). [" +
           problem + "]";
}

void ReportNoDisplay(const std::string& problem) {
    std::fprintf(stderr, "%s\n", NoDisplayLine(problem).c_str());
    std::fflush(stderr);
}
