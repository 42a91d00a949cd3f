#!/usr/bin/env bash
# The real program under a window manager (QUIB_E2E_WM, see e2e-lib.sh), as users run it:
# the start-up box and the main window centred on the screen frame included; the date dialog
# centred over the main window and, like the boxes shown while the main window is up, belonging
# to it; the About box a window of its own that the main window can come in front of, with a
# close box only (or, where the window manager insists on a minimise box, coming back from it);
# the window manager's close request, as from the close box, hiding a dialog and ending the
# program with 0. The executable is renamed on the way: the desktop still knows it as "quib".
# No window waits long for the window manager to tell its frame before it is shown: a window
# manager may answer late or never, and the program would look frozen meanwhile.
# Usage: window-manager.sh <quib executable>
QUIB=$(realpath "$1")
source "$(dirname "$0")/../lib/e2e-lib.sh"
[ -n "$E2E_WM" ] || fail "this script needs a window manager: set QUIB_E2E_WM to xfwm4, openbox, fluxbox, kwin_x11 or mutter"

# The screen start_xvfb makes.
SCREEN="0 0 1024 768"

hex() { printf '0x%x' "$1"; }

# The window on the root that holds the window: the frame the window manager put around it.
root_child() {
    local id=$1 parent root
    root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    while :; do
        parent=$(xwininfo -children -id "$id" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        [ -n "$parent" ] || fail "window $id has no parent"
        [ "$parent" = "$root" ] && break
        id=$parent
    done
    hex "$id"
}

transient_for() {
    xprop -id "$1" -notype WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true
}

expect_owned_by_main() { # <window> <what>
    [ "$(transient_for "$1")" = "$(hex "$win")" ] ||
        fail "$2 belongs to '$(transient_for "$1")', not to the main window $(hex "$win")"
}

wm_state() {
    xprop -id "$1" WM_STATE | sed -n 's/^[[:space:]]*window state: //p'
}

# Asks the window manager to close the window, as its close box does.
wm_close() {
    /usr/bin/python3 "$E2E_LIB_DIR/x11.py" close "$1" || fail "could not ask $E2E_WM to close window $1"
}

# Clicks the close box that Breeze draws at the right end of the window's title bar, the
# pointer moved there first, as a user's hand does; the screen as it was is kept on a failure.
click_close_box() {
    local x y w top
    read -r x y w _ < <(frame_of "$1")
    top=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/^_NET_FRAME_EXTENTS = //p' | cut -d, -f3)
    import -window root "$WORK/shot.png" || fail "the screen could not be photographed"
    judged close-box
    xdotool mousemove $((x + w - 20)) $((y + top / 2))
    sleep 0.2
    xdotool click 1
}

gone() { [ "$(visible_window_count "$1")" -eq 0 ]; }
alive() { kill -0 "$QUIB_PID" 2>/dev/null || fail "the program ended"; }

expect_named_quib() { # <window>
    local class
    class=$(xprop -id "$1" -notype WM_CLASS | sed -n 's/^WM_CLASS = //p')
    [ "$class" = '"quib", "Quib"' ] || fail "window $1 has the class hint $class"
}

cp "$QUIB" "$WORK/quib-2.0.0"
QUIB="$WORK/quib-2.0.0"
start_xvfb

# Every request for a frame and how long after it the window manager answered or the window was
# shown anyway. A program that waits for an answer that does not come shows the window only when
# it gives up; a wait of 2 s cannot meet this bound, however slow the machine.
REQUEST_BOUND_MS=1900
/usr/bin/python3 "$E2E_LIB_DIR/x11.py" frame-requests >"$WORK/requests" 2>&1 &
WATCH_PID=$!
watching() { kill -0 "$WATCH_PID" 2>/dev/null || fail "x11.py frame-requests ended"; grep -q ready "$WORK/requests"; }
wait_for "the frame requests are not watched" watching
expect_no_wait_on_frames() {
    local window waited
    while read -r window waited; do
        [ "$waited" -le "$REQUEST_BOUND_MS" ] ||
            fail "window $window was shown $waited ms after the program asked $E2E_WM for its frame, unanswered"
    done < <(grep -v ready "$WORK/requests")
}
end_frame_watch() {
    expect_no_wait_on_frames
    kill "$WATCH_PID" 2>/dev/null || true
    echo "$E2E_WM: frame requests $(grep -vc ready "$WORK/requests"), shown after (ms): $(grep -v ready "$WORK/requests" | cut -d' ' -f2 | tr '\n' ' ')"
}

start_quib

# No birth date file: the box first, then the main window, each centred on the screen.
box=$(wait_window '^Quib$')
expect_no_wait_on_frames
[ "$(visible_window_count '^Quib - ')" -eq 0 ] || fail "the main window is shown before the message"
expect_centred "$box" "the start-up box" $SCREEN
expect_named_quib "$box"
wait_painted "$box" start-up-box box_painted
press "$box" Return
win=$(wait_window '^Quib - ')
wait_for "the start-up box is still shown" gone '^Quib$'
expect_centred "$win" "the main window" $SCREEN
expect_named_quib "$win"
main_frame=$(frame_of "$win")

# About(&A): a window of its own, which the main window can come in front of.
press "$win" alt+a
about=$(wait_window '^バージョン情報$')
expect_centred "$about" "the About box" $SCREEN
[ -z "$(transient_for "$about")" ] || fail "the About box belongs to $(transient_for "$about")"
actions=$(xprop -id "$about" -notype _NET_WM_ALLOWED_ACTIONS)
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "the About box cannot be closed: $actions"
! grep -q _NET_WM_ACTION_MAXIMIZE <<<"$actions" || fail "the About box can be maximised: $actions"
# in_front <upper> <lower>: the X server stacks the frame of the one above the other's, as the
# window managers keep their _NET_CLIENT_LIST_STACKING lists with differing care.
in_front() {
    local upper lower above
    upper=$(root_child "$1") lower=$(root_child "$2")
    above=$(xwininfo -root -children | grep -oE "^ *($upper|$lower) " | head -n1)
    [ "$(echo $above)" = "$upper" ]
}
main_in_front() { in_front "$win" "$about"; }
timeout "$E2E_TIMEOUT" xdotool windowactivate --sync "$win" || fail "the main window was not activated"
wait_for "the main window did not come in front of the About box" main_in_front
if grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions"; then
    # openbox offers a minimise box on every window that is not a menu or a tool bar, whatever the
    # program asks; About(&A) then brings the box back where it was.
    echo "$E2E_WM offers to minimise the About box: checking that About(&A) restores it"
    about_frame=$(frame_of "$about")
    xdotool windowminimize "$about"
    iconic() { [ "$(wm_state "$about")" = Iconic ]; }
    wait_for "$E2E_WM did not minimise the About box" iconic
    press "$win" alt+a
    restored() {
        [ "$(wm_state "$about")" = Normal ] && xwininfo -id "$about" | grep -q 'IsViewable' &&
            [ "$(frame_of "$about")" = "$about_frame" ]
    }
    wait_for "About(&A) did not bring the minimised About box back to $about_frame" restored
fi
wm_close "$about"
wait_for "the close box did not hide the About box" gone '^バージョン情報$'
alive

# 日付変更(&E) -> 誕生日の変更: the dialog belongs to the main window and is centred over it; the
# close box answers like Cancel.
open_date_dialog() {
    press "$win" alt+e
    # The menu's popup is a window of the program's own; it takes the next key.
    menu_open() { xdotool search --onlyvisible --classname '^quib$' 2>/dev/null | grep -qvx "$win"; }
    wait_for "日付変更(&E) opened no menu" menu_open
    press "$win" Return
    dlg=$(wait_window '^誕生日の変更$')
}
open_date_dialog
expect_owned_by_main "$dlg" "the date dialog"
expect_centred "$dlg" "the date dialog" $main_frame
# The dialog is never lost behind the main window: activating the main window brings it back in
# front, restored first where the window manager lets it be minimised; a close request to the
# main window meanwhile is refused; once the dialog has closed, the keys go to the main window.
# A window manager may refuse to minimise a window that offers no minimise box.
dialog_iconic() { [ "$(wm_state "$dlg")" = Iconic ]; }
xdotool windowminimize "$dlg"
for _ in $(seq 60); do
    if dialog_iconic; then
        echo "$E2E_WM minimised the date dialog: activating the main window must restore it"
        break
    fi
    sleep 0.05
done
xdotool windowactivate "$win"
dialog_back() {
    [ "$(wm_state "$dlg")" = Normal ] && xwininfo -id "$dlg" | grep -q IsViewable && in_front "$dlg" "$win"
}
wait_for "activating the main window did not bring the date dialog back in front of it" dialog_back
wm_close "$win"
alive
wait_for "the close request to the main window hid the date dialog" dialog_back
wm_close "$dlg"
wait_for "the close box did not close the date dialog" gone '^誕生日の変更$'
alive
xdotool key --clearmodifiers alt+a
about=$(wait_window '^バージョン情報$')
wm_close "$about"
wait_for "the close box did not hide the About box" gone '^バージョン情報$'
[ "$(xdotool getwindowname "$win")" = "Quib - 誕生日1945年8月15日" ] ||
    fail "closing the dialog changed the birth date: $(xdotool getwindowname "$win")"
# The user clicks the main window (its title bar, then inside it) while the dialog is up, then
# closes the dialog with its close box: the keys reach the main window without another click,
# whatever order the window manager gives the focus and the dialog goes in. Under KWin the close
# box of its Breeze decoration is clicked, as users close the dialog there; elsewhere the close
# request it sends stands for it.
open_date_dialog
read -r main_x main_y _ _ < <(frame_of "$win")
xdotool mousemove $((main_x + 150)) $((main_y + 6)) click 1
xdotool mousemove --window "$win" 300 150 click 1
wait_for "clicking the main window did not leave the date dialog in front of it" dialog_back
if [ "$E2E_WM" = kwin_x11 ]; then
    click_close_box "$dlg"
else
    wm_close "$dlg"
fi
wait_for "the close box did not close the date dialog" gone '^誕生日の変更$'
xdotool key --clearmodifiers alt+a
about=$(wait_window '^バージョン情報$')
wm_close "$about"
wait_for "the close box did not hide the About box" gone '^バージョン情報$'
# The dialog closed from outside while the main window holds the focus, as a task bar or a pager
# closes a window: a click near the main window's lower left corner (KWin then makes it the
# active window, dialog or not), and 0.7 s later a close request for the dialog that never
# activates it. The keys reach the main window at once, without another click.
open_date_dialog
read -r _ _ _ main_h < <(xwininfo -id "$win" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print 0, 0, w, h}')
xdotool mousemove --window "$win" 8 $((main_h - 8)) click 1
sleep 0.7
wm_close "$dlg"
wait_for "the close request did not close the date dialog" gone '^誕生日の変更$'
xdotool key --clearmodifiers alt+a
about=$(wait_window '^バージョン情報$')
wm_close "$about"
wait_for "the close box did not hide the About box" gone '^バージョン情報$'

# The boxes shown while the main window is up belong to it and are centred on the screen, not
# over the main window, which is first moved aside: the application's error display (31
# February typed into the boxes) and the program's own message (a birth date to come, in
# August 2000). The focus starts on OK; Tab goes to the year, month and day.
xdotool windowmove "$win" 40 30
moved() { [ "$(frame_of "$win")" != "$main_frame" ]; }
wait_for "$E2E_WM did not move the main window" moved
while IFS='|' read -r -u 3 keys what; do
    open_date_dialog
    press "$dlg" $keys
    box=$(wait_window '^Quib$')
    expect_owned_by_main "$box" "$what"
    expect_centred "$box" "$what" $SCREEN
    wait_painted "$box" "${what// /-}" box_painted
    press "$box" Return
    wait_for "$what is still shown" gone '^Quib$'
done 3<<'CASES'
Tab Tab ctrl+a 2 Tab ctrl+a 3 1 Tab Tab Return|the error display
Tab ctrl+a 2 0 0 0 Tab Tab Tab Tab Return|the message box
CASES
alive

# The close box of the main window ends the program.
wm_close "$win"
expect_exit_zero
end_frame_watch
echo "$E2E_WM: windows centred frame included, dialogs and boxes owned by the main window, About box independent, close box ends the program"
