#!/usr/bin/env bash
# The real program started where there is no birth date file: the message box, captioned
# "Quib", comes before the main window; Enter closes it and start-up goes on.
# Usage: missing-birth-file.sh <quib executable>
QUIB=$(realpath "$1")
source "$(dirname "$0")/../lib/e2e-lib.sh"

start_xvfb
start_quib
box=$(wait_window '^Quib$')
[ "$(visible_window_count '^Quib - ')" -eq 0 ] || fail "the main window is shown before the message"
wait_painted "$box" start-up-box box_painted

press "$box" Return
win=$(wait_window '^Quib - ')
title=$(xdotool getwindowname "$win")
[ "$title" = "Quib - 誕生日1945年8月15日" ] || fail "title is '$title'"
[ "$(visible_window_count '^Quib$')" -eq 0 ] || fail "the message box is still shown"

press "$win" alt+F4
expect_exit_zero
echo "missing birth date file: message first, then the window with the fallback date"
