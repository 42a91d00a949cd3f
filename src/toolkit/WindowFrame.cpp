#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(QUIB_HAVE_XCB) && QT_CONFIG(xcb)

#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <poll.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); } // NOLINT(*-no-malloc)
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

enum Name : std::size_t { SupportingWmCheck, Supported, RequestFrameExtents, FrameExtents, Count };

std::array<xcb_atom_t, Name::Count> InternAtoms(xcb_connection_t* c) {
    static constexpr std::array<const char*, Name::Count> names = {
        "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, Name::Count> cookies{};
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] =
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, Name::Count> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

Reply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* c, xcb_window_t window,
                                            xcb_atom_t property, xcb_atom_t type,
                                            std::uint32_t length) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, length), nullptr));
}

// The window named by a one-window property, or none.
xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const auto reply = GetProperty(c, window, property, XCB_ATOM_WINDOW, 1);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A live EWMH window manager that answers frame requests: its check window names itself (a
// window manager that has gone leaves a stale property on the root behind), and it lists the
// request among what it supports.
bool WindowManagerAnswersFrameRequests(xcb_connection_t* c, xcb_window_t root,
                                       const std::array<xcb_atom_t, Name::Count>& atoms) {
    const xcb_window_t check = WindowProperty(c, root, atoms[SupportingWmCheck]);
    if (check == XCB_WINDOW_NONE || WindowProperty(c, check, atoms[SupportingWmCheck]) != check)
        return false;
    const auto supported = GetProperty(c, root, atoms[Supported], XCB_ATOM_ATOM, 4096);
    if (!supported || supported->format != 32)
        return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (list[i] == atoms[RequestFrameExtents])
            return true;
    return false;
}

// Waits for the window manager to write the frame extents on the window.
bool WaitForFrameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t frameExtents,
                         QDeadlineTimer deadline) {
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const Reply<xcb_generic_event_t> owned(event);
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->window == window && notify->atom == frameExtents &&
                notify->state == XCB_PROPERTY_NEW_VALUE)
                return true;
        }
        if (xcb_connection_has_error(c) || deadline.hasExpired())
            return false;
        fd.revents = 0;
        if (poll(&fd, 1, static_cast<int>(deadline.remainingTime())) < 0)
            return false;
    }
}

} // namespace

std::optional<QMargins> AskWindowManagerForFrame(const QWindow* window) {
    // The offscreen platform offers the same native interface, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
    if (!window || !qt || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The window manager reads the window's hints (its size limits, its decorations) when it
    // answers; a round trip makes sure Qt has written them all by then.
    const Reply<xcb_get_input_focus_reply_t> synced(
        xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));

    // A connection of our own: Qt's reads its events on another thread, so waiting for one
    // there would race with it. The events selected here come to this connection alone.
    int screenNumber = 0;
    const Connection c(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(c.get()))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return std::nullopt;
    const xcb_window_t root = screens.data->root;

    const auto atoms = InternAtoms(c.get());
    if (!WindowManagerAnswersFrameRequests(c.get(), root, atoms))
        return std::nullopt;

    const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c.get(), id, XCB_CW_EVENT_MASK, &propertyChanges);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atoms[RequestFrameExtents];
    xcb_send_event(c.get(), 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c.get());
    if (!WaitForFrameExtents(c.get(), id, atoms[FrameExtents], QDeadlineTimer(2000)))
        return std::nullopt;

    const auto extents = GetProperty(c.get(), id, atoms[FrameExtents], XCB_ATOM_CARDINAL, 4);
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                    static_cast<int>(e[3]));
}

#else

std::optional<QMargins> AskWindowManagerForFrame(const QWindow*) {
    return std::nullopt;
}

#endif
