#!/usr/bin/python3
"""What the X11 end-to-end tests ask of a window manager, which xdotool cannot send.

    x11.py answers    exits 0 once the window manager answers requests: it has told the
                      frame it would give a new window (_NET_REQUEST_FRAME_EXTENTS)
    x11.py close ID   asks the window manager to close the window, as its close box does
                      (_NET_CLOSE_WINDOW); the manager then sends the program WM_DELETE_WINDOW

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
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
X.XFree.argtypes = [ctypes.c_void_p]

CLIENT_MESSAGE = 33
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


def answers(display):
    root = X.XDefaultRootWindow(display)
    probe = X.XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0)
    try:
        deadline = time.monotonic() + TIMEOUT
        while True:
            send_to_window_manager(display, probe, b"_NET_REQUEST_FRAME_EXTENTS")
            pause = time.monotonic() + 0.5
            while time.monotonic() < pause:
                if has_property(display, probe, b"_NET_FRAME_EXTENTS"):
                    return 0
                time.sleep(0.02)
            if time.monotonic() > deadline:
                print("x11: the window manager did not answer a frame request", file=sys.stderr)
                return 1
    finally:
        X.XDestroyWindow(display, probe)


def main(argv):
    display = X.XOpenDisplay(None)
    if not display:
        sys.exit("x11: cannot open the display")
    try:
        if argv[1:] == ["answers"]:
            return answers(display)
        if len(argv) == 3 and argv[1] == "close":
            send_to_window_manager(display, int(argv[2], 0), b"_NET_CLOSE_WINDOW", 0, 2)
            return 0
        sys.exit(__doc__)
    finally:
        X.XCloseDisplay(display)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
