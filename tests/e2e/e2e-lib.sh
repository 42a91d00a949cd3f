# Shared by the end-to-end scripts: a private X server, a private session bus and runtime
# directory, the program under faketime, readiness waits and pixel reading from screenshots.
# Source it with the program's path in QUIB. With QUIB_E2E_WM set to xfwm4, openbox, fluxbox or
# kwin_x11 the X server gets that window manager, as on a desktop; without it the server has none.
#
# Each script runs in its own world so that nothing on the machine (another test's bus, a
# shared runtime directory, a font cache being rebuilt) can hold up the program: without a
# session bus Qt makes libdbus autolaunch one through the X server, and its blocking calls at
# start-up then wait on whatever that bus does.
set -euo pipefail

XVFB_PID=""
QUIB_PID=""
BUS_PID=""
WM_PID=""
WORK=""
E2E_WM=${QUIB_E2E_WM:-}
E2E_LIB_DIR=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
# Upper bound of every wait; readiness normally ends a wait within a second.
E2E_TIMEOUT=${E2E_TIMEOUT:-60}

# Everything that tells why a test failed: the program's output and state, the windows on the
# server, the server's log.
diagnose() {
    echo "---- diagnostics ----" >&2
    if [ -n "$QUIB_PID" ]; then
        if kill -0 "$QUIB_PID" 2>/dev/null; then
            echo "program: pid $QUIB_PID is alive" >&2
            local task
            for task in /proc/"$QUIB_PID"/task/*; do
                [ -r "$task/stat" ] || continue
                echo "  thread ${task##*/} $(cut -d' ' -f2-3 "$task/stat") wchan=$(cat "$task/wchan" 2>/dev/null)" >&2
            done
            if command -v gdb >/dev/null; then
                timeout 30 gdb -p "$QUIB_PID" -batch -ex 'thread apply all bt 20' 2>/dev/null |
                    grep -E '^(Thread|#)' >&2 || true
            fi
        else
            echo "program: pid $QUIB_PID has ended" >&2
        fi
    fi
    if [ -n "$WORK" ] && [ -s "$WORK/quib.log" ]; then
        echo "program output:" >&2
        sed 's/^/  /' "$WORK/quib.log" >&2
    fi
    if [ -n "$XVFB_PID" ]; then
        echo "X server: pid $XVFB_PID on ${DISPLAY:-?} $(kill -0 "$XVFB_PID" 2>/dev/null && echo "is alive" || echo "has ended")" >&2
    fi
    if [ -n "${DISPLAY:-}" ] && [ -n "$XVFB_PID" ] && command -v xwininfo >/dev/null; then
        echo "windows on $DISPLAY:" >&2
        timeout 10 xwininfo -root -tree 2>&1 | grep -E '^\s+0x' | grep -v 'has no name' | sed 's/^ */  /' >&2 || true
    fi
    if [ -n "$WORK" ] && [ -e "$WORK/Birth.txt" ]; then
        echo "Birth.txt: $(od -An -c "$WORK/Birth.txt" | tr -s ' ')" >&2
    fi
    if [ -n "$E2E_WM" ] && [ -n "$WORK" ]; then
        echo "window manager $E2E_WM: $(kill -0 "$WM_PID" 2>/dev/null && echo running || echo ended)" >&2
        [ -s "$WORK/wm.log" ] && sed 's/^/  /' "$WORK/wm.log" >&2
    fi
    if [ -n "$WORK" ] && [ -s "$WORK/xvfb.log" ]; then
        echo "X server log:" >&2
        sed 's/^/  /' "$WORK/xvfb.log" >&2
    fi
    echo "---------------------" >&2
}

fail() {
    echo "FAIL: $*" >&2
    diagnose
    exit 1
}

cleanup() {
    if [ -n "$QUIB_PID" ] && kill -0 "$QUIB_PID" 2>/dev/null; then kill "$QUIB_PID" 2>/dev/null || true; fi
    if [ -n "$WM_PID" ]; then kill "$WM_PID" 2>/dev/null || true; fi
    if [ -n "$BUS_PID" ]; then kill "$BUS_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    if [ -n "$WORK" ]; then rm -rf "$WORK"; fi
}
trap cleanup EXIT

for tool in Xvfb xdotool import convert dbus-daemon; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done

WORK=$(mktemp -d)
cd "$WORK"

# A runtime directory of our own, as a login session would give.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# wait_for <what> <command...>: runs the command until it succeeds; fails after E2E_TIMEOUT
# seconds with the description.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what (waited ${E2E_TIMEOUT} s)"
        sleep 0.05
    done
}

# A session bus of our own, so the program neither autolaunches one nor meets another test's.
start_bus() {
    local out
    out=$(dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1) ||
        fail "dbus-daemon did not start"
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
    BUS_PID=$(sed -n 2p <<<"$out")
}

# The server picks a free display number itself and reports it, so parallel runs never collide.
# Without -noreset the server resets whenever its last client leaves (a program that ended, an
# xdotool call), and a client that connects during the reset is refused: a program started
# then aborts with "could not connect to display".
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    xvfb_reported() {
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at start"
        [ -s "$WORK/display" ]
    }
    wait_for "Xvfb reported no display" xvfb_reported
    export DISPLAY=":$(head -n1 "$WORK/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    start_bus
    start_wm
}

