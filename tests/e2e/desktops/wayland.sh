#!/usr/bin/env bash
# The real program on Wayland, in a headless Weston: it starts natively, shows the box about the
# missing birth date file and only then the main window, gives the compositor the app id "quib"
# although the executable is renamed, opens the date dialog as a child of the main window, and
# ends with 0. Weston's headless output has no pointer and no keyboard, so the program is driven
# through the accessibility bus; what it asked of the compositor is read from its protocol log
# (WAYLAND_DEBUG=client).
# Usage: wayland.sh <quib executable>
QUIB=$(realpath "$1")
E2E=$(realpath "$(dirname "$0")")
source "$E2E/../lib/e2e-lib.sh"

for tool in weston /usr/bin/python3 /usr/libexec/at-spi-bus-launcher dbus-send; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed"

WESTON_PID=""
ATSPI_PID=""
wayland_cleanup() {
    local status=$?
    if [ "$status" -ne 0 ] && [ -s "$WORK/weston.log" ]; then
        echo "weston's log:" >&2
        sed 's/^/  /' "$WORK/weston.log" >&2
    fi
    if [ -n "$ATSPI_PID" ]; then kill "$ATSPI_PID" 2>/dev/null || true; fi
    if [ -n "$WESTON_PID" ]; then kill "$WESTON_PID" 2>/dev/null || true; fi
    cleanup
}
trap wayland_cleanup EXIT


cp "$QUIB" "$WORK/quib-2.0.0"
QUIB="$WORK/quib-2.0.0"

start_bus
unset DISPLAY
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=quib-e2e
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --width=1024 --height=768 >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
weston_listening() {
    kill -0 "$WESTON_PID" 2>/dev/null || fail "weston ended at start"
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]
}
wait_for "weston opened no socket" weston_listening

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/atspi.log" 2>&1 &
ATSPI_PID=$!
accessibility_bus_up() {
    kill -0 "$ATSPI_PID" 2>/dev/null || fail "the accessibility bus ended at start: $(cat "$WORK/atspi.log")"
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
wait_for "the accessibility bus did not come up" accessibility_bus_up

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client
start_quib

# No birth date file: its box, an alert as a stock message box is, comes first, the main window
# after OK.
atspi wait alert Quib || fail_showing "the box about the missing birth date file did not appear"
! atspi showing frame "Quib - 誕生日1945年8月15日" || fail_showing "the main window came before the box"
atspi press "push button" OK || fail_showing "the box's OK could not be pressed"
atspi wait frame "Quib - 誕生日1945年8月15日" || fail_showing "the main window did not appear"

# 日付変更(&E) -> 誕生日の変更 opens the modal dialog; the command returns once it has closed.
atspi press "menu item" "誕生日の変更" &
command_pid=$!
atspi wait dialog "誕生日の変更" || fail_showing "the date dialog did not appear"
atspi press "push button" Cancel || fail_showing "the date dialog's Cancel could not be pressed"
wait "$command_pid" || fail_showing "the birth date command did not finish after Cancel"
! atspi showing dialog "誕生日の変更" || fail_showing "the date dialog is still shown"

# File(&F) -> Exit(&X) ends the program; it may end before it answers the request.
atspi press "menu item" "Exit(X)" 2>/dev/null &
exit_pid=$!
expect_exit_zero
wait "$exit_pid" || true

# The requests the program made of the compositor, in order.
/usr/bin/python3 - "$WORK/quib.log" <<'PY' || fail "the program asked the compositor for the wrong things"
import re
import sys

toplevels, live = [], {}
for number, line in enumerate(open(sys.argv[1], encoding="utf-8", errors="replace")):
    created = re.search(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)", line)
    if created:
        live[created[1]] = {"id": created[1], "at": number, "title": None, "app_id": None,
                            "parent": None, "gone": None}
        toplevels.append(live[created[1]])
        continue
    request = re.search(r"-> xdg_toplevel@(\d+)\.(set_title|set_app_id|set_parent|destroy)\((.*)\)",
                        line)
    if request and request[1] in live:
        toplevel, what, argument = live[request[1]], request[2], request[3]
        if what == "destroy":
            toplevel["gone"] = number
            del live[request[1]]
        else:
            toplevel[what.removeprefix("set_")] = argument

def first(title):
    found = [t for t in toplevels if t["title"] == f'"{title}"']
    if not found:
        sys.exit(f"no window titled {title} was made; windows: {toplevels}")
    return found[0]

box, main, dialog = first("Quib"), first("Quib - 誕生日1945年8月15日"), first("誕生日の変更")
problems = []
if not (box["gone"] is not None and box["gone"] < main["at"]):
    problems.append("the main window was made before the start-up box had closed")
if box["parent"] is not None:
    problems.append(f"the start-up box has a parent: {box['parent']}")
if dialog["parent"] != f"xdg_toplevel@{main['id']}" or not main["at"] < dialog["at"]:
    problems.append(f"the date dialog's parent is {dialog['parent']}, not the main window "
                    f"xdg_toplevel@{main['id']}")
for toplevel in toplevels:
    if toplevel["app_id"] != '"quib"':
        problems.append(f"window {toplevel['title']} has the app id {toplevel['app_id']}")
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "wayland: native start, the box before the main window, app id quib, the date dialog a child of the main window, exit 0"
