#pragma once
// Watches on the events Qt reads from its own X connection: each kind of watch is a native event
// filter made and installed once, on first use, and looks only at the one kind of X event it is
// about. Qt handles every event itself after the filters.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdint>

namespace X11 {

template <class Watch> Watch& InstalledOnce() {
    static Watch* watch = [] {
        auto* made = new Watch;
        QCoreApplication::instance()->installNativeEventFilter(made);
        return made;
    }();
    return *watch;
}

// The X event behind a native event, if it came from the X connection and is of that type.
template <class Event>
const Event* EventOf(const QByteArray& eventType, void* message, std::uint8_t responseType) {
    if (eventType != "xcb_generic_event_t")
        return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != responseType)
        return nullptr;
    return reinterpret_cast<const Event*>(event);
}

} // namespace X11
