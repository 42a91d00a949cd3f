#!/usr/bin/env bash
# The date dialog typed into through a real input method, as a Japanese user types: fcitx5 with
# Mozc, switched on with Ctrl+Space, which composes digits full-width and commits them with
# Return. OK takes the date composed and committed; Up steps from a committed full-width year; a
# click on a spinner arrow while a year is still being composed steps from that year. The box's
# text is read through the clipboard, as the user would copy it. Today is 2000-05-15.
#
# Mozc's server refuses to run as root, so the whole input session (X server, session bus,
# fcitx5, Mozc and the program) runs as an otherwise unused user id when the script is started
# as root, in a mount and process namespace of its own: there the id gets a name (the session
# bus needs one), and every process of the session, Mozc's server included, which leaves its
# parent, ends with the test.
# Usage: input-method.sh <quib executable> <directory for the screenshots>
set -euo pipefail
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")

if [ -z "${QUIB_IM_INSIDE:-}" ]; then
    for tool in fcitx5 fcitx5-remote /usr/lib/mozc/mozc_server setpriv unshare xclip; do
        command -v "$tool" >/dev/null ||
            { echo "FAIL: $tool is not installed (make deps installs fcitx5, fcitx5-mozc and xclip)" >&2; exit 1; }
    done
    # Qt's plugin for fcitx5, found where Qt looks for its platform input contexts.
    plugins=$(/usr/lib/qt6/bin/qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
    [ -e "$plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so" ] ||
        { echo "FAIL: Qt's fcitx5 plugin is missing (make deps installs fcitx5-frontend-qt6)" >&2; exit 1; }
    # What the session's user runs and reads, where it may: a checkout or build tree can lie in a
    # folder only its owner may enter.
    STAGE=$(mktemp -d)
    trap 'rm -rf "$STAGE"' EXIT
    # The scripts keep their folders as they are here, the library beside the script's.
    mkdir "$STAGE/home" "$STAGE/out" "$STAGE/program" "$STAGE/lib"
    cp "$QUIB" "$STAGE/quib"
    cp "$HERE/input-method.sh" "$STAGE/program/"
    cp "$HERE/../lib/e2e-lib.sh" "$HERE/../lib/x11.py" "$STAGE/lib/"
    chmod -R a+rX "$STAGE"
    inside=(env QUIB_IM_INSIDE=1 HOME="$STAGE/home" bash "$STAGE/program/input-method.sh" "$STAGE/quib" "$STAGE/out")
    status=0
    if [ "$(id -u)" = 0 ]; then
        IM_UID=${QUIB_IM_UID:-64000}
        chown -R "$IM_UID:$IM_UID" "$STAGE/home" "$STAGE/out"
        # The id's name, seen in this mount namespace only.
        { cat /etc/passwd; echo "quib-im:x:$IM_UID:$IM_UID::$STAGE/home:/bin/sh"; } >"$STAGE/passwd"
        { cat /etc/group; echo "quib-im:x:$IM_UID:"; } >"$STAGE/group"
        unshare --mount --pid --fork --mount-proc sh -c '
            mount --bind "$1/passwd" /etc/passwd && mount --bind "$1/group" /etc/group &&
            shift && exec setpriv --reuid="$0" --regid="$0" --clear-groups "$@"' \
            "$IM_UID" "$STAGE" "${inside[@]}" || status=$?
    else
        unshare --user --map-current-user --pid --fork --mount-proc "${inside[@]}" || status=$?
    fi
    for kept in "$STAGE"/out/failed-*.png; do
        [ -e "$kept" ] && cp "$kept" "$OUT/"
    done
    exit "$status"
fi

# Inside: this shell is the first process of the namespace; every process started here ends
# when it ends.
source "$HERE/../lib/e2e-lib.sh"
export LANG=ja_JP.UTF-8 XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
    XDG_CACHE_HOME="$HOME/.cache"
unset LC_ALL LANGUAGE

# fcitx5 with one group: the US keyboard, and Mozc, which Ctrl+Space switches on and off.
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF

start_xvfb
FCITX_PID=""
# The session ends before this shell does: the namespace's end would kill what is left at once,
# and an X server killed so leaves its socket behind in /tmp.
finish() {
    [ -z "$FCITX_PID" ] || kill "$FCITX_PID" 2>/dev/null || true
    local xvfb=$XVFB_PID
    cleanup
    [ -z "$xvfb" ] || wait "$xvfb" 2>/dev/null || true
}
trap finish EXIT
fcitx5 --disable=wayland,waylandim >"$WORK/fcitx5.log" 2>&1 &
FCITX_PID=$!
# Ready once it owns its bus name and has loaded Mozc. The name is asked of the bus itself: a
# call to fcitx5 before it owns the name would make the bus start another fcitx5.
fcitx_ready() {
    kill -0 "$FCITX_PID" 2>/dev/null || fail "fcitx5 ended at start: $(cat "$WORK/fcitx5.log")"
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true' &&
        grep -q "Loaded addon mozc" "$WORK/fcitx5.log"
}
wait_for "fcitx5 did not come up with Mozc" fcitx_ready
export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx

no_error_box() {
    [ "$(visible_window_count '^Quib$')" -eq 0 ] || fail "an error display appeared: $1"
}

# Ctrl+Space switches Mozc on for the focused window, unless it is on already.
mozc_on() {
    [ "$(fcitx5-remote)" = 2 ] && return 0
    xdotool key --clearmodifiers ctrl+space
    mozc_active() { [ "$(fcitx5-remote)" = 2 ]; }
    wait_for "Ctrl+Space did not switch Mozc on (fcitx5-remote says $(fcitx5-remote))" mozc_active
}

# The focused box's text, copied as the user would (Ctrl+A, Ctrl+C): the keys go through the
# input method like the typing before them, so the copy is of what that typing left. The
# clipboard first holds a mark of the test's own, so that a copy that never happens is seen (an
# empty box copies nothing). xclip stays to serve the mark until the program takes the
# clipboard: it must not hold this function's output open.
box_text() {
    printf 'not copied' | xclip -selection clipboard >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+a ctrl+c
    copied() { [ "$(xclip -o -selection clipboard 2>/dev/null)" != 'not copied' ]; }
    wait_for "Ctrl+C copied nothing from the box (an empty box or no focus)" copied
    xclip -o -selection clipboard
}

expect_box() {
    local text
    text=$(box_text)
    [ "$text" = "$1" ] || fail "$2: the box holds '$text', not '$1'"
}

# The year box's picture in the dialog (its place in the form, the interface font being 12
# pixels high).
year_box_picture() {
    photograph "$dlg" && convert "$WORK/shot.png" -crop 57x20+32+16 +repage "$WORK/$1.png"
}

# compose <keys...>: each key typed once the box shows what the one before composed: more
# changed than the blinking caret alone could change. (The keys reach Mozc through the session
# bus, and a click would not wait for them.)
compose() {
    local key
    for key in "$@"; do
        year_box_picture before || fail "the dialog could not be photographed"
        xdotool key "$key"
        composed() {
            year_box_picture after || return 1
            local changed
            changed=$(compare -fuzz 10% -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1) || true
            [ "${changed%% *}" -gt 20 ] 2>/dev/null
        }
        wait_for "the year box did not show the composition after '$key'" composed
    done
}

printf '1945 8 15 ' >Birth.txt
start_quib
win=$(wait_window '^Quib - ')
wait_title "Quib - 誕生日1945年8月15日"

# Year, month and day typed with Mozc on, each committed with Return (Mozc's first candidate,
# full-width digits as it types them unless told otherwise), then OK.
open_birth_date_dialog
press "$dlg" Tab
mozc_on
xdotool key --delay 50 ctrl+a 1 9 5 0 Return
expect_box '１９５０' "Mozc's year"
xdotool key Tab ctrl+a 3 Return
expect_box '３' "Mozc's month"
xdotool key Tab ctrl+a 2 0 Return
expect_box '２０' "Mozc's day"
# The day box, Cancel, OK.
xdotool key Tab Tab Return
wait_title "Quib - 誕生日1950年3月20日"
no_error_box "after OK with the date typed through Mozc"

# The year typed again through Mozc and committed, then Up in the box: the step is from it.
open_birth_date_dialog
press "$dlg" Tab
mozc_on
xdotool key --delay 50 ctrl+a 1 9 5 0 Return
expect_box '１９５０' "Mozc's year"
xdotool key Up
expect_box '1951' "Up after the year typed through Mozc"

# A year still being composed when the spinner's up arrow is clicked: the composition is taken
# as typed, once, and stepped from. The copy left the year selected: the typing replaces it.
compose 1 9 7 0
xdotool mousemove --window "$dlg" 97 21 click 1
expect_box '1971' "the up arrow clicked while Mozc composed 1970"
# The year box, OK.
xdotool key shift+Tab Return
wait_title "Quib - 誕生日1971年3月20日"
no_error_box "after OK with a year stepped from Mozc's composition"

press "$win" alt+F4
expect_exit_zero
echo "input-method: the date typed through fcitx5 and Mozc was taken by OK, stepped from by Up," \
    "and a composition in progress was taken once by an arrow click"
