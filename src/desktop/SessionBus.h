#pragma once
// Qt's screen reader bridge joins the session bus when the first control changes, and waits for
// the bus to answer. Joining it on a thread of its own while the program starts, beside the fonts
// and windows being made, takes that wait off the start-up.
#include <thread>

class SessionBusJoin {
public:
    // Only where Qt has such a bridge (X11, Wayland): elsewhere nothing would use the bus, and
    // without one libdbus would start a bus of its own. After the application object is built.
    SessionBusJoin();
    // Waits for the join to end; before the application object goes.
    ~SessionBusJoin();
    SessionBusJoin(const SessionBusJoin&) = delete;
    SessionBusJoin& operator=(const SessionBusJoin&) = delete;

private:
    std::thread Joiner;
};
