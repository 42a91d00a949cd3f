#!/usr/bin/env bash
# The date dialogs of quib.exe opened through the menu with keys: a date its month lacks gives
# the error display with the stop icon; a year step by the up-down control clamps 29 February to
# the 28th of a common year; a target date on the birth date and a birth date after today are
# refused with the bell, then their plain boxes. Birth 1945-08-15, today 2000-05-15.
# Usage: dialogs.sh <quib.exe> <render-chart.exe> <wine prefix template>
source "$(dirname "$0")/wine-lib.sh"

start_on_the_usual_day
TITLE="Quib - 誕生日1945年8月15日"

# Typed values run no handler, so month 2 with day 31 reaches OK as 2000-02-31.
open_target_dialog
type_date 2000 2 31
mark_boxes
press_ok
expect_box "日付に変換できない値が渡されました." stop invalid-date-box
[ "$(bells_rung)" -eq 0 ] || fail "the conversion error rang the bell"
# Nothing changed, and the main window goes on working: ">" steps a day.
expect_chart "$today" after-invalid-date
expect_edit_menu "disabled" "disabled"
press "$win" Tab Return
expect_chart $((today + 1)) step-after-invalid-date

# 29 February 2000, then Up in the year box: 2001 has no 29 February, the day becomes 28.
open_target_dialog
type_date 2000 2 29
press "$dlg" Tab Up shift+Tab
press_ok
expect_chart "$(days_between 1945-08-15 2001-02-28)" year-step-clamped
expect_edit_menu "disabled" "enabled"

# The target date on the birth date: the bell, then the target's conflict message; no change.
open_target_dialog
type_date 1945 8 15
mark_boxes
bells=$(bells_rung)
press_ok
expect_box "対象日が矛盾してます．" plain target-conflict-box
bell_before "$bells" "$BOX" || fail "no bell before the target date's conflict message"
expect_chart "$(days_between 1945-08-15 2001-02-28)" after-target-conflict

# A birth date after today (the year box stops at this year): the bell, then the birth date's
# conflict message; the title keeps the birth date.
open_birth_dialog
type_date 2000 5 16
mark_boxes
bells=$(bells_rung)
press_ok
expect_box "誕生日が矛盾してます．" plain birth-conflict-box
bell_before "$bells" "$BOX" || fail "no bell before the birth date's conflict message"
title=$(xdotool getwindowname "$win")
[ "$title" = "$TITLE" ] || fail "the refused birth date changed the title to '$title'"
expect_file_menu disabled
expect_edit_menu "disabled" "enabled"

press "$win" alt+F4
expect_exit_zero
echo "dialogs: 31 February gives the stop box, the year step clamps 29 February to 28, both conflicts beep before their boxes"
