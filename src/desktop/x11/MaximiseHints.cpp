#include "WindowManager.h"

#include "Atoms.h"
#include "EventWatch.h"

#include <QWindow>

#include <map>
#include <set>
#include <utility>

namespace X11 {

namespace {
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
    const Atoms& atoms = AtomsOf(qt);
    return ListsAtom(qt, window, atoms[AllowedActions], 64,
                     {atoms[ActionMaximizeHorz], atoms[ActionMaximizeVert]});
}

// Watches the allowed actions that window managers write on the windows that asked for
// maximising without resizing. Many window managers (KWin, openbox among them) offer to
// maximise only a window that the user may also resize: such a window is asked for once more
// with resizing allowed, as maximising matters more here, and its owner undoes the resizes.
class MaximiseWatch : public QAbstractNativeEventFilter {
public:
    // Whether the window manager has shown that it needs resizing allowed for maximising.
    bool NeedsResize(xcb_window_t window) const { return Resizable.count(window) != 0; }
    void Watch(xcb_window_t window, std::function<void()> askedAgain) {
        Watched[window] = std::move(askedAgain);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (Watched.empty())
            return false;
        const auto* notify =
            EventOf<xcb_property_notify_event_t>(eventType, message, XCB_PROPERTY_NOTIFY);
        if (!notify)
            return false;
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
} // namespace

} // namespace X11

void AskForMaximiseWithoutResize(const QWindow* window, std::function<void()> askedAgain) {
    xcb_connection_t* qt = X11::QtConnection();
    if (!window || !qt)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    auto& watch = X11::InstalledOnce<X11::MaximiseWatch>();
    const bool resizable = watch.NeedsResize(id);
    if (!resizable)
        watch.Watch(id, std::move(askedAgain));
    X11::WriteMaximiseHints(qt, id, resizable);
}
