#pragma once
// Qt's own connection to the X server, the atoms the program asks about, and reading window
// properties: what the X11 code of the desktop room shares.
#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace X11 {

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
    ActiveWindow,
    Count
};
using Atoms = std::array<xcb_atom_t, Name::Count>;

// Qt's connection where Qt draws through X11; null elsewhere (the offscreen platform offers the
// same native interface, without a connection).
xcb_connection_t* QtConnection();

// The atoms, interned once: the program keeps one connection to one server all its life.
const Atoms& AtomsOf(xcb_connection_t* qt);

Reply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* c, xcb_window_t window,
                                            xcb_atom_t property, xcb_atom_t type,
                                            std::uint32_t length);

// The window named by a one-window property, or none.
xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property);

// Whether an atom-list property of the window lists any of the atoms.
bool ListsAtom(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, std::uint32_t length,
               std::initializer_list<xcb_atom_t> wanted);

// The root window of the window's screen: the only one there is, or asked of the server.
xcb_window_t RootOf(xcb_connection_t* qt, xcb_window_t window);

} // namespace X11
