#!/usr/bin/env bash
# The real program under a window manager on a screen of 192 dots per inch (Xft.dpi), two device
# pixels to the logical one: the window is twice the designed size and its chart is drawn at
# that size, so its lines are one screen pixel wide (not two, as an enlarged picture would have
# them) and its day lines stand where the column formula puts them for the 784 pixel width.
# Usage: density.sh <quib executable> <directory for the screenshot>
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$0")/../lib/e2e-lib.sh"
[ -n "$E2E_WM" ] || fail "this script needs a window manager: set QUIB_E2E_WM to xfwm4 or openbox"
command -v xrdb >/dev/null || fail "xrdb is not installed (make deps installs x11-xserver-utils)"

printf '1945 8 15 ' >Birth.txt
start_xvfb
echo 'Xft.dpi: 192' | xrdb -merge
start_quib
win=$(wait_window '^Quib - ')

# 392 x 275 client pixels at 2 device pixels each; the chart is the top 784 x 242 of it.
W=784
H=242
# The map comes before the first paint: wait until the chart is there (its field black, its
# target line white).
chart_painted() {
    screenshot "$win"
    [ "$SHOT_W" -eq "$W" ] || return 1
    local top=$((SHOT_H - 550))
    [ "$top" -ge 0 ] && [ "$(pixel 5 $((top + 1)))" = "0 0 0" ] &&
        [ "$(pixel $((W / 2)) $((top + 1)))" = "255 255 255" ]
}
deadline=$((SECONDS + E2E_TIMEOUT))
until chart_painted; do
    [ "$SECONDS" -lt "$deadline" ] ||
        fail "no painted chart of $W pixels' width (last screenshot ${SHOT_W}x$SHOT_H)"
    sleep 0.1
done
cp "$WORK/shot.png" "$OUT/density-192dpi.png"

report=$(/usr/bin/python3 - "$WORK/shot.rgb" "$SHOT_W" "$SHOT_H" "$W" "$H" <<'PY'
import sys
path, sw, sh, W, H = sys.argv[1], *map(int, sys.argv[2:])
data = open(path, 'rb').read()
top = sh - 550
def px(x, y):
    o = ((top + y) * sw + x) * 3
    return tuple(data[o:o + 3])
SILVER, WHITE = (192, 192, 192), (255, 255, 255)
problems = []
lines = {i * W // 20 for i in range(20)}
for x in range(W):
    silver = sum(px(x, y) in (SILVER, WHITE) for y in range(H) if y != H // 2)
    if x in lines and silver < H // 2:
        problems.append(f"day line at column {x} has only {silver} pixels")
    if x not in lines and silver:
        problems.append(f"column {x}, between day lines, has {silver} line pixels")
# The axis: white wherever no curve crosses it, never black or silver.
for x in range(W):
    if px(x, H // 2) in ((0, 0, 0), SILVER):
        problems.append(f"axis row {H // 2} is {px(x, H // 2)} at column {x}")
for y in (H // 2 - 1, H // 2 + 1):
    white = sum(px(x, y) == WHITE for x in range(W) if x != W // 2)
    if white:
        problems.append(f"row {y} beside the axis has {white} white pixels")
print("\n".join(problems[:20]))
PY
)
[ -z "$report" ] || fail "the chart's lines are not one device pixel wide:
$report"

press "$win" alt+F4
expect_exit_zero
echo "$E2E_WM at 192 dpi: a $W x $H chart with one-pixel day lines at (i x $W) div 20 and a one-pixel axis"
