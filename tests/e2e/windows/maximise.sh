#!/usr/bin/env bash
# quib.exe maximised and restored: the chart drawn again at once across the new width from the
# last refresh (render-chart's pixels at that size), the date label under its middle; after ">"
# and a restore without refresh, the chart whole at its designed size and the date in view; "<"
# then brings back the window's start, date label included.
# Usage: maximise.sh <quib.exe> <render-chart.exe> <wine prefix template> <show-window.exe>
SHOW_WINDOW=$(realpath "$4")
source "$(dirname "$0")/wine-lib.sh"

start_on_the_usual_day
NORMAL_W=$CHART_W
label_at_start=$(label_band)

show_window() { "$WINE" "$SHOW_WINDOW" "$1" || fail "show-window.exe could not $1 the main window"; }
# The date label's dark text within the middle fifth of the chart's width, in the label's rows.
date_under_middle() {
    local top=$((CHART_Y + CHART_H * 142 / 121)) rows=$((CHART_H * 16 / 121))
    in_region $((CHART_X + CHART_W * 2 / 5)) "$top" $((CHART_W / 5)) "$rows" '
        if (r < 64 && g < 64 && b < 64) dark++' 'exit !(dark > 20)'
}

show_window maximise
wide() { chart_found && [ "$CHART_W" -gt $((NORMAL_W * 3 / 2)) ] && date_under_middle; }
wait_painted "$win" maximised wide
expect_chart "$today" maximised
echo "maximised: the chart ${CHART_W}x$CHART_H at once"

# ">" (after "<", which has the focus): the refresh at the new width.
press "$win" Tab Return
expect_chart $((today + 1)) maximised-refreshed
wait_painted "$win" maximised-date date_under_middle

show_window restore
designed() { chart_found && [ "$CHART_W" -eq "$NORMAL_W" ] && date_under_middle; }
wait_painted "$win" restored designed
expect_chart $((today + 1)) restored

press "$win" shift+Tab Return
expect_chart "$today" back-to-today
[ "$(label_band)" = "$label_at_start" ] || fail "the date label is not where it was at start"

press "$win" alt+F4
expect_exit_zero
echo "maximise: the chart across the maximised width at once and after a refresh, whole and the date in view once restored"
