# Shared by the end-to-end scripts: a private X server, a private session bus and runtime
# directory, the program under faketime, readiness waits and pixel reading from screenshots.
# Source it with the program's path in QUIB. With QUIB_E2E_WM set to xfwm4, openbox, fluxbox,
# kwin_x11 or mutter the X server gets that window manager, as on a desktop; without it the server
# has none.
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
A11Y_PID=""
WORK=""
E2E_WM=${QUIB_E2E_WM:-}
E2E_LIB_DIR=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
# Upper bound of every wait; readiness normally ends a wait within a second.
E2E_TIMEOUT=${E2E_TIMEOUT:-60}
# Where a failure keeps the screenshots it judged, since the script's own folder goes at exit:
# the folder the script was given for its pictures (OUT), else the one it was started in (the
# build tree under CTest). Each is named after the script and the window manager.
E2E_NAME=$(basename "$0" .sh)${E2E_WM:+-$E2E_WM}
E2E_KEEP_DIR=${E2E_KEEP_DIR:-${OUT:-$PWD}}
rm -f "$E2E_KEEP_DIR/failed-$E2E_NAME-"*.png 2>/dev/null || true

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
    keep_judged
    echo "---------------------" >&2
}

# judged <name>: the last screenshot is about to be judged; a failure from here on keeps it.
judged() {
    mkdir -p "$WORK/judged"
    cp "$WORK/shot.png" "$WORK/judged/$1.png"
}

