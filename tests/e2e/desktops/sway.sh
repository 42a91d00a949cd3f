#!/usr/bin/env bash
# The real program on sway, as tiling users run it, natively on Wayland or, with "xwayland", as
# an X11 program through sway's Xwayland: it starts, opens the date dialog over the main window,
# brings the dialog back in front when the main window is focused, refuses a close request to
# the main window while the dialog is up (sway's kill, as from a key binding or a bar), takes
# keys again once the dialog has closed (Xwayland only: a headless sway has no keyboard for
# native windows), and ends with 0 on the same close request. sway runs headless as an
# unprivileged user (it refuses root) with a runtime folder of its own; the program reaches it
# by the socket's full path. The program is driven through the accessibility bus.
# Usage: sway.sh <quib executable> [xwayland]
QUIB=$(realpath "$1")
SWAY_MODE=${2:-native}
E2E=$(realpath "$(dirname "$0")")
source "$E2E/../lib/e2e-lib.sh"

for tool in sway swaymsg setpriv /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"

# nobody's: an unprivileged user that every Debian system has, for a run as root.
SWAY_USER=65534
SWAY_RUNTIME=$(mktemp -d)
SWAY_PID=""
sway_cleanup() {
    local status=$?
    if [ "$status" -ne 0 ] && [ -s "$SWAY_RUNTIME/sway.log" ]; then
        echo "sway's log (its last lines):" >&2
        tail -n 20 "$SWAY_RUNTIME/sway.log" | sed 's/^/  /' >&2
    fi
    if [ -n "$SWAY_PID" ]; then kill "$SWAY_PID" 2>/dev/null || true; fi
    rm -rf "$SWAY_RUNTIME"
    cleanup
}
trap sway_cleanup EXIT


echo 'output HEADLESS-1 resolution 1024x768' >"$SWAY_RUNTIME/config"
if [ "$SWAY_MODE" = xwayland ]; then
    command -v xhost >/dev/null && command -v xdotool >/dev/null ||
        fail "xhost or xdotool is not installed (make deps installs them)"
    # sway starts Xwayland with its clients; this one lets the tests' user in and tells the
    # display's name.
    cat >>"$SWAY_RUNTIME/config" <<CONFIG
xwayland enable
exec sh -c 'xhost +si:localuser:$(id -un) >"$SWAY_RUNTIME/xhost.log" 2>&1; echo "\$DISPLAY" >"$SWAY_RUNTIME/display"'
CONFIG
fi
# Run as root, the script hands sway to the unprivileged user; run as a user, sway runs as it.
as_sway_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R "$SWAY_USER" "$SWAY_RUNTIME"
    as_sway_user=(setpriv --reuid="$SWAY_USER" --regid="$SWAY_USER" --clear-groups)
