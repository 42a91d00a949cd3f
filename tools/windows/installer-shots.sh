#!/usr/bin/env bash
# Photographs the installer's and the uninstaller's pages as wine draws them, in Japanese and in
# English: setup.exe run without /S in a private X server with xfwm4, in a wine prefix of its own
# per language, each page taken with `import -window root` and left with Enter (its default
# button). The pictures go to OUT/<lang>-<nn>-<page>.png.
# Usage: installer-shots.sh SETUP.EXE OUT
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SETUP.EXE OUT" >&2; exit 2; }
SETUP=$(realpath "$1")
mkdir -p "$2"
OUT=$(realpath "$2")
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

XVFB_PID="" WM_PID=""
cleanup() {
    [ -z "${WINEPREFIX:-}" ] || "$WINESERVER" -k 2>/dev/null || true
    [ -z "$WM_PID" ] || kill "$WM_PID" 2>/dev/null || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$OUT/.display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$OUT/.display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$OUT/.display")"
mkdir -p "$OUT/.wm"
XDG_CONFIG_HOME="$OUT/.wm" xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
WM_PID=$!
sleep 2

# Waits until the screen has changed from the last picture and stayed the same for a moment.
LAST=""
settle() {
    local a="$OUT/.a.png" b="$OUT/.b.png" tries=0
    while :; do
        import -silent -window root "$a"
        sleep 0.7
        import -silent -window root "$b"
        if cmp -s <(convert "$a" rgb:-) <(convert "$b" rgb:-) &&
            { [ -z "$LAST" ] || ! cmp -s <(convert "$b" rgb:-) <(convert "$LAST" rgb:-); }; then
            break
        fi
        tries=$((tries + 1))
        [ "$tries" -lt 60 ] || { echo "the screen did not settle" >&2; exit 1; }
    done
}
shoot() {
    local tries=0
    until xdotool search --onlyvisible --name '^Quib' >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || { echo "no window of the installer's came ($1)" >&2; exit 1; }
        sleep 0.1
    done
    settle
    cp "$OUT/.b.png" "$OUT/$1.png"
    LAST="$OUT/$1.png"
    echo "$OUT/$1.png"
}
enter() {
    local id
    id=$(xdotool search --onlyvisible --name "$1" | head -n1)
    xdotool windowactivate --sync "$id" key Return
}

for lang in ja_JP en_US; do
    export LANG=$lang.UTF-8 LC_ALL=$lang.UTF-8
    export WINEPREFIX="$OUT/.prefix-$lang"
    rm -rf "$WINEPREFIX"
    env -u DISPLAY "$WINE" wineboot --init >/dev/null 2>&1
    "$WINESERVER" -w
    LAST=""
    "$WINE" "$SETUP" >/dev/null 2>&1 &
    # Enter on the folder page installs; the progress page then goes on to the last by itself.
    for page in 01-welcome 02-licence 03-folder 04-finish; do
        shoot "$lang-$page"
        enter '^Quib'
    done
    "$WINESERVER" -w
    uninstaller=$("$WINE" winepath -u "$("$WINE" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')\\Programs\\Quib\\uninstall.exe" | tr -d '\r')
    "$WINE" "$uninstaller" >/dev/null 2>&1 &
    shoot "$lang-05-uninstall-confirm"
    enter '^Quib'
    shoot "$lang-06-uninstalled"
    enter '^Quib'
    "$WINESERVER" -w
    rm -rf "$WINEPREFIX"
done
rm -rf "$OUT/.a.png" "$OUT/.b.png" "$OUT/.display" "$OUT/.wm"
