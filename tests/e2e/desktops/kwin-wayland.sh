#!/usr/bin/env bash
# The real program on KDE Plasma's compositor, KWin on Wayland, headless, natively or, with
# "xwayland", as an X11 program through KWin's Xwayland: with the date dialog up, the dialog
# minimised on its own (as from its title bar's button) comes back at once, since the main window
# it leaves with the focus takes no input; the main window activated (as from the task bar)
# leaves the dialog in front with the focus; through Xwayland, once the dialog has closed, keys
# reach the main window again. KWin is driven by its own scripting over the session bus, the
# program through the accessibility bus.
# Usage: kwin-wayland.sh <quib executable> [xwayland]
QUIB=$(realpath "$1")
KWIN_MODE=${2:-native}
E2E=$(realpath "$(dirname "$0")")
source "$E2E/../lib/e2e-lib.sh"

for tool in kwin_wayland dbus-send /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"

KWIN_PID=""
kwin_cleanup() {
    local status=$?
    if [ "$status" -ne 0 ] && [ -s "$WORK/kwin.log" ]; then
        echo "KWin's log (its last lines):" >&2
        tail -n 20 "$WORK/kwin.log" | sed 's/^/  /' >&2
    fi
    if [ -n "$KWIN_PID" ]; then kill "$KWIN_PID" 2>/dev/null || true; fi
    cleanup
}
trap kwin_cleanup EXIT


start_bus
start_a11y_bus
# Debian's kwin_wayland carries a file capability that a container may refuse to execute; a
# copy without it runs the same.
cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
kwin_options=(--virtual --width 1024 --height 768 --socket quib-kwin --no-lockscreen)
if [ "$KWIN_MODE" = xwayland ]; then
    command -v xdotool >/dev/null || fail "xdotool is not installed (make deps installs it)"
    # KWin starts Xwayland and then this, which tells the display's name.
    kwin_options+=(--xwayland "sh -c 'echo \$DISPLAY >\"$WORK/display\"'")
fi
"$WORK/kwin_wayland" "${kwin_options[@]}" >"$WORK/kwin.log" 2>&1 &
KWIN_PID=$!
kwin_ready() {
    kill -0 "$KWIN_PID" 2>/dev/null || fail "KWin ended at start"
    [ -S "$XDG_RUNTIME_DIR/quib-kwin" ] &&
        dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
            org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
}
wait_for "KWin opened no socket or scripting interface" kwin_ready
if [ "$KWIN_MODE" = xwayland ]; then
    wait_for "KWin's Xwayland did not start" test -s "$WORK/display"
    export DISPLAY QT_QPA_PLATFORM=xcb
    DISPLAY=$(cat "$WORK/display")
    unset WAYLAND_DISPLAY
else
    unset DISPLAY
    export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=quib-kwin
fi

# kwin_script <name> <javascript>: runs it once in KWin; its print() lines go to KWin's log.
kwin_script() {
    local file="$WORK/$1.js"
    printf '%s\n' "$2" >"$file"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$file" string:"$1" >/dev/null &&
        dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
            org.kde.kwin.Scripting.start >/dev/null ||
        fail "KWin did not run the script $1"
    wait_for "KWin's script $1 printed nothing" grep -q "QUIB $1 " "$WORK/kwin.log"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript string:"$1" >/dev/null || true
}
# kwin_state <name>: one line per window as KWin has it, bottom of the stack first:
# "caption minimized=... active=...". Each call needs a name of its own.
kwin_state() {
    kwin_script "$1" "
var windows = workspace.clientList().slice().sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
var lines = [];
for (var i = 0; i < windows.length; i++)
    lines.push(windows[i].caption + ' minimized=' + windows[i].minimized + ' active=' + windows[i].active);
print('QUIB $1 ' + lines.join('|'));"
    sed -n "s/^.*QUIB $1 //p" "$WORK/kwin.log" | tr '|' '\n'
}
# For KWin's scripts: the window whose caption starts with the text.
find_window_js() {
    printf 'var found = null; var all = workspace.clientList(); for (var i = 0; i < all.length; i++) if (all[i].caption.indexOf("%s") == 0) found = all[i];' "$1"
}

printf '1945 8 15 ' >Birth.txt
start_quib
MAIN="Quib - 誕生日1945年8月15日"
DIALOG="誕生日の変更"
atspi wait frame "$MAIN" || fail_showing "the main window did not appear"
# The command returns once the dialog has closed, so its wait covers the focus race's rounds too.
E2E_TIMEOUT=$((E2E_TIMEOUT + 3 * ${QUIB_KWIN_RACE_ROUNDS:-0})) atspi press "menu item" "誕生日の変更" &
command_pid=$!
atspi wait dialog "$DIALOG" || fail_showing "the date dialog did not appear"
[ "$(atspi value "spin button" 年 1990)" = 1990 ] || fail_showing "the year could not be set"