fi
chmod 0700 "$SWAY_RUNTIME"
"${as_sway_user[@]}" env -i PATH=/usr/bin:/bin HOME="$SWAY_RUNTIME" XDG_RUNTIME_DIR="$SWAY_RUNTIME" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$SWAY_RUNTIME/config" >"$SWAY_RUNTIME/sway.log" 2>&1 &
SWAY_PID=$!
sway_listening() {
    kill -0 "$SWAY_PID" 2>/dev/null || fail "sway ended at start"
    [ -S "$SWAY_RUNTIME/wayland-1" ] && compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock" >/dev/null
}
wait_for "sway opened no socket" sway_listening
export SWAYSOCK
SWAYSOCK=$(compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock" | head -n1)

start_bus
start_a11y_bus
if [ "$SWAY_MODE" = xwayland ]; then
    xwayland_open() { [ -s "$SWAY_RUNTIME/display" ] && grep -q 'being added\|already' "$SWAY_RUNTIME/xhost.log"; }
    wait_for "sway's Xwayland did not start or let the tests in" xwayland_open
    export DISPLAY QT_QPA_PLATFORM=xcb
    DISPLAY=$(cat "$SWAY_RUNTIME/display")
    unset WAYLAND_DISPLAY
else
    unset DISPLAY
    export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$SWAY_RUNTIME/wayland-1"
fi

# kill_window <title pattern>: sway's close request, as its key binding sends it.
kill_window() {
    swaymsg "[title=\"$1\"] kill" >/dev/null || fail "sway could not ask the window '$1' to close"
}
# Windows sway shows, by title.
sway_titles() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("type") in ("con", "floating_con") and node.get("name"):
        print(node["name"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

printf '1945 8 15 ' >Birth.txt
start_quib
MAIN="Quib - 誕生日1945年8月15日"
atspi wait frame "$MAIN" || fail_showing "the main window did not appear"

# 日付変更(&E) -> 誕生日の変更 opens the modal dialog; the command returns once it has closed, so
# its wait covers the focus race's rounds below too.
E2E_TIMEOUT=$((E2E_TIMEOUT + 2 * ${QUIB_SWAY_RACE_ROUNDS:-0})) atspi press "menu item" "誕生日の変更" &
command_pid=$!
atspi wait dialog "誕生日の変更" || fail_showing "the date dialog did not appear"
DIALOG="誕生日の変更"

# The user focuses the main window (a click, a key binding): sway raises it over the smaller
# dialog, but the main window takes no input while the dialog is up, so the dialog must come
# back in front with the focus, as the user left it.
[ "$(atspi value "spin button" 年 1990)" = 1990 ] || fail_showing "the year could not be set"
swaymsg -r -m -t subscribe '["window"]' >"$WORK/window-events" 2>&1 &
subscriber=$!
sleep 0.5
swaymsg "[title=\"^Quib - \"] focus" >/dev/null || fail "sway could not focus the main window"
# sway's focus changes in order, as one line of JSON each.
focus_order() {
    /usr/bin/python3 -c '
import json, sys
for line in open(sys.argv[1]):
    try:
        event = json.loads(line)
    except ValueError:
        continue
    if event.get("change") == "focus":
        print(event["container"].get("name"))' "$WORK/window-events"
}
dialog_back() { focus_order | grep -qx "$MAIN" && [ "$(focus_order | tail -n1)" = "$DIALOG" ]; }
deadline=$((SECONDS + E2E_TIMEOUT))
until dialog_back; do
    [ "$SECONDS" -lt "$deadline" ] ||
        fail_showing "after sway focused the main window with the date dialog up, the focus went: $(focus_order | tr '\n' ',')"
    sleep 0.1
done
kill "$subscriber" 2>/dev/null || true
# In front: the last of the floating windows, sway's stacking order.
front=$(swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
front = []
def walk(node):
    if node.get("floating_nodes"):
        front.append(node["floating_nodes"][-1].get("name"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
print(front[-1] if front else "")')
[ "$front" = "$DIALOG" ] || fail_showing "the dialog has the focus but sway shows '$front' in front"
[ "$(atspi value "spin button" 年)" = 1990 ] ||
    fail_showing "the dialog came back without the year the user had set"

# The user focuses the main window and goes on to another program a moment later, again and
# again (QUIB_SWAY_RACE_ROUNDS times, none unless set): the dialog brought back must not take the
# focus from that program.
RACE_ROUNDS=${QUIB_SWAY_RACE_ROUNDS:-0}
if [ "$SWAY_MODE" = native ] && [ "$RACE_ROUNDS" -gt 0 ]; then
    start_other_quib
    other_shown() { sway_titles | grep -qx "$OTHER"; }
    wait_for "the other program did not appear" other_shown
    focused() {
        swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("focused"):
        print(node.get("name"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
    }
    taken=0
    for round in $(seq "$RACE_ROUNDS"); do
        swaymsg "[title=\"^Quib - 誕生日1945\"] focus" >/dev/null || fail "sway could not focus the main window"
        sleep 0.2
        swaymsg "[title=\"^Quib - 誕生日1950\"] focus" >/dev/null || fail "sway could not focus the other program"
        sleep 1.5
        now=$(focused)
        [ "$now" = "$OTHER" ] || { taken=$((taken + 1)); echo "round $round: the focus is on $now" >&2; }
    done
    echo "sway: the focus was taken from the other program in $taken of $RACE_ROUNDS rounds"
    [ "$taken" -eq 0 ] || fail_showing "the focus was taken from the other program in $taken of $RACE_ROUNDS rounds"
    kill "$OTHER_PID" 2>/dev/null || true
    other_gone() { ! sway_titles | grep -qx "$OTHER"; }
    wait_for "the other program did not end" other_gone
    swaymsg "[title=\"^Quib - 誕生日1945\"] focus" >/dev/null || fail "sway could not focus the main window"
    back_in_front() { [ "$(focused)" = "$DIALOG" ]; }
    wait_for "the dialog did not come back once the main window was focused again" back_in_front
fi

# A close request to the main window with the dialog up changes nothing.
kill_window "^Quib - "
both_shown() { sway_titles | grep -qx "$MAIN" && sway_titles | grep -qx "$DIALOG"; }
sleep 1
kill -0 "$QUIB_PID" 2>/dev/null || fail "the program ended on a close request while the date dialog was up"
# Both, once the dialog is in front again (on Wayland it may be shown anew for that).
wait_for "after a close request with the dialog up sway did not show both windows" both_shown

atspi press "push button" Cancel || fail_showing "the date dialog's Cancel could not be pressed"
wait "$command_pid" || fail_showing "the birth date command did not finish after Cancel"

if [ "$SWAY_MODE" = xwayland ]; then
    expect_keys_reach_main_window "after the dialog closed"
fi

# Without the dialog, the same request ends the program.
kill_window "^Quib - "
expect_exit_zero
echo "sway ($SWAY_MODE): the date dialog over the main window and back in front when the main window is focused, a close request refused while it is up, exit 0 after it"
