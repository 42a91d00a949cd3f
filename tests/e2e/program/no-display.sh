#!/usr/bin/env bash
# The real program where no window can be shown: no display variables, an X display or a Wayland
# display that does not exist, a platform plugin that does not exist. Each time it ends at once
# with status 1 and one line on standard error saying that it needs a graphical display, and
# leaves Birth.txt as it was.
# Usage: no-display.sh <quib executable>
QUIB=$(realpath "$1")
source "$(dirname "$0")/../lib/e2e-lib.sh"

mkdir -p "$WORK/run" "$WORK/runtime"
chmod 700 "$WORK/runtime"
cd "$WORK/run"
printf '1999 12 31 ' >Birth.txt
touch -d '2001-02-03 04:05:06' Birth.txt
cp -p Birth.txt "$WORK/Birth.expected"
stamp=$(stat -c %y Birth.txt)

# An X display number with no server behind it.
free=""
for n in $(seq 900 999); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && ! xdpyinfo -display ":$n" >/dev/null 2>&1; then
        free=":$n"
        break
    fi
done
[ -n "$free" ] || fail "found no unused X display number"

# run <what> <variable=value>...: the program with only the given display settings.
run() {
    local what=$1
    shift
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        XDG_RUNTIME_DIR="$WORK/runtime" "$@" \
        timeout 20 "$QUIB" >"$WORK/out" 2>"$WORK/err" || status=$?
    [ "$status" -ne 124 ] || fail "$what: the program was still running after 20 s: $(cat "$WORK/err")"
    [ "$status" -eq 1 ] || fail "$what: status $status instead of 1; stderr: $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "$what: wrote to standard output: $(cat "$WORK/out")"
    local lines
    lines=$(grep -c 'Quib needs a graphical display' "$WORK/err" || true)
    [ "$lines" -eq 1 ] || fail "$what: $lines lines about the display; stderr: $(cat "$WORK/err")"
    grep -q 'の実行にはグラフィカルなディスプレイ' "$WORK/err" ||
        fail "$what: no Japanese message; stderr: $(cat "$WORK/err")"
    grep -qF -- "$EXPECT_DETAIL" "$WORK/err" ||
        fail "$what: the message does not say '$EXPECT_DETAIL'; stderr: $(cat "$WORK/err")"
    cmp -s Birth.txt "$WORK/Birth.expected" || fail "$what: Birth.txt changed"
    [ "$(stat -c %y Birth.txt)" = "$stamp" ] || fail "$what: Birth.txt was written"
    [ "$(ls -A)" = "Birth.txt" ] || fail "$what: files appeared: $(ls -A)"
    echo "$what: status 1, $(grep 'Quib needs' "$WORK/err")"
}

EXPECT_DETAIL="DISPLAY is not set; WAYLAND_DISPLAY is not set"
run "no display variables"
EXPECT_DETAIL="DISPLAY \"$free\" does not answer"
run "an X display without a server" DISPLAY="$free"
EXPECT_DETAIL='WAYLAND_DISPLAY "quib-none" does not answer'
run "a Wayland display without a compositor" WAYLAND_DISPLAY=quib-none
# Qt itself finds that it cannot start: the same line instead of an abort.
EXPECT_DETAIL="QT_QPA_PLATFORM=quib-none"
run "a platform plugin that does not exist" QT_QPA_PLATFORM=quib-none
