/*
 * Opens the shared session bus connection on a worker thread.
 */
#include "SessionBus.h"

#ifdef QUIB_HAVE_DBUS
#include <QDBusConnection>
#include <QGuiApplication>
#endif

SessionBusJoin::SessionBusJoin() {
#ifdef QUIB_HAVE_DBUS
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        Joiner = std::thread([] { static_cast<void>(QDBusConnection::sessionBus()); });
#endif
}

SessionBusJoin::~SessionBusJoin() {
    // Without D-Bus or on other platforms no thread was started, and joining would throw.
    if (Joiner.joinable())
        Joiner.join();
}
