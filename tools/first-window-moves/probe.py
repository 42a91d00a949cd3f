#!/usr/bin/python3
"""Records where the program's windows are on the screen from the moment they are created, and
summarises how far each window moved once it could be seen. Used by first-window-moves.sh.

    probe.py watch CLASS   prints "ready" on standard error once it watches the display, then
                           follows every top-level window whose WM_CLASS instance is CLASS; on
                           SIGTERM writes one JSON line per window to standard output: its title
                           and each state it went through (milliseconds since the probe started,
                           whether viewable, the client area's place and size on the root window,
                           the frame extents left, right, top, bottom or null)
    probe.py summarise SCREEN_W SCREEN_H FILE...
                           reads the JSON lines of several runs (one file per run) and prints, for
                           each kind of window (the start-up box "Quib", the main window "Quib -
                           ..."), how many runs saw it move after it became viewable, how far, and
                           where it came to rest against the screen's centre

A move is a change of the client area's place on the screen while the window is viewable and
framed: the contents jump, title bar with them. The state is sampled on every event the window, its frame or
the root window's children produce, so a place held for a millisecond is seen too.
"""
import ctypes
import json
import os
import select
import signal
import sys
import time

# libX11 as the end-to-end tests declare it, with the calls only this probe makes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)),
                                "../../tests/e2e/lib"))
from x11 import IS_VIEWABLE, PROPERTY_CHANGE, STRUCTURE_NOTIFY, SUBSTRUCTURE_NOTIFY, X  # noqa: E402,E501

X.XConnectionNumber.argtypes = [ctypes.c_void_p]
X.XPending.argtypes = [ctypes.c_void_p]
X.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]

CREATE_NOTIFY = 16
DESTROY_NOTIFY = 17
ANY_PROPERTY_TYPE = 0


class AnyEvent(ctypes.Structure):
    """The head every XEvent shares; for XCreateWindowEvent the parent then the new window and
    its geometry, then override_redirect; padded to the size of any X event."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("second", ctypes.c_ulong), ("geometry", ctypes.c_int * 5),
                ("override_redirect", ctypes.c_int), ("pad", ctypes.c_long * 14)]


class WindowAttributes(ctypes.Structure):
    """XWindowAttributes up to map_state; the rest is room."""
    _fields_ = [("geometry", ctypes.c_int * 6), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("classes", ctypes.c_int * 4),
                ("planes", ctypes.c_ulong * 2), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("pad", ctypes.c_long * 8)]


IGNORE_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


def get_property(display, window, atom):
    """The property's raw items as bytes and its format, or (None, 0)."""
    actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
    count, remaining, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    X.XGetWindowProperty(display, window, atom, 0, 1024, 0, ANY_PROPERTY_TYPE,
                         ctypes.byref(actual_type), ctypes.byref(actual_format),
                         ctypes.byref(count), ctypes.byref(remaining), ctypes.byref(data))
    if not data:
        return None, 0
    try:
        fmt = actual_format.value
        size = {8: 1, 16: ctypes.sizeof(ctypes.c_short), 32: ctypes.sizeof(ctypes.c_long)}[fmt]
        return ctypes.string_at(data, count.value * size), fmt
    finally:
        X.XFree(data)