# Copies the screenshots judged so far out of the script's folder and prints where they are.
keep_judged() {
    [ -n "$WORK" ] && [ -d "$WORK/judged" ] || return 0
    local shot kept
    for shot in "$WORK"/judged/*.png; do
        [ -e "$shot" ] || continue
        kept="$E2E_KEEP_DIR/failed-$E2E_NAME-$(basename "$shot")"
        if cp "$shot" "$kept" 2>/dev/null; then
            echo "screenshot judged: $kept" >&2
        else
            echo "screenshot judged: could not keep $shot in $E2E_KEEP_DIR" >&2
        fi
    done
}

fail() {
    echo "FAIL: $*" >&2
    diagnose
    exit 1
}

cleanup() {
    if [ -n "$A11Y_PID" ]; then kill "$A11Y_PID" 2>/dev/null || true; fi
    if [ -n "$QUIB_PID" ] && kill -0 "$QUIB_PID" 2>/dev/null; then kill "$QUIB_PID" 2>/dev/null || true; fi
    if [ -n "$WM_PID" ]; then kill "$WM_PID" 2>/dev/null || true; fi
    if [ -n "$BUS_PID" ]; then kill "$BUS_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    if [ -n "$WORK" ]; then rm -rf "$WORK"; fi
}
trap cleanup EXIT

# The accessibility bus beside the script's session bus, as a desktop session starts it, with Qt
# told to join it; the cleanup ends it.
start_a11y_bus() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "$launcher is missing (make deps installs at-spi2-core)"
    "$launcher" --launch-immediately >"$WORK/a11y.log" 2>&1 &
    A11Y_PID=$!
    wait_for "the accessibility bus did not start" a11y_bus_up
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
a11y_bus_up() {
    kill -0 "$A11Y_PID" 2>/dev/null || fail "the accessibility bus ended: $(cat "$WORK/a11y.log")"
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1
}

for tool in Xvfb xdotool import convert dbus-daemon; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done

WORK=$(mktemp -d)
cd "$WORK"

# A runtime directory of our own, as a login session would give.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# The program driven and read through the accessibility bus (atspi.py), and a failure that
# prints what the program shows there.
atspi() { /usr/bin/python3 "$E2E_LIB_DIR/atspi.py" "$@"; }
fail_showing() {
    echo "the program shows:" >&2
    atspi tree >&2 || true
    fail "$@"
}

# With no dialog up, Alt+A sent through the X server opens the About box, which is then closed:
# the keyboard reaches the main window.
expect_keys_reach_main_window() {
    xdotool key alt+a
    atspi wait dialog "バージョン情報" || fail_showing "$1: Alt+A opened nothing"
    atspi press "push button" OK || fail_showing "the About box's OK could not be pressed"
    about_gone() { ! atspi showing dialog "バージョン情報"; }
    wait_for "the About box did not close" about_gone
}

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
# E2E_SCREEN sets the screen's size ("1024x768x24" unless told); E2E_MONITORS lists monitors to
# split it into ("NAME WxH+X+Y" each, the first the primary), made before the window manager
# starts, as a desktop with several monitors has them from the outset.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    xvfb_reported() {
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at start"
        [ -s "$WORK/display" ]
    }
    wait_for "Xvfb reported no display" xvfb_reported
    export DISPLAY=":$(head -n1 "$WORK/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    split_monitors
    start_bus
    start_wm
}

split_monitors() {
    [ -n "${E2E_MONITORS:-}" ] || return 0
    command -v xrandr >/dev/null || fail "xrandr is not installed (make deps installs it)"
    local name geometry w h x y
    while read -r name geometry; do
        [ -n "$name" ] || continue
        IFS='x+' read -r w h x y <<<"$geometry"
        # Sizes in millimetres at 96 dots per inch. The screen's own monitor stays listed after
        # these (Qt lists it last, and the first one made is its primary screen).
        xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" none ||
            fail "xrandr could not make monitor $name $geometry"
        xrandr --listmonitors | grep -q " $name $w/[0-9]*x$h/[0-9]*+$x+$y" ||
            fail "monitor $name is not at $geometry: $(xrandr --listmonitors)"
    done <<<"$E2E_MONITORS"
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
    kwin_x11) kwin_settings "$WORK/wm-config/kwinrc"
        XDG_CONFIG_HOME="$WORK/wm-config" kwin_x11 --replace >"$WORK/wm.log" 2>&1 & ;;
    # GNOME's window manager, as GNOME on X11 and GNOME's Xwayland windows have it.
    mutter) XDG_CONFIG_HOME="$WORK/wm-config" mutter --x11 --replace --sm-disable \
        >"$WORK/wm.log" 2>&1 & ;;
    *) fail "QUIB_E2E_WM is '$E2E_WM'; xfwm4, openbox, fluxbox, kwin_x11 and mutter are known" ;;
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
    if [ "$E2E_WM" = kwin_x11 ] && [ -n "${QUIB_E2E_KWIN_COMPOSITING:-}" ]; then
        compositing_as_told() {
            [ "$(/usr/bin/python3 "$E2E_LIB_DIR/x11.py" compositing)" = "$QUIB_E2E_KWIN_COMPOSITING" ]
        }
        wait_for "KWin's compositing is not $QUIB_E2E_KWIN_COMPOSITING" compositing_as_told
    fi
}

# KWin's settings: its stock ones, or with QUIB_E2E_KWIN_COMPOSITING set to on or off, the
# Breeze decoration named and compositing switched as told, as users set it.
kwin_settings() {
    case "${QUIB_E2E_KWIN_COMPOSITING:-}" in
    "") return 0 ;;
    on) set -- "$1" true ;;
    off) set -- "$1" false ;;
    *) fail "QUIB_E2E_KWIN_COMPOSITING is '$QUIB_E2E_KWIN_COMPOSITING'; on and off are known" ;;
    esac
    printf '[Compositing]\nEnabled=%s\n\n[org.kde.kdecoration2]\nlibrary=org.kde.breeze\ntheme=Breeze\n' \
        "$2" >"$1"
}

# "x y width height" of a window's frame: the client area where the X server has it, grown by
# the frame the window manager has put on it.
frame_of() {
    local info x y w h extents
    info=$(xwininfo -id "$1") || fail "window $1 is gone"
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS | sed -n 's/^_NET_FRAME_EXTENTS = //p' | tr -d ,)
    [ -n "$extents" ] || fail "$E2E_WM put no frame extents on window $1"
    set -- $extents # left, right, top, bottom
    [ "$3" -gt 0 ] || fail "$E2E_WM gave window $1 no title bar: $extents"
    echo "$((x - $1)) $((y - $3)) $((w + $1 + $2)) $((h + $3 + $4))"
}

# expect_centred <window> <what> <x y width height of what it is centred over>
# A window shown before the window manager told its frame is moved when the frame is told, which
# on a loaded machine can come a moment after the window is mapped: the frame is given a few
# seconds to come to the centre. Every place it was seen at is in the failure message.
CENTRE_SETTLE_S=5
expect_centred() {
    local id=$1 what=$2 seen="" frame left top deadline=$((SECONDS + CENTRE_SETTLE_S))
    shift 2
    while :; do
        frame=$(frame_of "$id")
        set -- $frame "${@: -4}"
        left=$(($5 + ($7 - $3) / 2)) top=$(($6 + ($8 - $4) / 2))
        [ "$1 $2" = "$left $top" ] && return
        [[ " $seen " == *" $1,$2 "* ]] || seen="$seen $1,$2"
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "$what: frame ${3}x$4 at $1,$2; centred it would be at $left,$top (seen at:$seen in ${CENTRE_SETTLE_S} s)"
        sleep 0.05
    done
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

# Another program for the user to go on to: a second Quib in a folder of its own, titled OTHER,
# its pid in OTHER_PID.
start_other_quib() {
    mkdir -p "$WORK/other"
    printf '1950 1 1 ' >"$WORK/other/Birth.txt"
    OTHER="Quib - 誕生日1950年1月1日"
    (cd "$WORK/other" && TZ=UTC exec "$QUIB" >"$WORK/other.log" 2>&1) &
    OTHER_PID=$!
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

# How many of the program's windows are visible, menus' popups among them.
visible_program_windows() {
    { xdotool search --onlyvisible --classname '^quib$' 2>/dev/null || true; } | wc -l
}

# Opens a menu of the main window's ($win) bar with its Alt shortcut and waits for its popup to
# show; the popup then takes the keys.
open_menu() {
    local before
    before=$(visible_program_windows)
    press "$win" "$1"
    more_windows() { [ "$(visible_program_windows)" -gt "$before" ]; }
    wait_for "$1 opened no menu" more_windows
}

# 日付変更(&E) -> 誕生日の変更, its first item; the dialog's id in $dlg. The focus starts on OK.
open_birth_date_dialog() {
    open_menu alt+e
    press "$win" Return
    dlg=$(wait_window '^誕生日の変更$')
}

# Waits until the main window's ($win) title is the given text.
wait_title() {
    title_is() { [ "$(xdotool getwindowname "$win")" = "$1" ]; }
    wait_for "the title did not become '$1' (it is '$(xdotool getwindowname "$win")')" title_is "$1"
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

# Screenshot of one window as PNG, its size in SHOT_W and SHOT_H; fails when the window cannot be
# photographed (it has gone).
SHOT_W=0
SHOT_H=0
photograph() {
    import -window "$1" "$WORK/shot.png" 2>"$WORK/import.err" || return 1
    read -r SHOT_W SHOT_H < <(identify -format '%w %h\n' "$WORK/shot.png") && [ -n "$SHOT_H" ]
}

# The last photograph's raw RGB bytes into shot.rgb and every pixel's "R G B" into SHOT_PIXELS,
# pixel (x, y) at y * SHOT_W + x, so that a look-up starts no program: on a busy machine each
# start costs a good part of a second. (From a file: bash reads a pipe a byte at a time.)
SHOT_PIXELS=()
read_pixels() {
    convert "$WORK/shot.png" -depth 8 "rgb:$WORK/shot.rgb" || return 1
    od -An -v -tu1 -w3 "$WORK/shot.rgb" | awk '{print $1, $2, $3}' >"$WORK/shot.txt" || return 1
    mapfile -t SHOT_PIXELS <"$WORK/shot.txt"
}

take_screenshot() {
    photograph "$1" && read_pixels
}

# screenshot <window> [<name>]: a screenshot to judge right away; kept as <name> on failure.
screenshot() {
    take_screenshot "$1" || fail "window $1 could not be photographed: $(cat "$WORK/import.err")"
    judged "${2:-screenshot}"
}

# "R G B" of the screenshot's pixel (x, y).
pixel() {
    echo "${SHOT_PIXELS[($2) * SHOT_W + ($1)]}"
}

# in_region <x> <y> <width> <height> <awk statements> <awk end statements>: runs the statements
# for every pixel of the rectangle of the last screenshot, with x and y (relative to the
# rectangle), r, g and b set; then the end statements, whose exit status is the function's.
in_region() {
    convert "$WORK/shot.png" -crop "${3}x${4}+${1}+${2}" +repage -depth 8 rgb:- |
        od -An -v -tu1 -w3 |
        awk -v w="$3" "{ x = (NR - 1) % w; y = int((NR - 1) / w); r = \$1; g = \$2; b = \$3; $5 }
                       END { $6 }"
}

# wait_painted <window> <name> <check>: photographs the window until the check passes on the
# screenshot, so that what is judged or acted on next is what the window shows, not what the
# server had before the program's first paint reached it. A window is mapped before it is
# painted, more so under a window manager and on a busy machine. The screenshot that passed is
# the last one taken (and is kept, as <name>, if a later check fails).
wait_painted() {
    local id=$1 name=$2 check=$3
    local deadline=$((SECONDS + E2E_TIMEOUT))
    rm -f "$WORK/shot.png" # so that a failure keeps no other window's picture
    until photograph "$id" && "$check"; do
        if [ -n "$QUIB_PID" ] && ! kill -0 "$QUIB_PID" 2>/dev/null; then
            fail "the program ended before window $id showed its content ($name)"
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            [ -s "$WORK/shot.png" ] && judged "$name"
            fail "window $id did not show its content ($name, $check) within ${E2E_TIMEOUT} s"
        fi
        sleep 0.1
    done
    judged "$name"
    read_pixels || fail "the screenshot of window $id could not be read"
}

# Checks for wait_painted on the last screenshot.

# The main window: the chart at the top of the client area (which lies under the menu bar at the
# bottom of the window: 275 pixels high) with its white axis on row 60, its white target line in
# the middle and its silver day lines, whatever the curves over them; and the three legend
# swatches further down, so the whole client area is there.
main_window_painted() {
    local top=$((SHOT_H - 275))
    [ "$top" -gt 0 ] || return 1
    in_region 0 "$top" "$SHOT_W" 121 '
        white = r == 255 && g == 255 && b == 255
        if (y == 60 && white) axis++
        if (x == int(w / 2) && white) target++
        if (r == 192 && g == 192 && b == 192) silver[x]++' '
        for (i = 0; i < 20; i++) if (i != 10 && silver[int(i * w / 20)] >= 60) lines++
        exit !(axis >= w * 3 / 4 && target >= 90 && lines == 19)' || return 1
    in_region 0 $((top + 200)) "$SHOT_W" 1 '
        if ((r == 0 && g == 128 && b == 0) || (r == 255 && g == 0 && b == 0) ||
            (r == 0 && g == 0 && b == 255)) swatch++' '
        exit !(swatch >= 120)'
}

# A box: its text and its button laid out, that is a light background over both halves of the
# window with dark ink in each (a window not painted yet is all black or all background).
box_painted() {
    local half=$((SHOT_H / 2)) part
    for part in "0 $half" "$half $((SHOT_H - half))"; do
        set -- $part
        in_region 0 "$1" "$SHOT_W" "$2" '
            if (r + g + b >= 600) light++; else if (r + g + b < 300) ink++' '
            exit !(light * 2 >= NR && ink >= 10)' || return 1
    done
}
