# Shared by the end-to-end scripts: a private X server, the program under faketime, and pixel
# reading from screenshots. Source it with the program's path in QUIB and a work directory.
set -euo pipefail

XVFB_PID=""
QUIB_PID=""
WORK=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    if [ -n "$QUIB_PID" ] && kill -0 "$QUIB_PID" 2>/dev/null; then kill "$QUIB_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    if [ -n "$WORK" ]; then rm -rf "$WORK"; fi
}
trap cleanup EXIT

for tool in Xvfb xdotool import convert faketime; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done

WORK=$(mktemp -d)
cd "$WORK"

# The server picks a free display number itself and reports it, so parallel runs never collide.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
        sleep 0.1
    done
    [ -s "$WORK/display" ] || fail "Xvfb reported no display"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# Starts the program with the wall clock pinned to 15 May 2000, noon UTC.
start_quib() {
    TZ=UTC faketime '2000-05-15 12:00:00' "$QUIB" >"$WORK/quib.log" 2>&1 &
    QUIB_PID=$!
}

# Waits for a visible window whose title matches the pattern; prints its id.
wait_window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n1) ||
        fail "no window titled like '$1' appeared"
    [ -n "$id" ] || fail "no window titled like '$1' appeared"
    echo "$id"
}

visible_window_count() {
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | wc -l
}

# Gives the window the keyboard focus (there is no window manager) and types the keys.
press() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --clearmodifiers "$@"
}

# Waits for the program to end; fails unless it ends with status 0 within 10 seconds.
expect_exit_zero() {
    for _ in $(seq 100); do
        kill -0 "$QUIB_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$QUIB_PID" 2>/dev/null && fail "the program is still running"
    local status=0
    wait "$QUIB_PID" || status=$?
    QUIB_PID=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$WORK/quib.log")"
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
