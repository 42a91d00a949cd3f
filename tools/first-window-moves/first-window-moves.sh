#!/usr/bin/env bash
# How often, and how far, the program's first windows move once they are on the screen: starts
# the real program N times under one window manager, with no birth date file (the start-up box
# "Quib", then the main window), and with one (the main window first), and prints for each window
# how many starts saw it move after it became viewable, by how many pixels, and where it came to
# rest against the centre of the screen. probe.py records every state of the windows from their
# creation.
#
# Usage: [LATE=1] tools/first-window-moves/first-window-moves.sh <quib executable> <window manager> [N]
#   e.g. tools/first-window-moves/first-window-moves.sh build/dev/src/quib kwin_x11 10
# The window manager is one of those tests/e2e/lib/e2e-lib.sh starts (xfwm4, openbox, fluxbox,
# kwin_x11, mutter). With LATE=1 the window manager is stopped for half a second as the program
# starts, so that it answers no request for a frame in time (a loaded desktop). One X server and
# window manager serve all the starts, as on a desktop. Not a test: it judges nothing, and the
# figures depend on the machine's load.
QUIB=$(realpath "$1")
export QUIB_E2E_WM=$2
RUNS=${3:-10}
PROBE=$(realpath "$(dirname "$0")/probe.py")
source "$(dirname "$0")/../../tests/e2e/lib/e2e-lib.sh"

PROBE_PID=""
trap '[ -z "$PROBE_PID" ] || kill "$PROBE_PID" 2>/dev/null; kill -CONT "$WM_PID" 2>/dev/null; cleanup' EXIT

# Runs the probe around one start of the program; its record goes to the file named.
watch_start() {
    local out=$1
    /usr/bin/python3 "$PROBE" watch quib >"$out" 2>"$out.err" &
    PROBE_PID=$!
    probe_ready() { grep -q ready "$out.err"; }
    wait_for "the probe did not start: $(cat "$out.err")" probe_ready
    if [ -n "${LATE:-}" ]; then
        # A window manager too busy to answer as the program starts, as on a loaded desktop.
        kill -STOP "$WM_PID"
        start_quib
        created() { xdotool search --classname '^quib$' >/dev/null 2>&1; }
        wait_for "the program made no window" created
        sleep 0.5
        kill -CONT "$WM_PID"
    else
        start_quib
    fi
    if [ ! -e Birth.txt ]; then
        box=$(wait_window '^Quib$')
        # Long enough for any window manager to have framed it and the program to have moved it.
        sleep 1.5
        press "$box" Return
    fi
    win=$(wait_window '^Quib - ')
    sleep 1.5
    press "$win" alt+F4
    expect_exit_zero
    kill -TERM "$PROBE_PID"
    wait "$PROBE_PID" || true
    PROBE_PID=""
}

start_xvfb
echo "$QUIB_E2E_WM${LATE:+ (late)}, $RUNS starts each, $(xprop -id "$(xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*')" -notype _NET_WM_NAME | sed 's/.*= //')"
for case in "no birth date file" "birth date file"; do
    records=()
    for run in $(seq "$RUNS"); do
        rm -f Birth.txt
        [ "$case" = "birth date file" ] && printf '1945 8 15 ' >Birth.txt
        watch_start "$WORK/run-$run.json"
        records+=("$WORK/run-$run.json")
    done
    echo "-- $case"
    /usr/bin/python3 "$PROBE" summarise 1024 768 "${records[@]}" |
        { [ "$case" = "birth date file" ] && grep -v '^start-up box' || cat; }
    [ -z "${KEEP_RECORDS:-}" ] || cat "${records[@]}" >"$KEEP_RECORDS-${case// /-}.json"
done