# The window manager named by QUIB_E2E_WM, with its stock settings (none of the user's), ready
# once it has announced itself on the root window as EWMH asks.
start_wm() {
    [ -n "$E2E_WM" ] || return 0
    command -v "$E2E_WM" >/dev/null && command -v xprop >/dev/null ||
        fail "$E2E_WM or xprop is not installed (make deps installs them)"
    mkdir -p "$WORK/wm-config"
    case "$E2E_WM" in
    xfwm4) XDG_CONFIG_HOME="$WORK/wm-config" xfwm4 --compositor=off --sm-client-disable \
        >"$WORK/wm.log" 2>&1 & ;;
    openbox) XDG_CONFIG_HOME="$WORK/wm-config" openbox --sm-disable >"$WORK/wm.log" 2>&1 & ;;
    # Without a wallpaper setting fluxbox opens a window of xmessage to say it has none.
    fluxbox) mkdir -p "$WORK/wm-config/.fluxbox" &&
        echo 'background: none' >"$WORK/wm-config/.fluxbox/overlay" &&
        HOME="$WORK/wm-config" fluxbox >"$WORK/wm.log" 2>&1 & ;;
    kwin_x11) XDG_CONFIG_HOME="$WORK/wm-config" kwin_x11 --replace >"$WORK/wm.log" 2>&1 & ;;
    *) fail "QUIB_E2E_WM is '$E2E_WM'; xfwm4, openbox, fluxbox and kwin_x11 are known" ;;
    esac
    WM_PID=$!
    wm_announced() {
        kill -0 "$WM_PID" 2>/dev/null || fail "$E2E_WM ended at start"
        local check
        check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') ||
            return 1
        xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
    }
    wait_for "$E2E_WM did not take over the screen" wm_announced
    # It announces itself before it has loaded its theme; a desktop's window manager is long
    # past that when a program starts. Framing a window of its own shows it is.
    E2E_TIMEOUT=$E2E_TIMEOUT /usr/bin/python3 "$E2E_LIB_DIR/x11.py" frames ||
        fail "$E2E_WM frames no window"
}

# libfaketime preloaded into the program itself (not through the faketime wrapper, which
# stays as the parent), so QUIB_PID is the program's own pid; no shared memory is needed for
# a fixed time.
FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[ -n "$FAKETIME_LIB" ] || fail "libfaketime is not installed (make deps installs faketime)"

# Starts the program with the wall clock pinned to 15 May 2000, noon UTC.
start_quib() {
    TZ=UTC LD_PRELOAD="$FAKETIME_LIB" FAKETIME='@2000-05-15 12:00:00' FAKETIME_DISABLE_SHM=1 \
        "$QUIB" >"$WORK/quib.log" 2>&1 &
    QUIB_PID=$!
}

# Ids of the visible windows whose title matches the pattern. xdotool gives up with BadWindow
# when a window vanishes while it looks (a box closing), so such a look counts as none found.
find_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

# Waits for a visible window whose title matches the pattern; prints its id.
wait_window() {
    local id=""
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while :; do
        id=$(find_windows "$1" | head -n1)
        [ -n "$id" ] && break
        if [ -n "$QUIB_PID" ] && ! kill -0 "$QUIB_PID" 2>/dev/null; then
            fail "the program ended before a window titled like '$1' appeared"
        fi
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "no window titled like '$1' appeared within ${E2E_TIMEOUT} s"
        sleep 0.05
    done
    echo "$id"
}

visible_window_count() {
    find_windows "$1" | wc -l
}

# Gives the window the keyboard focus and types the keys. A window manager gives the focus to
# the window it activates and ignores a plain focus request; without one, nothing activates.
press() {
    local id=$1
    shift
    if [ -n "$E2E_WM" ]; then
        timeout "$E2E_TIMEOUT" xdotool windowactivate --sync "$id" ||
            fail "$E2E_WM did not activate window $id"
    else
        xdotool windowfocus --sync "$id"
    fi
    xdotool key --clearmodifiers "$@"
}

# Waits for the program to end; fails unless it ends with status 0.
expect_exit_zero() {
    quib_ended() { ! kill -0 "$QUIB_PID" 2>/dev/null; }
    wait_for "the program is still running" quib_ended
    local status=0
    wait "$QUIB_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    QUIB_PID=""
}

# Screenshot of one window as PNG plus raw RGB bytes for pixel look-ups.
SHOT_W=0
SHOT_H=0
screenshot() {
    import -window "$1" "$WORK/shot.png"
    SHOT_W=$(identify -format '%w' "$WORK/shot.png")
    SHOT_H=$(identify -format '%h' "$WORK/shot.png")
    convert "$WORK/shot.png" -depth 8 "rgb:$WORK/shot.rgb"
}

# "R G B" of the screenshot's pixel (x, y).
pixel() {
    local offset=$(((($2) * SHOT_W + ($1)) * 3))
    od -An -tu1 -j "$offset" -N3 "$WORK/shot.rgb" | awk '{print $1, $2, $3}'
}
