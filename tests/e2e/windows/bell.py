#!/usr/bin/python3
"""Listens for the X server's bell on $DISPLAY, which wine rings for MessageBeep: prints "ready"
once listening, then "bell" for each ring (XKB's bell notification) and "window ID" for each
window the window manager takes from the root into a frame of its own (a window being shown),
in the order the X server made them, until ended."""
import ctypes
import sys

X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XOpenDisplay.restype = ctypes.c_void_p
X.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
X.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]

USE_CORE_KEYBOARD = 0x100
BELL_NOTIFY = 8
REPARENT_NOTIFY = 21
SUBSTRUCTURE_NOTIFY = 1 << 19


class XReparentEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("parent", ctypes.c_ulong)]


class XkbAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int)]


def main():
    display = X.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 1
    opcode, event_base, error_base = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    major, minor = ctypes.c_int(1), ctypes.c_int(0)
    if not X.XkbQueryExtension(display, ctypes.byref(opcode), ctypes.byref(event_base),
                               ctypes.byref(error_base), ctypes.byref(major), ctypes.byref(minor)):
        print("the X server has no XKB", file=sys.stderr)
        return 1
    X.XkbSelectEvents(display, USE_CORE_KEYBOARD, 1 << BELL_NOTIFY, 1 << BELL_NOTIFY)
    root = X.XDefaultRootWindow(display)
    X.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
    X.XSync(display, 0)
    print("ready", flush=True)
    event = (ctypes.c_long * 24)()
    while True:
        X.XNextEvent(display, event)
        any_event = XkbAnyEvent.from_buffer(event)
        if any_event.type == event_base.value and any_event.xkb_type == BELL_NOTIFY:
            print("bell", flush=True)
        elif any_event.type == REPARENT_NOTIFY:
            reparent = XReparentEvent.from_buffer(event)
            if reparent.event == root and reparent.parent != root:
                print("window", reparent.window, flush=True)


if __name__ == "__main__":
    sys.exit(main())
