#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWindow>

QMargins FrameFromExtents(const std::array<std::uint32_t, 4>& extents) {
    return {static_cast<int>(extents[0]), static_cast<int>(extents[2]),
            static_cast<int>(extents[1]), static_cast<int>(extents[3])};
}

#if defined(QUIB_HAVE_XCB) && QT_CONFIG(xcb)

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QPointer>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); } // NOLINT(*-no-malloc)
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

enum Name : std::size_t {
    SupportingWmCheck,
    Supported,
    RequestFrameExtents,
    FrameExtents,
    WmName,
    Utf8String,
    MotifWmHints,
    AllowedActions,
    ActionMaximizeHorz,
    ActionMaximizeVert,
    Count
};

std::array<xcb_atom_t, Name::Count> InternAtoms(xcb_connection_t* c) {
    static constexpr std::array<const char*, Name::Count> names = {"_NET_SUPPORTING_WM_CHECK",
                                                                   "_NET_SUPPORTED",
                                                                   "_NET_REQUEST_FRAME_EXTENTS",
                                                                   "_NET_FRAME_EXTENTS",
                                                                   "_NET_WM_NAME",
                                                                   "UTF8_STRING",
                                                                   "_MOTIF_WM_HINTS",
                                                                   "_NET_WM_ALLOWED_ACTIONS",
                                                                   "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                                                   "_NET_WM_ACTION_MAXIMIZE_VERT"};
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

// The name the window manager gives its check window, empty if none.
std::string WindowManagerName(xcb_connection_t* c, xcb_window_t check, xcb_atom_t wmName,
                              xcb_atom_t utf8String) {
    const auto name = GetProperty(c, check, wmName, utf8String, 64);
    if (!name || name->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(name.get()))};
}

// Window managers that list the request but answer it only once the window is mapped:
// asking them would only hold the window back.
bool AnswersOnlyAfterTheMap(xcb_connection_t* c, xcb_window_t check, xcb_atom_t wmName,
                            xcb_atom_t utf8String) {
    return WindowManagerName(c, check, wmName, utf8String) == "Fluxbox";
}

// The check window of the live EWMH window manager, if one runs: the check window names itself
// (a window manager that has gone leaves a stale property on the root behind).
xcb_window_t LiveWindowManagerCheck(xcb_connection_t* c, xcb_window_t root,
                                    const std::array<xcb_atom_t, Name::Count>& atoms) {
    const xcb_window_t check = WindowProperty(c, root, atoms[SupportingWmCheck]);
    if (check == XCB_WINDOW_NONE || WindowProperty(c, check, atoms[SupportingWmCheck]) != check)
        return XCB_WINDOW_NONE;
    return check;
}

// A live window manager that answers frame requests: it lists the request among what it
// supports.
bool WindowManagerAnswersFrameRequests(xcb_connection_t* c, xcb_window_t root,
                                       const std::array<xcb_atom_t, Name::Count>& atoms) {
    const xcb_window_t check = LiveWindowManagerCheck(c, root, atoms);
    if (check == XCB_WINDOW_NONE)
        return false;
    if (AnswersOnlyAfterTheMap(c, check, atoms[WmName], atoms[Utf8String]))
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

xcb_connection_t* QtConnection() {
    // The offscreen platform offers the same native interface, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
    if (!qt || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return qt;
}

// The atoms, interned once: the program keeps one connection to one server all its life.
const std::array<xcb_atom_t, Name::Count>& AtomsOf(xcb_connection_t* qt) {
    static const std::array<xcb_atom_t, Name::Count> atoms = InternAtoms(qt);
    return atoms;
}

// The root window of the window's screen: the only one there is, or asked of the server.
xcb_window_t RootOf(xcb_connection_t* qt, xcb_window_t window) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(qt));
    if (screens.rem == 1)
        return screens.data->root;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(qt, xcb_query_tree(qt, window), nullptr));
    return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Watches Qt's own events for frame extents written on the windows it has been given. Qt
// selects property changes on every window it makes, so the window manager's write reaches it.
class FrameWatch : public QAbstractNativeEventFilter {
public:
    static FrameWatch& Instance() {
        static FrameWatch* watch = [] {
            auto* made = new FrameWatch;
            QCoreApplication::instance()->installNativeEventFilter(made);
            return made;
        }();
        return *watch;
    }

    // Several watches may wait on one window; each is told every frame until it says it is done.
    void Add(xcb_connection_t* qt, QWindow* window, std::function<bool(const QMargins&)> then) {
        Atom = AtomsOf(qt)[FrameExtents];
        Pending[++Serial] = {window, static_cast<xcb_window_t>(window->winId()), std::move(then)};
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (Pending.empty() || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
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

// Watches Qt's own events for the keyboard focus arriving on the windows it has been given.
class FocusWatch : public QAbstractNativeEventFilter {
public:
    static FocusWatch& Instance() {
        static FocusWatch* watch = [] {
            auto* made = new FocusWatch;
            QCoreApplication::instance()->installNativeEventFilter(made);
            return made;
        }();
        return *watch;
    }

    void Add(QWindow* window, std::function<void()> then) {
        Watched[static_cast<xcb_window_t>(window->winId())] = {window, std::move(then)};
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (Watched.empty() || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        const auto found = Watched.find(focus->event);
        // The focus moving within the window, or held by a grab, is not the window manager's.
        if (found == Watched.end() || focus->detail == XCB_NOTIFY_DETAIL_POINTER ||
            focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->mode == XCB_NOTIFY_MODE_GRAB ||
            focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        const QPointer<QWindow> window = found->second.Window;
        if (!window) {
            Watched.erase(found);
            return false;
        }
        QMetaObject::invokeMethod(window, found->second.Then, Qt::QueuedConnection);
        return false;
    }

private:
    struct Waiting {
        QPointer<QWindow> Window;
        std::function<void()> Then;
    };
    std::map<xcb_window_t, Waiting> Watched;
};

// The Motif hints' fields and bits that window managers read from _MOTIF_WM_HINTS.
struct MotifHints {
    std::uint32_t Flags, Functions, Decorations;
    std::int32_t InputMode;
    std::uint32_t Status;
};
enum : std::uint32_t {
    MotifHasFunctions = 1U << 0,
    MotifHasDecorations = 1U << 1,
    MotifFunctionResize = 1U << 1,
    MotifFunctionMove = 1U << 2,
    MotifFunctionMinimize = 1U << 3,
    MotifFunctionMaximize = 1U << 4,
    MotifFunctionClose = 1U << 5,
    MotifDecorBorder = 1U << 1,
    MotifDecorTitle = 1U << 3,
    MotifDecorMenu = 1U << 4,
    MotifDecorMinimize = 1U << 5,
    MotifDecorMaximize = 1U << 6,
};

// Qt always lets the window be resized wherever it offers any function, so the hints are
// written here, after Qt's own.
void WriteMaximiseHints(xcb_connection_t* qt, xcb_window_t window, bool resizable) {
    const xcb_atom_t atom = AtomsOf(qt)[MotifWmHints];
    const MotifHints hints{MotifHasFunctions | MotifHasDecorations,
                           MotifFunctionMove | MotifFunctionMinimize | MotifFunctionMaximize |
                               MotifFunctionClose | (resizable ? MotifFunctionResize : 0U),
                           MotifDecorBorder | MotifDecorTitle | MotifDecorMenu |
                               MotifDecorMinimize | MotifDecorMaximize,
                           0, 0};
    xcb_change_property(qt, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, 5, &hints);
    xcb_flush(qt);
}

// Whether the window manager's list of what the user may do with the window has maximising.
bool AllowsMaximise(xcb_connection_t* qt, xcb_window_t window) {
    const auto& atoms = AtomsOf(qt);
    const auto actions = GetProperty(qt, window, atoms[AllowedActions], XCB_ATOM_ATOM, 64);
    if (!actions || actions->format != 32)
        return false;
    const auto* list = static_cast<const xcb_atom_t*>(xcb_get_property_value(actions.get()));
    const int count = xcb_get_property_value_length(actions.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (list[i] == atoms[ActionMaximizeHorz] || list[i] == atoms[ActionMaximizeVert])
            return true;
    return false;
}

// Watches the allowed actions that window managers write on the windows that asked for
// maximising without resizing. Many window managers (KWin, openbox among them) offer to
// maximise only a window that the user may also resize: such a window is asked for once more
// with resizing allowed, as maximising matters more here, and its owner undoes the resizes.
class MaximiseWatch : public QAbstractNativeEventFilter {
public:
    static MaximiseWatch& Instance() {
        static MaximiseWatch* watch = [] {
            auto* made = new MaximiseWatch;
            QCoreApplication::instance()->installNativeEventFilter(made);
            return made;
        }();
        return *watch;
    }

    // Whether the window manager has shown that it needs resizing allowed for maximising.
    bool NeedsResize(xcb_window_t window) const { return Resizable.count(window) != 0; }
    void Watch(xcb_window_t window, std::function<void()> askedAgain) {
        Watched[window] = std::move(askedAgain);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (Watched.empty() || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        xcb_connection_t* qt = QtConnection();
        if (!qt || notify->state != XCB_PROPERTY_NEW_VALUE ||
            notify->atom != AtomsOf(qt)[AllowedActions] || Watched.count(notify->window) == 0)
            return false;
        // One answer is enough: the window manager has read the hints by the time it writes it.
        const auto found = Watched.find(notify->window);
        const std::function<void()> askedAgain = std::move(found->second);
        Watched.erase(found);
        if (!AllowsMaximise(qt, notify->window)) {
            Resizable.insert(notify->window);
            WriteMaximiseHints(qt, notify->window, true);
            // Told before this program reads the window manager's answer to the new hints.
            if (askedAgain)
                askedAgain();
        }
        return false;
    }

private:
    std::map<xcb_window_t, std::function<void()>> Watched;
    std::set<xcb_window_t> Resizable;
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

std::optional<QMargins> AskWindowManagerForFrame(const QWindow* window) {
    xcb_connection_t* qt = QtConnection();
    if (!window || !qt || WindowManagerIsSilent)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());

    // Whether to ask at all is read over Qt's connection, where replies may be awaited from this
    // thread; most window managers are not asked, and they cost no connection of our own.
    const std::array<xcb_atom_t, Name::Count>& atoms = AtomsOf(qt);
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

namespace {
// The name of the live window manager on Qt's first screen, if one runs.
std::optional<std::string> RunningWindowManagerName() {
    xcb_connection_t* qt = QtConnection();
    if (!qt)
        return std::nullopt;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(qt));
    if (!screens.rem)
        return std::nullopt;
    const auto& atoms = AtomsOf(qt);
    const xcb_window_t check = LiveWindowManagerCheck(qt, screens.data->root, atoms);
    if (check == XCB_WINDOW_NONE)
        return std::nullopt;
    return WindowManagerName(qt, check, atoms[WmName], atoms[Utf8String]);
}
} // namespace

std::optional<QMargins> CommonFrame() {
    if (const std::optional<std::string> name = RunningWindowManagerName())
        return StockFrame(*name);
    return std::nullopt;
}

void WhenFrameAnnounced(QWindow* window, std::function<bool(const QMargins&)> then) {
    if (xcb_connection_t* qt = QtConnection(); window && qt)
        FrameWatch::Instance().Add(qt, window, std::move(then));
}

void WhenFocusArrives(QWindow* window, std::function<void()> then) {
    if (window && QtConnection())
        FocusWatch::Instance().Add(window, std::move(then));
}

void AskForMaximiseWithoutResize(const QWindow* window, std::function<void()> askedAgain) {
    xcb_connection_t* qt = QtConnection();
    if (!window || !qt)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    MaximiseWatch& watch = MaximiseWatch::Instance();
    const bool resizable = watch.NeedsResize(id);
    if (!resizable)
        watch.Watch(id, std::move(askedAgain));
    WriteMaximiseHints(qt, id, resizable);
}

bool WindowManagerIsWlroots() {
    return RunningWindowManagerName() == "wlroots wm";
}

bool HasInputFocus(const QWindow* window) {
    xcb_connection_t* qt = QtConnection();
    if (!window || !qt)
        return false;
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    return focus && focus->focus == static_cast<xcb_window_t>(window->winId());
}

#else

std::optional<QMargins> AskWindowManagerForFrame(const QWindow*) {
    return std::nullopt;
}

std::optional<QMargins> CommonFrame() {
    return std::nullopt;
}

void WhenFrameAnnounced(QWindow*, std::function<bool(const QMargins&)>) {}

void WhenFocusArrives(QWindow*, std::function<void()>) {}

void AskForMaximiseWithoutResize(const QWindow*, std::function<void()>) {}

bool WindowManagerIsWlroots() {
    return false;
}

bool HasInputFocus(const QWindow*) {
    return false;
}

#endif
