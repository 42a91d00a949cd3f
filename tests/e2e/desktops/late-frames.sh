#!/usr/bin/env bash
# A window manager too busy to answer when the program starts (stopped for a moment here, as on a
# loaded desktop): the program does not wait for the frame and shows its windows on a guess;
# once the window manager has framed them, the start-up box and then the main window sit centred
# on the screen, the frames they were given included, and the main window stays there.
# Usage: late-frames.sh <quib executable> <directory, unused>
QUIB=$(realpath "$1")
source "$(dirname "$0")/../lib/e2e-lib.sh"
[ -n "$E2E_WM" ] || fail "this script needs a window manager: set QUIB_E2E_WM"
SCREEN="0 0 1024 768"

start_xvfb
trap 'kill -CONT "$WM_PID" 2>/dev/null; cleanup' EXIT
kill -STOP "$WM_PID"
start_quib
# The box exists, unmapped until the window manager runs again; the program's wait for an answer
# is long over a moment later.
created() { xdotool search --name '^Quib$' >/dev/null 2>&1; }
wait_for "the program made no window" created
sleep 0.5
kill -CONT "$WM_PID"

box=$(wait_window '^Quib$')
expect_centred "$box" "the start-up box" $SCREEN
press "$box" Return
win=$(wait_window '^Quib - ')
expect_centred "$win" "the main window" $SCREEN
# Nothing moves it afterwards.
sleep 1
expect_centred "$win" "the main window a second later" $SCREEN
press "$win" alt+F4
expect_exit_zero