# In front with the focus: the last window of the stack, not minimised, active.
LAST_STATE=""
STATE_RUNS=0
dialog_in_front() {
    STATE_RUNS=$((STATE_RUNS + 1))
    LAST_STATE=$(kwin_state "state$STATE_RUNS")
    [ "$(tail -n1 <<<"$LAST_STATE")" = "$DIALOG minimized=false active=true" ] &&
        grep -qx "$MAIN minimized=false active=false" <<<"$LAST_STATE"
}
wait_dialog_in_front() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until dialog_in_front; do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail_showing "$1; KWin has, bottom first: $(tr '\n' ',' <<<"$LAST_STATE")"
        sleep 0.2
    done
}
wait_dialog_in_front "KWin never showed the date dialog in front"

kwin_script minimise "$(find_window_js "$DIALOG")
if (found) { found.minimized = true; }
print('QUIB minimise ' + (found ? found.minimized : 'no dialog'));"
grep -q "QUIB minimise true" "$WORK/kwin.log" ||
    fail "KWin did not minimise the dialog: $(grep 'QUIB minimise' "$WORK/kwin.log")"
if [ "$KWIN_MODE" = xwayland ]; then
    # KWin minimises an X11 program's main window with its dialog: nothing is left dead on
    # screen, and the task bar brings both back (below).
    all_minimised() {
        STATE_RUNS=$((STATE_RUNS + 1))
        LAST_STATE=$(kwin_state "state$STATE_RUNS")
        grep -qx "$MAIN minimized=true active=false" <<<"$LAST_STATE" &&
            grep -qx "$DIALOG minimized=true active=false" <<<"$LAST_STATE"
    }
    deadline=$((SECONDS + E2E_TIMEOUT))
    until all_minimised || dialog_in_front; do
        [ "$SECONDS" -lt "$deadline" ] || fail_showing "after the dialog was minimised KWin has, bottom first: $(tr '\n' ',' <<<"$LAST_STATE")"
        sleep 0.2
    done
else
    wait_dialog_in_front "the minimised dialog did not come back in front"
fi

kwin_script activate "$(find_window_js "Quib - ")
if (found) { workspace.activeClient = found; }
print('QUIB activate ' + (workspace.activeClient ? workspace.activeClient.caption : 'none'));"
wait_dialog_in_front "after the main window was activated the dialog did not come back in front"
[ "$(atspi value "spin button" 年)" = 1990 ] ||
    fail_showing "the dialog came back without the year the user had set"

# The user activates the main window and goes on to another program 0.2 s later, again and again
# (QUIB_KWIN_RACE_ROUNDS times, none unless set): the dialog brought back must not take the focus
# from that program.
RACE_ROUNDS=${QUIB_KWIN_RACE_ROUNDS:-0}
RACE_GAP_MS=${QUIB_KWIN_RACE_GAP_MS:-200}
if [ "$KWIN_MODE" = native ] && [ "$RACE_ROUNDS" -gt 0 ]; then
    start_other_quib
    atspi wait frame "$OTHER" || fail_showing "the other program did not appear"
    taken=0
    for round in $(seq "$RACE_ROUNDS"); do
        # Both in one script, KWin's own timer between them: each script run takes a round trip.
        kwin_script "race$round" "var main = null; var other = null; var all = workspace.clientList();
for (var i = 0; i < all.length; i++) {
    if (all[i].caption.indexOf('Quib - 誕生日1945') == 0) main = all[i];
    if (all[i].caption.indexOf('Quib - 誕生日1950') == 0) other = all[i];
}
if (main) workspace.activeClient = main;
var timer = new QTimer();
timer.singleShot = true;
timer.interval = $RACE_GAP_MS;
timer.timeout.connect(function () { if (other) workspace.activeClient = other; print('QUIB race$round done'); });
timer.start();"
        sleep 1.5
        active=$(kwin_state "focus$round" | sed -n 's/ minimized=[a-z]* active=true$//p')
        [ "$active" = "$OTHER" ] || { taken=$((taken + 1)); echo "round $round: the focus is on $active" >&2; }
    done
    echo "KWin: the focus was taken from the other program in $taken of $RACE_ROUNDS rounds"
    [ "$taken" -eq 0 ] || fail_showing "the focus was taken from the other program in $taken of $RACE_ROUNDS rounds"
    kill "$OTHER_PID" 2>/dev/null || true
    kwin_script back "$(find_window_js "Quib - 誕生日1945")
if (found) { workspace.activeClient = found; }
print('QUIB back done');"
    wait_dialog_in_front "the dialog did not come back once the main window was activated again"
fi

atspi press "push button" Cancel || fail_showing "the date dialog's Cancel could not be pressed"
wait "$command_pid" || fail_showing "the birth date command did not finish after Cancel"

if [ "$KWIN_MODE" = xwayland ]; then
    expect_keys_reach_main_window "after the dialog closed"
fi
kwin_script close "$(find_window_js "Quib - ")
if (found) { found.closeWindow(); }
print('QUIB close ' + (found ? 'asked' : 'no main window'));"
expect_exit_zero
echo "KWin on Wayland ($KWIN_MODE): the date dialog minimised and the main window activated, each time the dialog back in front with the focus and the year set; exit 0"
