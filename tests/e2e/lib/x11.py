#!/usr/bin/python3
"""What the X11 end-to-end tests ask of a window manager, which xdotool cannot send.

    x11.py frames     exits 0 once the window manager manages windows: it has framed a window
                      that was mapped, and told its frame (_NET_FRAME_EXTENTS); it is not asked
                      in advance, which some window managers never answer
    x11.py frame-requests
                      watches the requests for a window's frame (_NET_REQUEST_FRAME_EXTENTS)
                      that programs send; prints "ready" once watching, then for each window
                      asked about "WINDOW MS": how long after the request the window manager
                      answered or the program mapped the window anyway, whichever came first
                      (a program waiting for an answer that never comes maps it only after
                      giving up); runs until ended
    x11.py close ID   asks the window manager to close the window, as its close box does
                      (_NET_CLOSE_WINDOW); the manager then sends the program WM_DELETE_WINDOW
    x11.py compositing
                      prints "on" when a compositing manager runs on the screen (it owns the
                      _NET_WM_CM_S0 selection), else "off"

The display is $DISPLAY. Waits end after E2E_TIMEOUT seconds (60 unless set) with exit status 1.
"""
import ctypes
import os
import sys
import time

X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XOpenDisplay.restype = ctypes.c_void_p
X.XCloseDisplay.argtypes = [ctypes.c_void_p]
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XInternAtom.restype = ctypes.c_ulong
X.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                  ctypes.c_ulong]
X.XCreateSimpleWindow.restype = ctypes.c_ulong
X.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
X.XSetErrorHandler.argtypes = [ctypes.c_void_p]
X.XSetErrorHandler.restype = ctypes.c_void_p
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
X.XFree.argtypes = [ctypes.c_void_p]
X.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XGetSelectionOwner.restype = ctypes.c_ulong

CLIENT_MESSAGE = 33
MAP_NOTIFY = 19
REPARENT_NOTIFY = 21
PROPERTY_NOTIFY = 28
PROPERTY_CHANGE = 1 << 22
STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
IS_VIEWABLE = 2
SUBSTRUCTURE_NOTIFY_AND_REDIRECT = (1 << 19) | (1 << 20)
TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "60"))


class ClientMessage(ctypes.Structure):
    """XClientMessageEvent, padded to the size of any X event."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def send_to_window_manager(display, window, message, *data):
    event = ClientMessage(type=CLIENT_MESSAGE, window=window, format=32,
                          message_type=X.XInternAtom(display, message, 0))
    for i, value in enumerate(data):
        event.data[i] = value
    X.XSendEvent(display, X.XDefaultRootWindow(display), 0, SUBSTRUCTURE_NOTIFY_AND_REDIRECT,
                 ctypes.byref(event))
    X.XFlush(display)


def has_property(display, window, name):
    actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
    count, remaining, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    X.XGetWindowProperty(display, window, X.XInternAtom(display, name, 0), 0, 4, 0, 0,
                         ctypes.byref(actual_type), ctypes.byref(actual_format),
                         ctypes.byref(count), ctypes.byref(remaining), ctypes.byref(data))
    if data:
        X.XFree(data)
    return count.value > 0


def frames(display):
    root = X.XDefaultRootWindow(display)
    deadline = time.monotonic() + TIMEOUT
    while True:
        # A window mapped while the manager is still taking over may be missed; a new one is not.
        probe = X.XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0)
        try:
            X.XMapWindow(display, probe)
            X.XFlush(display)
            pause = time.monotonic() + 1
            while time.monotonic() < pause:
                if has_property(display, probe, b"_NET_FRAME_EXTENTS"):
                    return 0
                time.sleep(0.02)
        finally:
            X.XDestroyWindow(display, probe)
            X.XFlush(display)
        if time.monotonic() > deadline:
            print("x11: the window manager framed no window", file=sys.stderr)
            return 1


class AnyEvent(ctypes.Structure):
    """The head every XEvent shares, then two fields: the window and the message type of
    XClientMessageEvent, the window and the atom of XPropertyEvent, the event window and the
    window of XMapEvent and XReparentEvent; padded to the size of any X event."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("second", ctypes.c_ulong), ("pad", ctypes.c_long * 18)]


class WindowAttributes(ctypes.Structure):
    """XWindowAttributes up to map_state; the rest is room."""
    _fields_ = [("geometry", ctypes.c_int * 6), ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
                ("classes", ctypes.c_int * 4), ("planes", ctypes.c_ulong * 2),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("pad", ctypes.c_long * 8)]


# A window that is gone before it is looked at raises BadWindow; that is no reason to stop.
IGNORE_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


def frame_requests(display):
    X.XSetErrorHandler(ctypes.cast(IGNORE_ERRORS, ctypes.c_void_p))
    root = X.XDefaultRootWindow(display)
    request = X.XInternAtom(display, b"_NET_REQUEST_FRAME_EXTENTS", 0)
    extents = X.XInternAtom(display, b"_NET_FRAME_EXTENTS", 0)
    X.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
    X.XSync(display, 0)
    print("ready", flush=True)
    asked = {}  # window: when it was asked about, until the first sign of an answer or a map

    def answered(window):
        if window in asked:
            print(f"0x{window:x} {(time.monotonic() - asked.pop(window)) * 1000:.0f}", flush=True)

    event = AnyEvent()
    while True:
        X.XNextEvent(display, ctypes.byref(event))
        if event.type == CLIENT_MESSAGE and event.second == request and event.window not in asked:
            window = event.window
            asked[window] = time.monotonic()
            X.XSelectInput(display, window, STRUCTURE_NOTIFY | PROPERTY_CHANGE)
            attributes = WindowAttributes()
            if X.XGetWindowAttributes(display, window, ctypes.byref(attributes)) and \
                    attributes.map_state == IS_VIEWABLE:
                answered(window)
        elif event.type == PROPERTY_NOTIFY and event.second == extents:
            answered(event.window)
        elif event.type in (MAP_NOTIFY, REPARENT_NOTIFY):
            answered(event.second)


def main(argv):
    display = X.XOpenDisplay(None)
    if not display:
        sys.exit("x11: cannot open the display")
    try:
        if argv[1:] == ["frames"]:
            return frames(display)
        if argv[1:] == ["frame-requests"]:
            return frame_requests(display)
        if argv[1:] == ["compositing"]:
            owner = X.XGetSelectionOwner(display, X.XInternAtom(display, b"_NET_WM_CM_S0", 0))
            print("on" if owner else "off")
            return 0
        if len(argv) == 3 and argv[1] == "close":
            send_to_window_manager(display, int(argv[2], 0), b"_NET_CLOSE_WINDOW", 0, 2)
            return 0
        sys.exit(__doc__)
    finally:
        X.XCloseDisplay(display)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
