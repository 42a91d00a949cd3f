#!/usr/bin/env bash
# quib.exe started where there is no Birth.txt: the plain box captioned "Quib" with the missing
# file's message comes before the main window; after Enter the main window shows the fallback
# birth date in its title and the chart of its day count, pixel for pixel render-chart's; Alt+F4
# ends the program with status 0. Today is 2000-05-15.
# Usage: start.sh <quib.exe> <render-chart.exe> <wine prefix template>
source "$(dirname "$0")/wine-lib.sh"

mark_boxes
start_exe
wait_window '^Quib$' >/dev/null
[ "$(visible_window_count '^Quib - ')" -eq 0 ] || fail "the main window is shown before the message"
expect_box "Birth.txt がありません．誕生日を変更して保存してください．" plain missing-file-box

wait_main_window
title=$(xdotool getwindowname "$win")
[ "$title" = "Quib - 誕生日1945年8月15日" ] || fail "the title is '$title'"
[ ! -e Birth.txt ] || fail "Birth.txt was written at start-up"
expect_chart "$(days_between 1945-08-15 2000-05-15)" main-window
echo "chart: $CHART_W x $CHART_H at $CHART_X,$CHART_Y of the window's $SHOT_W x $SHOT_H"

press "$win" alt+F4
expect_exit_zero
echo "start without Birth.txt: message first, then the window with 1945-08-15 and render-chart's chart; Alt+F4 ends it with status 0"
