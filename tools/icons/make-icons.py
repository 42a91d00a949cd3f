#!/usr/bin/env python3
"""Writes the launcher icons packaging/icons/quib-<size>.png from the program's 32 x 32 icon.

    tools/icons/make-icons.py            writes them
    tools/icons/make-icons.py --check    fails unless the files there are what it would write

The program's own icon, src/quib.xpm (a card with three waves in 16 colours), is the picture.
At 32 pixels it is copied as it is; at 64, 128 and 256 each of its pixels becomes a 2 x 2,
4 x 4 or 8 x 8 block. At 16, 24 and 48 pixels, sizes that are no whole multiple, the same
shapes are drawn anew at that size: the rounded card with its one-pixel grey border, the three
grey axes and the three waves, traced from the 32-pixel icon (drawn at 32 pixels this tracing
differs from the icon in 13 pixels of 1,024), in the icon's own colours, without smoothing.
The output is the same for the same input, byte for byte.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = os.path.join(ROOT, "src", "quib.xpm")
OUT = os.path.join(ROOT, "packaging", "icons")

# The traced picture, in the 32-pixel icon's coordinates (pixel i spans i to i + 1).
CARD = (1.0, 1.0, 31.0, 31.0)  # left, top, right, bottom of the card's outer edge
CORNER = 6.0                   # radius of its rounded corners
WAVES_FROM, WAVES_TO = 4.0, 28.0
# Each wave: its colour key, the middle of its stroke, amplitude, period, where it crosses
# its middle going up, and the row of its axis.
WAVES = [
    ("g", 10.0, 3.0, 17.0, 4.75, 9.5),
    ("r", 17.0, 3.0, 20.0, 5.0, 16.5),
    ("b", 24.0, 3.0, 23.0, 5.25, 23.5),
]
# The waves' stroke, in pixels of the size drawn: as heavy as the icon's two pixels at 32.
STROKE = {16: 0.5, 24: 1.0, 48: 3.0}
ENLARGED = (64, 128, 256)


def read_xpm(path):
    """Rows of colour keys and the keys' RGBA colours, for a one-character-per-pixel XPM."""
    strings = []
    for line in open(path, encoding="ascii"):
        line = line.strip()
        if line.startswith('"'):
            strings.append(line[1:line.rindex('"')])
    width, height, count, per_pixel = map(int, strings[0].split())
    if per_pixel != 1:
        sys.exit("%s: one character per pixel expected" % path)
    colours = {}
    for entry in strings[1:1 + count]:
        value = entry.split()[-1]
        colours[entry[0]] = (0, 0, 0, 0) if value == "None" else (
            int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    rows = strings[1 + count:1 + count + height]
    if len(rows) != height or any(len(row) != width for row in rows):
        sys.exit("%s: not %d x %d" % (path, width, height))
    return rows, colours


def trace(size):
    """The picture drawn anew at size x size pixels, as rows of colour keys."""
    scale = size / 32.0
    rows = [["."] * size for _ in range(size)]
    left, top, right, bottom = (edge * scale for edge in CARD)
    radius = CORNER * scale

    def on_card(x, y, inset):
        px, py = x + 0.5, y + 0.5
        l, t, r, b = left + inset, top + inset, right - inset, bottom - inset
        rad = max(radius - inset, 0.0)
        if not (l <= px <= r and t <= py <= b):
            return False
        cx = min(max(px, l + rad), r - rad)
        cy = min(max(py, t + rad), b - rad)
        return (px - cx) ** 2 + (py - cy) ** 2 <= rad * rad

    for y in range(size):
        for x in range(size):
            if on_card(x, y, 0.0):
                rows[y][x] = "k"
            if on_card(x, y, 1.0):
                rows[y][x] = "w"
    first, last = round(WAVES_FROM * scale), round(WAVES_TO * scale)
    for _, _, _, _, _, axis in WAVES:
        y = math.floor(axis * scale)
        for x in range(first, last):
            rows[y][x] = "s"
    stroke = STROKE[size]
    for key, middle, amplitude, period, rising, _ in WAVES:
        for x in range(first, last):
            # The stroke covers the rows the curve passes through across this column.
            ys = [(middle - amplitude * math.sin(2 * math.pi * ((x + k / 8.0) / scale - rising)
                                                  / period)) * scale for k in range(9)]
            low, high = min(ys) - stroke / 2, max(ys) + stroke / 2
            y0, y1 = math.ceil(low - 0.45), math.floor(high - 0.55)
            if y1 < y0:
                y0 = y1 = math.floor((low + high) / 2)
            for y in range(y0, y1 + 1):
                rows[y][x] = key
    return ["".join(row) for row in rows]


def enlarge(rows, factor):
    return ["".join(key * factor for key in row) for row in rows for _ in range(factor)]


def png(rows, colours):
    """An 8-bit RGBA PNG without time stamps or other chunks that would vary."""
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\0" + b"".join(bytes(colours[key]) for key in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit(__doc__)
    icon, colours = read_xpm(SOURCE)
    if len(icon) != 32:
        sys.exit("%s: the icon is not 32 x 32" % SOURCE)
    pictures = {32: icon}
    pictures.update({size: trace(size) for size in STROKE})
    pictures.update({size: enlarge(icon, size // 32) for size in ENLARGED})
    stale = []
    if not check:
        os.makedirs(OUT, exist_ok=True)
    for size in sorted(pictures):
        path = os.path.join(OUT, "quib-%d.png" % size)
        data = png(pictures[size], colours)
        if check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(os.path.relpath(path, ROOT))
        else:
            with open(path, "wb") as out:
                out.write(data)
            print(os.path.relpath(path, ROOT))
    if stale:
        sys.exit("not what %s draws from %s: %s" % (
            os.path.relpath(__file__, ROOT), os.path.relpath(SOURCE, ROOT), " ".join(stale)))


if __name__ == "__main__":
    main(sys.argv)
