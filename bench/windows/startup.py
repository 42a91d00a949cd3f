#!/usr/bin/python3
"""quib.exe's start-up and peak memory under wine, against a minimal Win32 window.

    startup.py QUIB_EXE FLOOR_EXE PREFIX [RUNS]

Starts an X server of its own (Xvfb) with xfwm4, and in the wine prefix PREFIX (made on first
use) runs the two programs in turn, RUNS times each (5 unless given), after one unmeasured start
of each. For each start it takes:

  - start-up: from just before wine is started to the first picture of the program's main
    window that shows its painted content (quib.exe: the chart's black field with its three
    curves and the legend's colours; the floor: the label's text on the white client area),
    read with XGetImage every few milliseconds;
  - peak working set: the wine process's VmHWM (/proc/PID/status: the Windows process is that
    Unix process), read once the window has been painted and left alone for a second.

Prints each run, the medians, the ratios quib.exe / floor, and both programs' sizes. A figure,
not a test: nothing is asserted. quib.exe starts in a folder whose Birth.txt holds 1945-08-15,
so no message box comes before its window.
"""
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
TIMEOUT = 60.0

X = ctypes.CDLL("libX11.so.6")
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XOpenDisplay.restype = ctypes.c_void_p
X.XCloseDisplay.argtypes = [ctypes.c_void_p]
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XInternAtom.restype = ctypes.c_ulong
X.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
X.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XGetImage.restype = ctypes.c_void_p
X.XFree.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
X.XSetErrorHandler.argtypes = [ERROR_HANDLER]
X.XSetErrorHandler.restype = ctypes.c_void_p
# A window that goes while it is looked at is no error here: it is looked for again.
IGNORE_ERRORS = ERROR_HANDLER(lambda display, event: 0)

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
IS_VIEWABLE = 2


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def children(display, window):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not X.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent),
                        ctypes.byref(kids), ctypes.byref(count)):
        return []
    found = [kids[i] for i in range(count.value)]
    if kids:
        X.XFree(kids)
    return found


def pid_of(display, window, atom):
    kind, fmt = ctypes.c_ulong(), ctypes.c_int()
    items, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if X.XGetWindowProperty(display, window, atom, 0, 1, 0, 0, ctypes.byref(kind),
                            ctypes.byref(fmt), ctypes.byref(items), ctypes.byref(after),
                            ctypes.byref(data)) != 0 or not data.value:
        return None
    pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0] if items.value else None
    X.XFree(data)
    return pid


def main_window(display, pid, atom):
    """The viewable window of at least 300 x 200 pixels that the process owns, if any: the main
    window (menu bar and client area; wine's other windows of the process are 1 x 1)."""
    pending = children(display, X.XDefaultRootWindow(display))
    while pending:
        window = pending.pop()
        if pid_of(display, window, atom) == pid:
            attributes = WindowAttributes()
            if (X.XGetWindowAttributes(display, window, ctypes.byref(attributes))
                    and attributes.map_state == IS_VIEWABLE
                    and attributes.width >= 300 and attributes.height >= 200):
                return window, attributes.width, attributes.height
        else:
            pending += children(display, window)  # a window manager's frame holds the client
    return None


def pixels(display, window, width, height):
    """The window's red, green and blue channels, each as bytes row by row, or None when the
    window cannot be read."""
    image_pointer = X.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not image_pointer:
        return None
    image = XImage.from_address(image_pointer)
    try:
        if image.bits_per_pixel != 32 or image.bytes_per_line != 4 * width:
            raise SystemExit(f"unexpected window image: {image.bits_per_pixel} bits per pixel, "
                             f"{image.bytes_per_line} bytes per line")
        data = ctypes.string_at(image.data, image.bytes_per_line * height)
        # Little-endian 32-bit pixels: blue, green, red, unused.
        return data[2::4], data[1::4], data[0::4]
    finally:
        X.XFree(image.data)
        X.XFree(image_pointer)


def matching(channels, tests):
    """How many pixels pass the three tests (one per channel, each a function of the value):
    each channel is mapped to 0 where its test passes, the three are OR-ed as big integers, and
    the zero bytes counted, all at C speed, so the window is read every few milliseconds."""
    combined = 0
    for channel, test in zip(channels, tests):
        table = bytes(0 if test(v) else 1 for v in range(256))
        combined |= int.from_bytes(channel.translate(table), "big")
    return combined.to_bytes(len(channels[0]), "big").count(0)


def colour(channels, rgb):
    return matching(channels, [lambda v, want=want: v == want for want in rgb])


def chart_painted(channels):
    """quib.exe: the chart's black field, its three curves and the swatches are there."""
    size = len(channels[0])
    return (colour(channels, (0, 0, 0)) * 5 >= size
            and min(colour(channels, c) for c in ((0, 128, 0), (255, 0, 0), (0, 0, 255))) >= 40)


def label_painted(channels):
    """The floor: a white client area with the label's dark text on it."""
    size = len(channels[0])
    return (colour(channels, (255, 255, 255)) * 2 >= size
            and matching(channels, [lambda v: v < 70] * 3) >= 20)


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def close_window(display, window):
    """Asks the window manager to close the window, as its close box does."""
    root = X.XDefaultRootWindow(display)
    event = ClientMessage(type=33, window=window, format=32,
                          message_type=X.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0))
    event.data[0], event.data[1] = 0, 2
    X.XSendEvent(display, root, 0, (1 << 19) | (1 << 20), ctypes.byref(event))
    X.XFlush(display)