def watch(wanted_class):
    display = X.XOpenDisplay(None)
    if not display:
        sys.exit("probe: cannot open the display")
    X.XSetErrorHandler(ctypes.cast(IGNORE_ERRORS, ctypes.c_void_p))
    root = X.XDefaultRootWindow(display)
    atoms = {name: X.XInternAtom(display, name.encode(), 0)
             for name in ("WM_CLASS", "_NET_WM_NAME", "_NET_FRAME_EXTENTS")}
    X.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
    X.XSync(display, 0)
    start = time.monotonic()
    print("ready", file=sys.stderr, flush=True)

    candidates = {}  # window: its record once known to be the program's, else None
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))

    def record_of(window):
        record = candidates.get(window)
        if record is None:
            wm_class, _ = get_property(display, window, atoms["WM_CLASS"])
            if not wm_class:
                return None
            if wm_class.split(b"\0")[0].decode(errors="replace") != wanted_class:
                del candidates[window]
                return None
            record = candidates[window] = {"window": window, "title": "", "states": []}
        return record

    def sample(record):
        window = record["window"]
        title, _ = get_property(display, window, atoms["_NET_WM_NAME"])
        if title:
            record["title"] = title.decode(errors="replace")
        attributes = WindowAttributes()
        if not X.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
            return
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        X.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                ctypes.byref(child))
        raw, fmt = get_property(display, window, atoms["_NET_FRAME_EXTENTS"])
        extents = None
        if raw and fmt == 32 and len(raw) == 4 * ctypes.sizeof(ctypes.c_long):
            extents = list((ctypes.c_long * 4).from_buffer_copy(raw))
        state = [attributes.map_state == IS_VIEWABLE, x.value, y.value,
                 attributes.geometry[2], attributes.geometry[3], extents]
        states = record["states"]
        if not states or states[-1][1:] != state:
            states.append([round((time.monotonic() - start) * 1000, 1)] + state)

    fd = X.XConnectionNumber(display)
    event = AnyEvent()
    while not stopping:
        try:
            if not X.XPending(display):
                select.select([fd], [], [], 0.05)
                continue
        except InterruptedError:
            continue
        X.XNextEvent(display, ctypes.byref(event))
        if event.type == CREATE_NOTIFY and event.window == root and not event.override_redirect:
            candidates.setdefault(event.second, None)
            X.XSelectInput(display, event.second, STRUCTURE_NOTIFY | PROPERTY_CHANGE)
        for window in list(candidates):
            record = record_of(window)
            if record is not None:
                sample(record)
        if event.type == DESTROY_NOTIFY and event.window == event.second:
            pass  # the record stays: its last state is the last one seen
    for record in candidates.values():
        if record is not None and record["states"]:
            print(json.dumps({"title": record["title"], "states": record["states"]}))
    return 0


def kind_of(title):
    if title == "Quib":
        return "start-up box"
    if title.startswith("Quib - "):
        return "main window"
    return None


def outer(state):
    """Top-left, width and height of the window frame included (the client area if no frame
    has been told)."""
    _, _, x, y, w, h, extents = state
    left, right, top, bottom = extents or (0, 0, 0, 0)
    return x - left, y - top, w + left + right, h + top + bottom


def shown_states(states):
    """The states from the first viewable one that the window manager has framed and placed, up
    to the window's first hiding. Before it has told the frame, a window manager may still be
    framing the window, and KWin maps it with its client area at the screen's origin before
    it moves it to the place asked for: that state is the window manager's own (the program
    never asks for the origin for a window smaller than the screen). Where the window manager never tells a
    frame, from the first viewable state."""
    def placed(state):
        return state[1] and state[6] and state[2:4] != [0, 0]
    framed = any(placed(state) for state in states)
    shown = []
    for state in states:
        if shown and not state[1]:
            break
        if shown or placed(state) or (state[1] and not framed):
            shown.append(state)
    return shown


def summarise(screen_w, screen_h, files):
    kinds = {}
    for name in files:
        with open(name, encoding="utf-8") as run:
            for line in run:
                window = json.loads(line)
                kind = kind_of(window["title"])
                if kind is None:
                    continue
                shown = shown_states(window["states"])
                if not shown:
                    continue
                moves = []
                for before, after in zip(shown, shown[1:]):
                    if before[2:4] != after[2:4]:
                        moves.append((after[2] - before[2], after[3] - before[3],
                                      after[0] - shown[0][0]))
                x, y, w, h = outer(shown[-1])
                off = (x - max((screen_w - w) // 2, 0), y - max((screen_h - h) // 2, 0))
                kinds.setdefault(kind, []).append({"moves": moves, "off": off,
                                                   "extents": shown[-1][6]})
    for kind in ("start-up box", "main window"):
        runs = kinds.get(kind, [])
        moved = [run for run in runs if run["moves"]]
        sizes = sorted({f"{dx:+d},{dy:+d}" for run in moved for dx, dy, _ in run["moves"]})
        after = [ms for run in moved for _, _, ms in run["moves"]]
        most = max((len(run["moves"]) for run in runs), default=0)
        offs = sorted({f"{dx:+d},{dy:+d}" for run in runs for dx, dy in [run["off"]]})
        extents = sorted({str(run["extents"]) for run in runs})
        print(f"{kind}: {len(runs)} starts, {len(moved)} moved after showing"
              f" (at most {most} moves in a start)"
              + (f", by {' '.join(sizes)} px, {min(after):.0f}-{max(after):.0f} ms after showing"
                 if moved else "")
              + f"; at rest off centre by {' '.join(offs) or '-'}; frames {' '.join(extents)}")
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "watch":
        return watch(argv[2])
    if len(argv) >= 5 and argv[1] == "summarise":
        return summarise(int(argv[2]), int(argv[3]), argv[4:])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
