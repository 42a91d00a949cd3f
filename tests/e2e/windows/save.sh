#!/usr/bin/env bash
# Saving the birth date with quib.exe: a birth date of 29 February 2000 picked in the dialog and
# saved through File(&F) writes exactly "2000 2 29 " to Birth.txt; with Birth.txt read-only
# (chmod a-w) the save gives the failure box and the file keeps its bytes. Exit(&X) ends the
# program with status 0. Today is 2000-05-15.
# Usage: save.sh <quib.exe> <render-chart.exe> <wine prefix template>
source "$(dirname "$0")/wine-lib.sh"

printf '1945 8 15 ' >Birth.txt
start_exe
wait_main_window

open_birth_dialog
type_date 2000 2 29
press_ok
wait_title "Quib - 誕生日2000年2月29日"
expect_chart "$(days_between 2000-02-29 2000-05-15)" new-birth-date
[ "$(cat Birth.txt)" = "1945 8 15 " ] || fail "Birth.txt changed before saving: '$(cat Birth.txt)'"
expect_file_menu enabled
expect_edit_menu "enabled" "disabled"

# File(&F) -> 変更した誕生日の保存, its first item.
press "$win" alt+f Return
saved() { [ "$(od -An -tx1 Birth.txt | tr -d ' \n')" = "32303030203220323920" ]; }
wait_for "Birth.txt does not hold '2000 2 29 ' but '$(od -An -c Birth.txt | tr -s ' ')'" saved
expect_file_menu disabled
expect_edit_menu "disabled" "disabled"

# A file without write permission shows as read-only to the program.
open_birth_dialog
type_date 1990 7 4
press_ok
wait_title "Quib - 誕生日1990年7月4日"
chmod a-w Birth.txt
mark_boxes
press "$win" alt+f Return
expect_box "Birth.txt を保存できませんでした．" plain save-failed-box
saved || fail "the failed save changed Birth.txt to '$(od -An -c Birth.txt | tr -s ' ')'"
[ "$(stat -c %a Birth.txt)" = 444 ] ||
    fail "the failed save changed Birth.txt's permissions to $(stat -c %a Birth.txt)"
[ "$(ls -A)" = Birth.txt ] || fail "the failed save left files behind: $(ls -A | tr '\n' ' ')"
title=$(xdotool getwindowname "$win")
[ "$title" = "Quib - 誕生日1990年7月4日" ] || fail "the failed save changed the title to '$title'"

# File(&F) -> Exit(&X): Up from the first item goes round to the last.
press "$win" alt+f Up Return
expect_exit_zero
echo "save: '2000 2 29 ' written; read-only Birth.txt gives the failure box and keeps its bytes; Exit(&X) ends with status 0"
