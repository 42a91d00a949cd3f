#include "Focus.h"

#include "Atoms.h"
#include "EventWatch.h"

#include <QPointer>
#include <QWindow>

#include <map>
#include <utility>

namespace X11 {
namespace {
// Watches Qt's own events for the keyboard focus arriving on the windows it has been given.
class FocusWatch : public QAbstractNativeEventFilter {
public:
    void Add(QWindow* window, std::function<void()> then) {
        Watched[static_cast<xcb_window_t>(window->winId())] = {window, std::move(then)};
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (Watched.empty())
            return false;
        const auto* focus = EventOf<xcb_focus_in_event_t>(eventType, message, XCB_FOCUS_IN);
        if (!focus)
            return false;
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
} // namespace
} // namespace X11

bool HasInputFocus(const QWindow* window) {
    xcb_connection_t* qt = X11::QtConnection();
    if (!window || !qt)
        return false;
    const X11::Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    return focus && focus->focus == static_cast<xcb_window_t>(window->winId());
}

WindowFocus FocusOf(const QWindow* window) {
    xcb_connection_t* qt = X11::QtConnection();
    if (!window || !qt)
        return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = X11::RootOf(qt, id);
    // Both asked before either answer is awaited: one round trip.
    const xcb_get_input_focus_cookie_t focusAsked = xcb_get_input_focus(qt);
    const xcb_get_property_cookie_t activeAsked =
        xcb_get_property(qt, 0, root, X11::AtomsOf(qt)[X11::ActiveWindow], XCB_ATOM_WINDOW, 0, 1);
    const X11::Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(qt, focusAsked, nullptr));
    const X11::Reply<xcb_get_property_reply_t> active(
        xcb_get_property_reply(qt, activeAsked, nullptr));
    WindowFocus found;
    found.Keyboard = focus && focus->focus == id;
    found.NamedActive =
        active && active->type == XCB_ATOM_WINDOW &&
        xcb_get_property_value_length(active.get()) >= 4 &&
        *static_cast<const xcb_window_t*>(xcb_get_property_value(active.get())) == id;
    return found;
}

void TakeInputFocus(const QWindow* window) {
    xcb_connection_t* qt = X11::QtConnection();
    if (!window || !qt)
        return;
    // Qt made nothing of the focus it was given while the window was blocked, and the server tells
    // nothing when the focus is put where it already is: the focus goes through none on its
    // way, so that the window is told it has come.
    xcb_set_input_focus(qt, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_set_input_focus(qt, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(qt);
}

void WhenFocusArrives(QWindow* window, std::function<void()> then) {
    if (window && X11::QtConnection())
        X11::InstalledOnce<X11::FocusWatch>().Add(window, std::move(then));
}
