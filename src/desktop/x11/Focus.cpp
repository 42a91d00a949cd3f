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

void WhenFocusArrives(QWindow* window, std::function<void()> then) {
    if (window && X11::QtConnection())
        X11::InstalledOnce<X11::FocusWatch>().Add(window, std::move(then));
}
