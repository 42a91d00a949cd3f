#!/usr/bin/env bash
# The real program around its chart, driven with the pointer and the keyboard as a user does:
# the tooltip of the column under the pointer (read over AT-SPI), moving on to another column and
# leaving the chart; Ctrl+C, the chart's context menu from a right click and from the Menu key,
# each read back with xclip as picture and as text; the wheel as the day-step buttons. At the end
# the window is pixel for pixel what it was before any of this.
# Birth date 1945-08-15, today 2000-05-15.
# Usage: outlook.sh <quib executable> <directory for the record: the screen with a tooltip, the
# copied picture and text>
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$0")/../lib/e2e-lib.sh"

PYTHON=/usr/bin/python3
for tool in xclip compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done
"$PYTHON" -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (make deps installs python3-pyatspi)"

CLIP_PID=""
trap '[ -z "$CLIP_PID" ] || kill "$CLIP_PID" 2>/dev/null || true; cleanup' EXIT

outlook() { E2E_TIMEOUT=$E2E_TIMEOUT "$PYTHON" "$E2E_LIB_DIR/outlook.py" "$@"; }

printf '1945 8 15 ' >Birth.txt
start_xvfb
start_a11y_bus
start_quib
win=$(wait_window '^Quib - ')

# The window is up once it shows the chart: the white target line on column 196 and the blue
# curve's vertex of the target date (row 71). The client area lies under the menu bar.
TOP=0
chart_drawn() {
    screenshot "$win"
    TOP=$((SHOT_H - 275))
    [ "$TOP" -gt 0 ] && [ "$(pixel 196 $((TOP + 100)))" = "255 255 255" ] &&
        [ "$(pixel 196 $((TOP + 71)))" = "0 0 255" ]
}
wait_for "the main window shows no chart" chart_drawn
outlook label 2000/05/15 || fail "the date label is not on the accessibility bus"
# The window at rest, active as it is while the user works in it.
if [ -n "$E2E_WM" ]; then
    timeout "$E2E_TIMEOUT" xdotool windowactivate --sync "$win" || fail "$E2E_WM did not activate the main window"
else
    xdotool windowfocus --sync "$win"
fi
# Activation repaints the focused button; the window has settled when two shots agree.
screenshot "$win"
cp "$WORK/shot.png" "$WORK/at-rest.png"
settled() {
    sleep 0.2
    screenshot "$win"
    [ "$(compare -metric AE "$WORK/shot.png" "$WORK/at-rest.png" null: 2>&1)" = 0 ] && return 0
    cp "$WORK/shot.png" "$WORK/at-rest.png"
    return 1
}
wait_for "the activated window does not settle" settled

# Points at client coordinates of the main window.
point() { xdotool mousemove --window "$win" "$1" $((TOP + $2)); }

# Values on hover: the column of 2000-05-16, then that of 2000-05-17, then off the chart.
point 150 200
point 213 40
outlook tip $'2000年5月16日\n身体：要注意（+14%・下降）\n感情：好調（+97%・上昇）\n知性：要注意（0%・上昇）' ||
    fail "no tooltip for the column of 2000-05-16"
# The screen with the tooltip, for the record.
import -window root "$OUT/tooltip.png"
point 237 44
outlook tip $'2000年5月17日\n身体：要注意（-14%・下降）\n感情：好調（+100%・下降）\n知性：好調（+19%・上昇）' ||
    fail "the tooltip did not follow the pointer to the column of 2000-05-17"
point 60 170
outlook no-tip || fail "the tooltip stayed after the pointer left the chart"

