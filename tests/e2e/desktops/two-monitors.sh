#!/usr/bin/env bash
# Two monitors side by side on one X screen, under a window manager (QUIB_E2E_WM): the boxes
# centred on the screen open on the monitor the user is on, the one that holds the main window.
# Before the main window is shown that is the primary monitor; with the main window moved to the
# second monitor, the About box (its first showing), the application's error display and the
# program's own message are centred on the second. The About box later reopens where it was
# hidden, wherever the main window has gone since.
# Usage: two-monitors.sh <quib executable>
QUIB=$(realpath "$1")
E2E_SCREEN=3840x1080x24
E2E_MONITORS="LEFT 1920x1080+0+0
RIGHT 1920x1080+1920+0"
source "$(dirname "$0")/../lib/e2e-lib.sh"
[ -n "$E2E_WM" ] || fail "this script needs a window manager: set QUIB_E2E_WM"

LEFT="0 0 1920 1080"
RIGHT="1920 0 1920 1080"

wm_close() {
    /usr/bin/python3 "$E2E_LIB_DIR/x11.py" close "$1" || fail "could not ask $E2E_WM to close window $1"
}
gone() { [ "$(visible_window_count "$1")" -eq 0 ]; }
alive() { kill -0 "$QUIB_PID" 2>/dev/null || fail "the program ended"; }

start_xvfb
start_quib

# No birth date file: its box comes before the main window, on the primary monitor, as does the
# main window.
box=$(wait_window '^Quib$')
expect_centred "$box" "the start-up box" $LEFT
press "$box" Return
win=$(wait_window '^Quib - ')
wait_for "the start-up box is still shown" gone '^Quib$'
expect_centred "$win" "the main window" $LEFT
wait_painted "$win" main-window main_window_painted

# The user takes the main window to the second monitor: moved there, its frame settles with its
# centre on that monitor (window managers differ in whether a move places the client or the
# frame).
move_main() { # <x> <y> <first column of the monitor> <its last>
    xdotool windowmove "$win" "$1" "$2"
    local low=$3 high=$4 last=""
    settled_on_monitor() {
        local frame centre
        frame=$(frame_of "$win")
        set -- $frame
        centre=$(($1 + $3 / 2))
        [ "$frame" = "$last" ] && [ "$centre" -ge "$low" ] && [ "$centre" -le "$high" ] && return
        last=$frame
        sleep 0.2
        return 1
    }
    wait_for "$E2E_WM did not move the main window to $1,$2: $(frame_of "$win")" settled_on_monitor
}
move_main 2300 150 1920 3839
on_right=$(frame_of "$win")

# About(&A), first showing: centred on the second monitor.
press "$win" alt+a
about=$(wait_window '^バージョン情報$')
expect_centred "$about" "the About box" $RIGHT
about_frame=$(frame_of "$about")
wm_close "$about"
wait_for "the close box did not hide the About box" gone '^バージョン情報$'

# The error display (31 February typed into the date dialog) and the program's own message (a
# birth date to come) while the main window is there.
while IFS='|' read -r -u 3 keys what; do
    press "$win" alt+e
    menu_open() { xdotool search --onlyvisible --classname '^quib' 2>/dev/null | grep -qvx "$win"; }
    wait_for "日付変更(&E) opened no menu" menu_open
    press "$win" Return
    dlg=$(wait_window '^誕生日の変更$')
    expect_centred "$dlg" "the date dialog" $on_right
    press "$dlg" $keys
    box=$(wait_window '^Quib$')
    expect_centred "$box" "$what" $RIGHT
    wait_painted "$box" "${what// /-}" box_painted
    press "$box" Return
    wait_for "$what is still shown" gone '^Quib$'
done 3<<'CASES'
Tab Tab ctrl+a 2 Tab ctrl+a 3 1 Tab Tab Return|the error display
Tab ctrl+a 2 0 0 0 Tab Tab Tab Tab Return|the message box
CASES
alive

# Back on the first monitor, About(&A) reopens the box where it was hidden, on the second.
move_main 200 150 0 1919
press "$win" alt+a
about=$(wait_window '^バージョン情報$')
reopened() { [ "$(frame_of "$about")" = "$about_frame" ]; }
wait_for "the About box reopened at $(frame_of "$about"), not where it was hidden ($about_frame)" reopened
# And the message box now comes on the first monitor.
wm_close "$about"
wait_for "the close box did not hide the About box" gone '^バージョン情報$'
press "$win" alt+e
wait_for "日付変更(&E) opened no menu" menu_open
press "$win" Return
dlg=$(wait_window '^誕生日の変更$')
press "$dlg" Tab ctrl+a 2 0 0 0 Tab Tab Tab Tab Return
box=$(wait_window '^Quib$')
expect_centred "$box" "the message box, main window back on the first monitor" $LEFT
press "$box" Return
wait_for "the message box is still shown" gone '^Quib$'

wm_close "$win"
expect_exit_zero
echo "$E2E_WM, two monitors: boxes centred on the monitor of the main window; the About box reopens where it was hidden"
