#!/usr/bin/python3
"""What the Windows end-to-end scripts read from screenshots and from wine's output.

    shot.py chart SHOT          prints "x y w h": the chart in a screenshot of the main window,
                                the band of rows that are mostly black (the chart's field),
                                across the window's width; exits 1 when there is none
    shot.py same SHOT x y w h PPM
                                compares the screenshot's rectangle with the top-left w x h of
                                the PPM (render-chart's picture); prints how many pixels differ
                                and the first few; exits 1 when any does
    shot.py band SHOT x y w h   prints a digest of the rectangle's pixels
    shot.py menu SHOT           prints the state of each text item of a menu's popup, top to
                                bottom: enabled, disabled or highlighted (separators skipped)
    shot.py red SHOT            prints how many pixels are the red of the stop icon
    shot.py boxes LOG           prints the text of every message box wine traced (WINEDEBUG
                                trace+msgbox: MSGBOX_OnInit's debugstr_w of the text), one a
                                line, in order

SHOT is any picture ImageMagick reads.
"""
import hashlib
import re
import subprocess
import sys


def read_ppm(data):
    """(width, height, bytes of RGB) of a binary PPM."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


class Picture:
    def __init__(self, path):
        if path.endswith(".ppm"):
            with open(path, "rb") as f:
                data = f.read()
        else:
            data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                                  stdout=subprocess.PIPE).stdout
        self.width, self.height, self.rgb = read_ppm(data)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def row(self, y, x=0, w=None):
        w = self.width - x if w is None else w
        i = (y * self.width + x) * 3
        return [tuple(self.rgb[i + 3 * k:i + 3 * k + 3]) for k in range(w)]


def chart(shot):
    # The chart's field is black between its one-pixel lines: its rows are mostly black, but for
    # its white axis, and no other part of the window (menu bar, labels, buttons) has such rows.
    rows = [y for y in range(shot.height)
            if sum(1 for p in shot.row(y) if p == (0, 0, 0)) * 4 >= shot.width]
    if not rows:
        return None
    runs, start = [], rows[0]
    for a, b in zip(rows, rows[1:] + [None]):
        if b is None or b > a + 2:  # a gap of one row (the axis) stays inside the chart
            runs.append((start, a + 1))
            start = b
    top, bottom = max(runs, key=lambda run: run[1] - run[0])
    return 0, top, shot.width, bottom - top


def same(shot, x, y, w, h, picture):
    if picture.width < w or picture.height < h:
        print(f"the picture is {picture.width} x {picture.height}, smaller than {w} x {h}")
        return 1
    if x + w > shot.width or y + h > shot.height:
        print(f"the rectangle {w} x {h} at {x},{y} leaves the {shot.width} x {shot.height} shot")
        return 1
    differ = []
    for j in range(h):
        seen, want = shot.row(y + j, x, w), picture.row(j, 0, w)
        differ += [(i, j, seen[i], want[i]) for i in range(w) if seen[i] != want[i]]
    print(f"{len(differ)} of {w * h} pixels differ")
    for i, j, seen, want in differ[:8]:
        print(f"  ({i}, {j}): shown {seen}, drawn {want}")
    return 1 if differ else 0


def menu(shot):
    # Inside the popup's frame, rows that hold anything but the background make bands: a text
    # item (a dozen rows and more) or a separator (a line or two). Enabled text has dark ink
    # (black, and dark grey at its smoothed edges), disabled text only mid grey (128 and
    # lighter), the highlighted item a coloured background.
    border = 3
    inner = [shot.row(y, border, shot.width - 2 * border)
             for y in range(border, shot.height - border)]
    counts = {}
    for r in inner:
        for p in r:
            counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    bands, start = [], None
    for y, r in enumerate(inner + [[background]]):
        busy = any(p != background for p in r)
        if busy and start is None:
            start = y
        elif not busy and start is not None:
            bands.append(inner[start:y])
            start = None
    states = []
    for band in bands:
        pixels = [p for r in band for p in r]
        coloured = sum(1 for r, g, b in pixels if b > 150 and b - r > 60)
        dark = sum(1 for p in pixels if max(p) <= 110)
        if coloured * 3 >= len(pixels):
            states.append("highlighted")
        elif len(band) <= 3:
            continue
        else:
            states.append("enabled" if dark >= 5 else "disabled")
    return states


def red(shot):
    return sum(1 for y in range(shot.height) for r, g, b in shot.row(y)
               if r >= 180 and g <= 90 and b <= 90)


ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}


def decode(text):
    # wine's debugstr_w: printable ASCII as is, a few C escapes, every other unit as \XXXX.
    return re.sub(r'\\([0-9a-fA-F]{4}|.)',
                  lambda m: chr(int(m.group(1), 16)) if len(m.group(1)) == 4
                  else ESCAPES.get(m.group(1), m.group(1)), text)


def boxes(log):
    try:
        with open(log, "rb") as f:
            lines = f.read().decode("ascii", "replace").splitlines()
    except FileNotFoundError:  # the program not started yet
        return []
    found = []
    for line in lines:
        m = re.search(r':trace:msgbox:MSGBOX_OnInit L"(.*)"$', line)
        if m:
            found.append(decode(m.group(1)))
    return found


def main(argv):
    what = argv[1] if len(argv) > 1 else ""
    if what == "chart" and len(argv) == 3:
        found = chart(Picture(argv[2]))
        if not found:
            return 1
        print(*found)
        return 0
    if what == "same" and len(argv) == 8:
        x, y, w, h = map(int, argv[3:7])
        return same(Picture(argv[2]), x, y, w, h, Picture(argv[7]))
    if what == "band" and len(argv) == 7:
        shot = Picture(argv[2])
        x, y, w, h = map(int, argv[3:7])
        digest = hashlib.md5()
        for j in range(h):
            digest.update(bytes(v for p in shot.row(y + j, x, w) for v in p))
        print(digest.hexdigest())
        return 0
    if what == "menu" and len(argv) == 3:
        print(*menu(Picture(argv[2])))
        return 0
    if what == "red" and len(argv) == 3:
        print(red(Picture(argv[2])))
        return 0
    if what == "boxes" and len(argv) == 3:
        for text in boxes(argv[2]):
            print(text)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