# What is on the clipboard: both kinds in one entry, the picture as the window shows the chart.
SUMMARY=$'対象日：2000年5月15日\n誕生日：1945年8月15日\n身体：好調（+40%・下降）、次の要注意日：2000年5月16日（翌日）\n感情：好調（+90%・上昇）、次の要注意日：2000年5月24日（対象日の9日後）\n知性：不調（-19%・上昇）、次の要注意日：2000年5月16日（翌日）'
clear_clipboard() {
    [ -z "$CLIP_PID" ] || kill "$CLIP_PID" 2>/dev/null || true
    printf 'empty' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    CLIP_PID=$!
    cleared() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = empty ]; }
    wait_for "xclip did not take the clipboard" cleared
}
copied() {
    local targets
    targets=$(xclip -o -selection clipboard -t TARGETS 2>/dev/null) || return 1
    grep -qx 'image/png' <<<"$targets" && grep -qx 'text/plain' <<<"$targets"
}
expect_copied() { # <how>
    wait_for "$1: the clipboard holds no picture and text: $(xclip -o -selection clipboard -t TARGETS 2>&1 | tr '\n' ' ')" copied
    local text
    text=$(xclip -o -selection clipboard -t text/plain)
    [ "$text" = "$SUMMARY" ] || fail "$1: the clipboard's text is '$text'"
    xclip -o -selection clipboard -t image/png >"$WORK/copied.png"
    [ "$(identify -format '%wx%h' "$WORK/copied.png")" = 392x121 ] ||
        fail "$1: the copied picture is $(identify -format '%wx%h' "$WORK/copied.png")"
    convert "$WORK/at-rest.png" -crop "392x121+0+$TOP" +repage "$WORK/chart.png"
    local differing
    differing=$(compare -metric AE "$WORK/copied.png" "$WORK/chart.png" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "$1: $differing pixels of the copied picture differ from the chart on screen"
}

clear_clipboard
press "$win" ctrl+c
expect_copied "Ctrl+C"
cp "$WORK/copied.png" "$OUT/copied-chart.png"
xclip -o -selection clipboard -t text/plain >"$OUT/copied-text.txt"

# A right click on the chart opens the menu; its mnemonic C copies.
program_windows() { { xdotool search --onlyvisible --classname '^quib$' 2>/dev/null || true; } | wc -l; }
before=$(program_windows)
menu_open() { [ "$(program_windows)" -gt "$before" ]; }
menu_closed() { [ "$(program_windows)" -eq "$before" ]; }
clear_clipboard
point 100 30
xdotool click 3
wait_for "a right click on the chart opened no menu" menu_open
xdotool key c
wait_for "the menu did not close" menu_closed
expect_copied "right click, C"

# The Menu key opens it from the keyboard on its first item; Enter copies.
clear_clipboard
press "$win" Menu
wait_for "the Menu key opened no menu" menu_open
xdotool key Return
wait_for "the menu did not close" menu_closed
expect_copied "Menu key, Enter"

# The wheel over the chart: a notch down is ">", a notch up "<", with the reset controls.
point 150 50
xdotool click 5
outlook label 2000/05/16 || fail "a notch down did not step to 2000-05-16"
outlook enabled 今日に戻す 1 || fail "a notch down to tomorrow left 今日に戻す disabled"
xdotool click 4
outlook label 2000/05/15 || fail "a notch up did not step back to 2000-05-15"
outlook enabled 今日に戻す 0 || fail "a notch up onto today left 今日に戻す enabled"
xdotool click 4
outlook label 2000/05/14 || fail "a notch up did not step to 2000-05-14"
xdotool click 5

# Back on today with the pointer off the chart: the same pixels as before any of this.
outlook label 2000/05/15 || fail "a notch down did not step back to 2000-05-15"
point 60 170
outlook no-tip || fail "a tooltip is still shown"
same_as_at_rest() {
    screenshot "$win"
    [ "$(compare -metric AE "$WORK/shot.png" "$WORK/at-rest.png" null: 2>&1)" = 0 ]
}
wait_for "the window differs from the window at rest: $(compare -metric AE "$WORK/shot.png" "$WORK/at-rest.png" null: 2>&1) pixels" same_as_at_rest

press "$win" alt+F4
expect_exit_zero
echo "outlook: tooltips follow the pointer, Ctrl+C and the chart's menu copy picture and text," \
    "the wheel steps as < and >, the window at rest unchanged"