def run_once(display, exe, painted, folder, env):
    atom = X.XInternAtom(display, b"_NET_WM_PID", 0)
    start = time.monotonic()
    process = subprocess.Popen([WINE, exe], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while True:
            if time.monotonic() - start > TIMEOUT:
                raise SystemExit(f"{exe} showed no painted window within {TIMEOUT:.0f} s")
            if process.poll() is not None:
                raise SystemExit(f"{exe} ended with status {process.returncode} before its window")
            found = main_window(display, process.pid, atom)
            if found:
                shown = pixels(display, *found)
                if shown and painted(shown):
                    break
            time.sleep(0.005)
        startup = time.monotonic() - start
        time.sleep(1.0)
        peak = status_kib(process.pid, "VmHWM")
        close_window(display, found[0])
        process.wait(timeout=TIMEOUT)
        return startup, peak
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def start_x(work):
    """Xvfb on a free display with xfwm4 managing it; (display name, processes)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=[write_end],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        raise SystemExit("Xvfb reported no display")
    name = ":" + number
    env = dict(os.environ, DISPLAY=name, XDG_CONFIG_HOME=os.path.join(work, "wm-config"))
    wm = subprocess.Popen(["xfwm4", "--compositor=off", "--sm-client-disable"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + TIMEOUT
    while subprocess.run(["xprop", "-display", name, "-root", "_NET_SUPPORTING_WM_CHECK"],
                         capture_output=True, text=True).stdout.find("window id") < 0:
        if time.monotonic() > deadline or wm.poll() is not None:
            raise SystemExit("xfwm4 did not take over the screen")
        time.sleep(0.05)
    return name, [wm, xvfb]


def make_prefix(prefix, env):
    if os.path.exists(os.path.join(prefix, ".complete")):
        return
    shutil.rmtree(prefix, ignore_errors=True)
    boot_env = dict(env)
    boot_env.pop("DISPLAY", None)
    print(f"Making the wine prefix {prefix} (once)", flush=True)
    subprocess.run([WINE, "wineboot", "--init"], env=boot_env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "--wait"], env=boot_env, check=True)
    open(os.path.join(prefix, ".complete"), "w").close()


def median(values):
    return statistics.median(values)


def main(argv):
    if len(argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    quib, floor = os.path.realpath(argv[1]), os.path.realpath(argv[2])
    prefix = os.path.realpath(argv[3])
    runs = int(argv[4]) if len(argv) == 5 else 5
    work = tempfile.mkdtemp(prefix="quib-bench-windows.")
    processes = []
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LANG="ja_JP.UTF-8",
               LC_ALL="ja_JP.UTF-8", WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    try:
        make_prefix(prefix, env)
        display_name, processes = start_x(work)
        env["DISPLAY"] = display_name
        # One wineserver for every start, kept running between them, as on a desktop where
        # wine's services are already up.
        server = subprocess.Popen([WINESERVER, "--persistent", "--foreground"], env=env)
        processes.insert(0, server)
        X.XSetErrorHandler(IGNORE_ERRORS)
        display = X.XOpenDisplay(display_name.encode())
        if not display:
            raise SystemExit(f"cannot open {display_name}")
        folder = os.path.join(work, "folder")
        os.mkdir(folder)
        with open(os.path.join(folder, "Birth.txt"), "w") as f:
            f.write("1945 8 15 ")
        programs = [("quib.exe", quib, chart_painted), ("floor", floor, label_painted)]
        results = {name: [] for name, _, _ in programs}
        for name, exe, painted in programs:  # wine's services and caches warmed
            run_once(display, exe, painted, folder, env)
        for i in range(runs):
            for name, exe, painted in programs:
                startup, peak = run_once(display, exe, painted, folder, env)
                results[name].append((startup, peak))
                print(f"run {i + 1} {name:8} start-up {startup * 1000:7.1f} ms   "
                      f"peak working set {peak / 1024:6.1f} MiB", flush=True)
        print()
        medians = {}
        for name, _, _ in programs:
            times = [s for s, _ in results[name]]
            peaks = [p for _, p in results[name]]
            medians[name] = (median(times), median(peaks))
            print(f"{name:8} median of {runs}: start-up {median(times) * 1000:7.1f} ms "
                  f"(min {min(times) * 1000:.1f}, max {max(times) * 1000:.1f}); peak working "
                  f"set {median(peaks) / 1024:.1f} MiB (min {min(peaks) / 1024:.1f}, "
                  f"max {max(peaks) / 1024:.1f})")
        q, f_ = medians["quib.exe"], medians["floor"]
        print(f"ratio quib.exe / floor: start-up {q[0] / f_[0]:.2f}, peak working set "
              f"{q[1] / f_[1]:.2f} ({(q[1] - f_[1]) / 1024:+.1f} MiB)")
        print(f"size: quib.exe {os.path.getsize(quib)} bytes, floor {os.path.getsize(floor)} bytes")
        X.XCloseDisplay(display)
        return 0
    finally:
        subprocess.run([WINESERVER, "--kill"], env=env, stderr=subprocess.DEVNULL)
        for process in processes:
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
