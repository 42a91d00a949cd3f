#!/usr/bin/env bash
# The real program driven from the keyboard as a user would: a new birth date through
# "日付変更(&E)" and its dialog, saved through "File(&F)", Alt+F4; the file then holds the new
# date and the next start shows it. Then ">" clicked moves the chart one day to the left.
# Today is 2000-05-15.
# Usage: commands.sh <quib executable> <directory for the screenshots>
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$0")/../lib/e2e-lib.sh"

printf '1945 8 15 ' >Birth.txt
start_xvfb
start_quib
win=$(wait_window '^Quib - ')
[ "$(xdotool getwindowname "$win")" = "Quib - 誕生日1945年8月15日" ] || fail "unexpected first title"

# 日付変更(&E) -> 誕生日の変更, the first item of the menu.
open_menu alt+e
press "$win" Return
dlg=$(wait_window '^誕生日の変更$')
# The focus starts on OK; Tab goes to the year, the month and the day box, then Cancel and OK.
press "$dlg" Tab ctrl+a 1 9 9 0 Tab ctrl+a 7 Tab ctrl+a 4 Tab Tab Return
wait_title "Quib - 誕生日1990年7月4日"
[ "$(visible_window_count '^誕生日の変更$')" -eq 0 ] || fail "the date dialog is still shown"
[ "$(cat Birth.txt)" = "1945 8 15 " ] ||
    fail "Birth.txt changed before saving: '$(cat Birth.txt)'"

# File(&F) -> 変更した誕生日の保存, its first item, enabled by the change.
open_menu alt+f
press "$win" Return
saved() { [ "$(cat Birth.txt)" = "1990 7 4 " ]; }
wait_for "Birth.txt did not get the saved date" saved
press "$win" alt+F4
expect_exit_zero
# Exactly the three numbers, each followed by one space, and nothing else.
[ "$(od -An -tx1 Birth.txt | tr -d ' \n')" = "313939302037203420" ] ||
    fail "Birth.txt holds '$(od -An -c Birth.txt)'"

# The next start reads the saved date.
start_quib
win=$(wait_window '^Quib - ')
title=$(xdotool getwindowname "$win")
[ "$title" = "Quib - 誕生日1990年7月4日" ] || fail "after the restart the title is '$title'"

# ">" moves the target date to 2000-05-16: every vertex moves one column to the left.
wait_painted "$win" commands-before main_window_painted
cp "$WORK/shot.png" "$OUT/commands-before.png"
before_pixels=("${SHOT_PIXELS[@]}")
top=$((SHOT_H - 275)) # the client area lies under the menu bar
# The chart's pixels alone: the button under the pointer changes first, as it is pressed.
chart_pixels() { convert "$WORK/shot.png" -crop "${SHOT_W}x121+0+$top" +repage rgb:- | md5sum; }
chart_before=$(chart_pixels)
# The centre of ">", 25 x 25 at (248, 160) in the client area.
xdotool mousemove --window "$win" 260 $((top + 172)) click 1
chart_redrawn() { main_window_painted && [ "$(chart_pixels)" != "$chart_before" ]; }
wait_painted "$win" commands-after chart_redrawn
cp "$WORK/shot.png" "$OUT/commands-after.png"
[ "$(xdotool getwindowname "$win")" = "Quib - 誕生日1990年7月4日" ] || fail "the title changed"

# Rows of the chart (H = 121) by day of the cycle, for the periods 23, 28 and 33.
rows23=(60 44 29 16 6 1 0 3 11 22 36 52 68 84 98 109 117 120 119 114 104 91 76)
rows28=(60 47 34 22 13 5 1 0 1 5 13 22 34 47 60 73 86 98 107 115 119 121 119 115 107 98 86 73)
rows33=(60 49 38 27 18 11 5 1 0 0 3 8 14 23 32 43 54 66 77 88 97 106 112 117 120 120 119 115
    109 102 93 82 71)
days=$((($(date -u -d 2000-05-15 +%s) - $(date -u -d 1990-07-04 +%s)) / 86400))
first=$((days - 10)) # the day in column 0 before the step

failures=0
blue_seen=0
for period in 23 28 33; do
    declare -n rows="rows$period"
    for i in $(seq 0 18); do
        # Day first + i + 1: column i + 1 before, column i after. Column 20 lies outside.
        row=${rows[$(((first + i + 1) % period))]}
        [ "$row" -le 120 ] || continue # one row below the chart
        before=${before_pixels[(row + top) * SHOT_W + (i + 1) * 392 / 20]}
        after=${SHOT_PIXELS[(row + top) * SHOT_W + i * 392 / 20]}
        if [ "$before" != "$after" ]; then
            echo "period $period, day $((first + i + 1)) at row $row: $before before, $after after" >&2
            failures=$((failures + 1))
        fi
        if [ "$period" -eq 33 ]; then
            # Blue is drawn last, so its vertices always show.
            [ "$after" = "0 0 255" ] && blue_seen=$((blue_seen + 1))
        fi
    done
    unset -n rows
done
[ "$failures" -eq 0 ] || fail "$failures vertices did not move one column to the left"
[ "$blue_seen" -eq 19 ] || fail "only $blue_seen of 19 blue vertices where the curve should be"

press "$win" alt+F4
expect_exit_zero
echo "commands: birth date changed and saved from the keyboard, read back at the next start; > moved the chart"
