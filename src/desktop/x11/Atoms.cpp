/*
 * Holds the X11 lookups that the focus, frame and maximise code build on. Callers first get Qt's
 * connection, giving up if it is null, and then pass it to AtomsOf for the atoms they ask about.
 * Property reads and the root query wait for the server's reply, own it through Reply, and turn a
 * failed one into null, none or false.
 */
#include "Atoms.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstring>

namespace X11 {

namespace {
Atoms InternAtoms(xcb_connection_t* c) {
    // The order must match the enum Name, whose values index this table and the atoms made from
    // it.
    static constexpr std::array<const char*, Name::Count> names = {"_NET_SUPPORTING_WM_CHECK",
                                                                   "_NET_SUPPORTED",
                                                                   "_NET_REQUEST_FRAME_EXTENTS",
                                                                   "_NET_FRAME_EXTENTS",
                                                                   "_NET_WM_NAME",
                                                                   "UTF8_STRING",
                                                                   "_MOTIF_WM_HINTS",
                                                                   "_NET_WM_ALLOWED_ACTIONS",
                                                                   "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                                                   "_NET_WM_ACTION_MAXIMIZE_VERT",
                                                                   "_NET_ACTIVE_WINDOW"};
    std::array<xcb_intern_atom_cookie_t, Name::Count> cookies{};
    // All requests go out before the first reply is awaited, so the names share about one round
    // trip.
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] =
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    Atoms atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}
} // namespace

xcb_connection_t* QtConnection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* qt = x11 ? x11->connection() : nullptr;
    if (!qt || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return qt;
}

const Atoms& AtomsOf(xcb_connection_t* qt) {
    // Filled on the first call; later calls get the same table whatever connection they pass.
    static const Atoms atoms = InternAtoms(qt);
    return atoms;
}

Reply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* c, xcb_window_t window,
                                            xcb_atom_t property, xcb_atom_t type,
                                            std::uint32_t length) {
    // The length counts 32-bit units, so 4 asks for at most 16 bytes. With no place given for
    // errors, a failure shows only as null.
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, type, 0, length), nullptr));
}

xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const auto reply = GetProperty(c, window, property, XCB_ATOM_WINDOW, 1);
    // A missing property, or one of another type, arrives without a value and ends here, before
    // the value is read.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool ListsAtom(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, std::uint32_t length,
               std::initializer_list<xcb_atom_t> wanted) {
    const auto list = GetProperty(c, window, property, XCB_ATOM_ATOM, length);
    if (!list || list->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    // The length is in bytes: 12 bytes hold three atoms. Atoms beyond the requested length are not
    // seen.
    const int count = xcb_get_property_value_length(list.get()) / 4;
    return std::any_of(atoms, atoms + count, [&](xcb_atom_t atom) {
        return std::find(wanted.begin(), wanted.end(), atom) != wanted.end();
    });
}

xcb_window_t RootOf(xcb_connection_t* qt, xcb_window_t window) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(qt));
    // With a single screen the root is known from the connection setup, which saves a round trip.
    if (screens.rem == 1)
        return screens.data->root;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(qt, xcb_query_tree(qt, window), nullptr));
    return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace X11
