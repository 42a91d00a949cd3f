#!/usr/bin/python3
"""Listens for the X server's bell on $DISPLAY, which wine rings for MessageBeep: prints "ready"
once listening, then "bell" for each ring (XKB's bell notification), until ended."""
import ctypes
import sys

X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XOpenDisplay.restype = ctypes.c_void_p
X.XkbQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 5
X.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

USE_CORE_KEYBOARD = 0x100
BELL_NOTIFY = 8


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
    X.XSync(display, 0)
    print("ready", flush=True)
    event = (ctypes.c_long * 24)()
    while True:
        X.XNextEvent(display, event)
        any_event = XkbAnyEvent.from_buffer(event)
        if any_event.type == event_base.value and any_event.xkb_type == BELL_NOTIFY:
            print("bell", flush=True)


if __name__ == "__main__":
    sys.exit(main())
