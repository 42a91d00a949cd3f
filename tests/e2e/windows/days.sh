#!/usr/bin/env bash
# "<", ">" and 今日に戻す on quib.exe, driven from the keyboard, with the enabled states they set:
# each step checked by the chart, pixel for pixel render-chart's for the new day count, by the
# date label's pixels, by the menu as drawn (black or greyed items), and by "今日に戻す" being
# left out of the tab order while it is disabled. Birth 1945-08-15, today 2000-05-15.
# Usage: days.sh <quib.exe> <render-chart.exe> <wine prefix template>
source "$(dirname "$0")/wine-lib.sh"

start_on_the_usual_day
label_today=$(label_band)
# At start save, undo and both "今日に戻す" are disabled.
expect_file_menu disabled
expect_edit_menu "disabled" "disabled"

# The focus starts on "<": one day back. The reset pair is enabled by a step off today.
press "$win" Return
expect_chart $((today - 1)) back
[ "$(label_band)" != "$label_today" ] || fail "the date label did not change with the day"
expect_edit_menu "disabled" "enabled"

# Tab goes to ">": the step back onto today disables the pair again.
press "$win" Tab Return
expect_chart "$today" forward-to-today
[ "$(label_band)" = "$label_today" ] || fail "the date label of today differs from the one at start"
expect_edit_menu "disabled" "disabled"

# ">" again: tomorrow.
press "$win" Return
expect_chart $((today + 1)) tomorrow
expect_edit_menu "disabled" "enabled"

# 今日に戻す from the menu: its last item.
press "$win" alt+e Down Down Down Return
expect_chart "$today" menu-reset
[ "$(label_band)" = "$label_today" ] || fail "the date label after 今日に戻す differs from today's"
expect_edit_menu "disabled" "disabled"

# From ">", two Shift+Tabs: "<", then the disabled 今日に戻す is passed over for ">" again, whose
# Return steps forward (had the button taken the focus, Return would have reset to today).
press "$win" shift+Tab shift+Tab Return
expect_chart $((today + 1)) disabled-reset-passed
expect_edit_menu "disabled" "enabled"

# Enabled now, the button takes the focus the same way and returns to today.
press "$win" shift+Tab shift+Tab Return
expect_chart "$today" button-reset
expect_edit_menu "disabled" "disabled"
title=$(xdotool getwindowname "$win")
[ "$title" = "Quib - 誕生日1945年8月15日" ] || fail "the title changed to '$title'"
[ "$(bells_rung)" -eq 0 ] || fail "the day steps rang the bell"

press "$win" alt+F4
expect_exit_zero
echo "days: <, > and 今日に戻す (button and menu) moved the chart by render-chart's pictures, enabled states as drawn"
