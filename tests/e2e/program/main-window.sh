#!/usr/bin/env bash
# The real program in an X server: a birth date file of 1945-08-15, today 2000-05-15.
# Checks the title and the chart's and swatches' pixels in a screenshot, then Alt+F4.
# Usage: main-window.sh <quib executable> <directory for the screenshot>
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$0")/../lib/e2e-lib.sh"

printf '1945 8 15 ' >Birth.txt
start_xvfb
start_quib
win=$(wait_window '^Quib - ')

title=$(xdotool getwindowname "$win")
[ "$title" = "Quib - 誕生日1945年8月15日" ] || fail "title is '$title'"

wait_painted "$win" main-window main_window_painted
cp "$WORK/shot.png" "$OUT/main-window.png"
# The client area, 392 x 275, lies under the menu bar at the bottom of the window.
[ "$SHOT_W" -eq 392 ] || fail "window is $SHOT_W pixels wide"
top=$((SHOT_H - 275))
[ "$top" -gt 0 ] || fail "window is only $SHOT_H pixels high"

failures=0
check() { # check <client x> <client y> <R G B> <what>
    local got=${SHOT_PIXELS[($2 + top) * SHOT_W + $1]}
    if [ "$got" != "$3" ]; then
        echo "pixel ($1, $2), $4: expected $3, got $got" >&2
        failures=$((failures + 1))
    fi
}
BLACK="0 0 0" SILVER="192 192 192" WHITE="255 255 255"
GREEN="0 128 0" RED="255 0 0" BLUE="0 0 255"

# The field, the day lines, the axis on row 60 and the target line on column 196.
check 10 20 "$BLACK" field
check 10 90 "$BLACK" field
check 384 110 "$BLACK" field
for x in 19 39 58 78 98 117 137 156 176 215 235 254 274 294 313 333 352 372; do
    check "$x" 100 "$SILVER" "day line" # no vertex of any curve lies on row 100
done
check 19 80 "$SILVER" "day line"
check 300 60 "$WHITE" axis
check 100 60 "$WHITE" axis
check 196 100 "$WHITE" "target line"
check 196 120 "$WHITE" "target line"
# Vertices: day 19987 + i at column i. Blue is drawn last, so every blue vertex inside the
# bitmap shows; the green and red ones are those no later curve passes through.
check 0 60 "$GREEN" "physical, day 0 of 23"
check 39 29 "$GREEN" "physical, day 2"
check 117 0 "$GREEN" "physical, day 6"
check 156 22 "$RED" "emotional, day 3 of 28"
check 235 0 "$RED" "emotional, day 7"
blue_rows=(112 117 120 120 119 115 109 102 93 82 71 60 49 38 27 18 11 5 1 0)
for i in $(seq 0 19); do
    check $((i * 392 / 20)) "${blue_rows[$i]}" "$BLUE" "intellectual, column $i"
done
# The swatches: row 8 of each 50 x 16 image, white above and below.
for sw in "42 $GREEN" "175 $RED" "308 $BLUE"; do
    set -- $sw
    left=$1
    colour="$2 $3 $4"
    for dx in 0 1 25 48 49; do
        check $((left + dx)) 200 "$colour" "swatch at $left"
        check $((left + dx)) 199 "$WHITE" "above the swatch at $left"
        check $((left + dx)) 201 "$WHITE" "below the swatch at $left"
    done
    check $((left + 50)) 200 "$WHITE" "right of the swatch at $left"
done
[ "$failures" -eq 0 ] || fail "$failures pixels differ"

press "$win" alt+F4
expect_exit_zero
echo "main window: title, chart, swatches and Alt+F4 as expected"
