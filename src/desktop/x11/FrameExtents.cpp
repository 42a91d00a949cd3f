#include "FrameExtents.h"

#include "Atoms.h"
#include "EventWatch.h"
#include "WindowManagerCheck.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QWindow>

#include <poll.h>

#include <algorithm>
#include <map>
#include <utility>

namespace X11 {
namespace {

// How long the GUI thread waits for an answer: a window manager that answers at all does so
// within a round trip or two, and one that does not must not hold up the program.
constexpr int kAnswerWaitMs = 30;

// Set once the window manager has let a request go unanswered: it lists the request but
// answers only after the window is mapped, if ever.
bool WindowManagerIsSilent = false;

// Left, right, top, bottom as the property holds them; nothing if the property is not proper.
std::optional<QMargins> FrameExtentsOf(xcb_connection_t* c, xcb_window_t window,
                                       xcb_atom_t frameExtents) {
    const auto extents = GetProperty(c, window, frameExtents, XCB_ATOM_CARDINAL, 4);
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16)
        return std::nullopt;
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
    return FrameFromExtents({e[0], e[1], e[2], e[3]});
}

// Watches Qt's own events for frame extents written on the windows it has been given. Qt
// selects property changes on every window it makes, so the window manager's write reaches it.
class FrameWatch : public QAbstractNativeEventFilter {
public:
    // Several watches may wait on one window; each is told every frame until it says it is done.
    void Add(xcb_connection_t* qt, QWindow* window, std::function<bool(const QMargins&)> then) {
        Atom = AtomsOf(qt)[FrameExtents];
        Pending[++Serial] = {window, static_cast<xcb_window_t>(window->winId()), std::move(then)};
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (Pending.empty())
            return false;
        const auto* notify =
            EventOf<xcb_property_notify_event_t>(eventType, message, XCB_PROPERTY_NOTIFY);
        if (!notify)
            return false;
        const auto waits = [&](const auto& entry) { return entry.second.Id == notify->window; };
        if (notify->atom != Atom || notify->state != XCB_PROPERTY_NEW_VALUE ||
            std::none_of(Pending.begin(), Pending.end(), waits))
            return false;
        xcb_connection_t* qt = QtConnection();
        const std::optional<QMargins> frame =
            qt ? FrameExtentsOf(qt, notify->window, Atom) : std::nullopt;
        for (auto entry = Pending.begin(); entry != Pending.end();) {
            const auto& [serial, waiting] = *entry;
            if (!waits(*entry)) {
                ++entry;
                continue;
            }
            if (!waiting.Window) {
                entry = Pending.erase(entry);
                continue;
            }
            // Qt has yet to handle the event itself; the window is told after that.
            if (frame)
                QMetaObject::invokeMethod(
                    waiting.Window,
                    [this, serial = serial, window = waiting.Window, then = waiting.Then,
                     margins = *frame] {
                        if (window && !then(margins))
                            Pending.erase(serial);
                    },
                    Qt::QueuedConnection);
            ++entry;
        }
        return false;
    }

private:
    struct Waiting {
        QPointer<QWindow> Window;
        xcb_window_t Id;
        std::function<bool(const QMargins&)> Then;
    };
    xcb_atom_t Atom = XCB_ATOM_NONE;
    std::uint64_t Serial = 0;
    std::map<std::uint64_t, Waiting> Pending;
};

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
} // namespace X11

std::optional<QMargins> AskWindowManagerForFrame(const QWindow* window) {
    using namespace X11;
    xcb_connection_t* qt = QtConnection();
    if (!window || !qt || WindowManagerIsSilent)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());

    // Whether to ask at all is read over Qt's connection, where replies may be awaited from this
    // thread; most window managers are not asked, and they cost no connection of our own.
    const Atoms& atoms = AtomsOf(qt);
    const xcb_window_t root = RootOf(qt, id);
    if (root == XCB_WINDOW_NONE || !WindowManagerAnswersFrameRequests(qt, root, atoms))
        return std::nullopt;

    // The window manager reads the window's hints (its size limits, its decorations) when it
    // answers; a round trip makes sure Qt has written them all by then.
    const Reply<xcb_get_input_focus_reply_t> synced(
        xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));

    // The answer is awaited on a connection of our own: Qt reads its events on another thread,
    // so waiting for one there would race with it. The events selected here come to this
    // connection alone. Atoms and windows are the server's, the same on every connection.
    const Connection c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get()))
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
    if (!WaitForFrameExtents(c.get(), id, atoms[FrameExtents], QDeadlineTimer(kAnswerWaitMs))) {
        WindowManagerIsSilent = true;
        return std::nullopt;
    }
    return FrameExtentsOf(c.get(), id, atoms[FrameExtents]);
}

void WhenFrameAnnounced(QWindow* window, std::function<bool(const QMargins&)> then) {
    if (xcb_connection_t* qt = X11::QtConnection(); window && qt)
        X11::InstalledOnce<X11::FrameWatch>().Add(qt, window, std::move(then));
}
