#!/usr/bin/env bash
# The main window under a window manager (QUIB_E2E_WM, see e2e-lib.sh): the window manager offers
# to maximise it, and to resize it only where it will not offer the one without the other (or
# offers resizing whatever the program asks); a resize that is not a maximise is undone.
# Maximised with wmctrl, the chart is drawn again at once across the whole client width, the date
# under its middle; after ">" and a restore without refresh the chart is whole and the date in
# view; "<" then brings back the chart of the start.
# Prints what the window manager allows for the record.
# Usage: maximise.sh <quib executable>
QUIB=$(realpath "$1")
source "$(dirname "$0")/../lib/e2e-lib.sh"
[ -n "$E2E_WM" ] || fail "this script needs a window manager: set QUIB_E2E_WM"
command -v wmctrl >/dev/null || fail "wmctrl is not installed (make deps installs it)"

printf '1945 8 15 ' >Birth.txt
start_xvfb
start_quib
win=$(wait_window '^Quib - ')
wait_painted "$win" start main_window_painted
read -r NORMAL_W NORMAL_H <<<"$SHOT_W $SHOT_H"
[ "$NORMAL_W" -eq 392 ] || fail "the main window's client area is $NORMAL_W wide, not 392"
# The chart lies at the top of the client area, under the menu bar.
CHART_TOP=$((NORMAL_H - 275))
cp "$WORK/shot.png" "$WORK/normal.png"

# What the window manager lets the user do with the window.
actions=$(xprop -id "$win" -notype _NET_WM_ALLOWED_ACTIONS | sed -n 's/^_NET_WM_ALLOWED_ACTIONS = //p')
echo "$E2E_WM allows the main window: $actions"
for action in MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE CLOSE MOVE; do
    grep -qw "_NET_WM_ACTION_$action" <<<"$actions" || fail "$E2E_WM does not offer $action: $actions"
done
case "$E2E_WM" in
# These offer maximising without resizing, as the program asks.
xfwm4 | fluxbox)
    ! grep -qw _NET_WM_ACTION_RESIZE <<<"$actions" || fail "$E2E_WM offers to resize the main window: $actions" ;;
*) grep -qw _NET_WM_ACTION_RESIZE <<<"$actions" &&
    echo "$E2E_WM offers resizing with maximising: the program undoes a resize" ;;
esac

client_size() {
    xwininfo -id "$win" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}'
}
state_has() { xprop -id "$win" -notype _NET_WM_STATE | grep -q "$1"; }

# A resize by the window manager, as a drag on a border where it offers one: undone.
wmctrl -i -r "$win" -e 0,-1,-1,600,400
normal_size() { [ "$(client_size)" = "$NORMAL_W $NORMAL_H" ]; }
resized_seen=0
for _ in $(seq 20); do
    normal_size || resized_seen=1
    sleep 0.05
done
wait_for "the main window kept the size $E2E_WM resized it to: $(client_size)" normal_size
echo "$E2E_WM: a resize to 600x400 $([ $resized_seen = 1 ] && echo "was made, then undone" || echo "was not seen made")"

# Maximised: the client area grows; nothing is redrawn until the next refresh.
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
maximised() {
    state_has _NET_WM_STATE_MAXIMIZED_HORZ && state_has _NET_WM_STATE_MAXIMIZED_VERT &&
        [ "$(client_size | cut -d' ' -f1)" -gt $((NORMAL_W * 2)) ]
}
wait_for "$E2E_WM did not maximise the main window: $(client_size)" maximised
# The chart across a width: its axis and target line white, its day lines silver at (i x W) div
# 20, black up to its right edge.
chart_spans() {
    [ "$SHOT_W" -eq "$1" ] || return 1
    in_region 0 "$CHART_TOP" "$SHOT_W" 121 '
        white = r == 255 && g == 255 && b == 255
        if (y == 60 && white) axis++
        if (x == int(w / 2) && white) target++
        if (r == 192 && g == 192 && b == 192) silver[x]++
        if (x >= w - 10 && r == 0 && g == 0 && b == 0) right++' '
        for (i = 0; i < 20; i++) if (i != 10 && silver[int(i * w / 20)] >= 60) lines++
        exit !(axis >= w * 3 / 4 && target >= 90 && lines == 19 && right >= 10 * 100)'
}
# The date label's black text centred under the chart, 144 pixels down the client area.
date_in_view() {
    local middle=$((SHOT_W / 2))
    in_region $((middle - 50)) $((CHART_TOP + 144)) 100 14 '
        if (r < 64 && g < 64 && b < 64) dark++' 'exit !(dark > 20)'
}
# Maximised: the chart is drawn again across the whole client width at once, from the last
# refresh, and the date stays under its middle.
wide_at_once() {
    [ "$SHOT_W" -gt $((NORMAL_W * 2)) ] && chart_spans "$SHOT_W" && date_in_view
}
wait_painted "$win" maximised wide_at_once
sleep 0.5
[ "$(client_size | cut -d' ' -f1)" -eq "$SHOT_W" ] || fail "the maximised window was resized again: $(client_size)"
WIDE_W=$SHOT_W

# A day forward (">", after "<" which has the focus): the refresh across the new width.
press "$win" Tab space
wide_refreshed() { chart_spans "$WIDE_W" && date_in_view; }
wait_painted "$win" maximised-refreshed wide_refreshed
echo "$E2E_WM: maximised to a client area of $(client_size), the chart ${SHOT_W} wide at once and after a refresh"

# Restored without a refresh: the designed size, the chart whole at its designed width and the
# date in view; a day back ("<") then shows the chart as it was at start.
wmctrl -i -r "$win" -b remove,maximized_vert,maximized_horz
wait_for "$E2E_WM did not restore the main window to ${NORMAL_W}x$NORMAL_H: $(client_size)" normal_size
restored_whole() { chart_spans "$NORMAL_W" && date_in_view; }
wait_painted "$win" restored restored_whole
press "$win" shift+Tab space
same_chart_as_at_start() {
    [ "$SHOT_W" -eq "$NORMAL_W" ] && [ "$SHOT_H" -eq "$NORMAL_H" ] || return 1
    local region="${NORMAL_W}x121+0+$CHART_TOP"
    convert "$WORK/normal.png" -crop "$region" +repage "$WORK/chart-then.png" &&
        convert "$WORK/shot.png" -crop "$region" +repage "$WORK/chart-now.png" &&
        [ "$(compare -metric AE "$WORK/chart-then.png" "$WORK/chart-now.png" null: 2>&1)" = 0 ]
}
wait_painted "$win" restored-refreshed same_chart_as_at_start

wm_close() { /usr/bin/python3 "$E2E_LIB_DIR/x11.py" close "$1" || fail "could not ask $E2E_WM to close window $1"; }
wm_close "$win"
expect_exit_zero
echo "$E2E_WM: the main window maximises and restores, keeps its size otherwise, and its chart spans the width"
