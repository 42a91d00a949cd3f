#!/usr/bin/env bash
# What the Orca screen reader says of the real program, as a blind user hears it: the missing
# birth date file's message, the window with the day and its three status words at start-up, the
# next day's, the date dialog with its three values, a spin box read as a stock one (without
# selection chatter, its name in braille), an Up press, a day clamped by a month step, a date
# conflict message and the About box. Birth date 1945-08-15 (the fallback), today 2000-05-15.
#
# Orca's debug log records every utterance ("SPEECH OUTPUT") and braille line; speech also goes
# through speech-dispatcher to a module that writes it to a file, which is cross-checked. The
# waits follow what Orca has said, never fixed times. What it said and showed is kept in
# <directory>/orca-transcript.txt.
#
# Orca refuses to start while another Orca of the same user runs, and "orca --replace" ends
# every one of them: so the test runs in namespaces of its own (a user namespace mapped to an
# otherwise unused user id when started as root, and a process namespace), where no other Orca
# can be seen and from where none can be touched; everything in them ends with the test.
# Usage: orca.sh <quib executable> <directory for the record>
set -euo pipefail
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")

if [ -z "${QUIB_ORCA_INSIDE:-}" ]; then
    for tool in orca speech-dispatcher script unshare; do
        command -v "$tool" >/dev/null ||
            { echo "FAIL: $tool is not installed (make deps installs orca and speech-dispatcher)" >&2; exit 1; }
    done
    HOME_DIR=$(mktemp -d)
    trap 'rm -rf "$HOME_DIR"' EXIT
    # The scripts and the program are run from a copy in the home folder: the user they run as
    # may not be able to read the checkout or the build (a home folder of mode 700, a folder
    # made by mktemp). The copy keeps the folders as they are here, the library beside the
    # script's.
    mkdir -p "$HOME_DIR/e2e/program" "$HOME_DIR/e2e/lib"
    cp "$HERE/orca.sh" "$HOME_DIR/e2e/program/"
    cp "$HERE"/../lib/*.sh "$HERE"/../lib/*.py "$HOME_DIR/e2e/lib/"
    cp "$QUIB" "$HOME_DIR/e2e/quib"
    as_user=()
    if [ "$(id -u)" = 0 ]; then
        # An id without a name that no one else uses: root's processes, and so other tests', stay
        # out of sight.
        ORCA_UID=${QUIB_ORCA_UID:-64123}
        chown -R "$ORCA_UID:$ORCA_UID" "$HOME_DIR"
        as_user=(setpriv --reuid="$ORCA_UID" --regid="$ORCA_UID" --clear-groups)
    fi
    status=0
    # From the home folder: the test's own working folder may be out of the user's reach too.
    (cd "$HOME_DIR" && "${as_user[@]}" unshare --user --map-root-user --pid --fork --mount-proc \
        env QUIB_ORCA_INSIDE=1 HOME="$HOME_DIR" \
        bash "$HOME_DIR/e2e/program/orca.sh" "$HOME_DIR/e2e/quib" "$HOME_DIR") || status=$?
    [ -f "$HOME_DIR/orca-transcript.txt" ] && cp "$HOME_DIR/orca-transcript.txt" "$OUT/"
    exit "$status"
fi

# Inside: this shell is the first process of the namespace; every process started here ends
# when it ends. Orca needs a window manager that activates windows.
export QUIB_E2E_WM=openbox
source "$HERE/../lib/e2e-lib.sh"
export LANG=C.UTF-8 XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
    XDG_CACHE_HOME="$HOME/.cache"
unset LC_ALL LANGUAGE

LOG="$WORK/orca.log"
TRANSCRIPT="$HOME/orca-transcript.txt"
SPOKEN="$WORK/spoken.txt"
ORCA_PID=""
finish() {
    [ -s "$LOG" ] && grep -aE "SPEECH OUTPUT|BRAILLE LINE" "$LOG" | sed 's/^[0-9:.]* - //' >"$TRANSCRIPT"
    [ -z "$ORCA_PID" ] || kill "$ORCA_PID" 2>/dev/null || true
    cleanup
}
trap finish EXIT

# Speech-dispatcher's generic module, writing every text it is given to a file.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogDir "$WORK"
AudioOutputMethod "libao"
AddModule "textfile" "sd_generic" "textfile.conf"
DefaultModule textfile
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/textfile.conf" <<EOF
GenericExecuteSynth "echo '\$DATA' >> $SPOKEN"
AddVoice "en" "MALE1" "en"
GenericLanguage "en" "en" "utf-8"
EOF
printf 'default_driver=null\n' >"$HOME/.libao"

start_xvfb
start_a11y_bus

# The debug log through a terminal, so that it is written line by line.
script -q -f -c "exec orca -u '$HOME/orca-prefs' --debug-file=/dev/tty" "$LOG" >/dev/null 2>&1 </dev/null &
ORCA_PID=$!

MARK=0
# Everything Orca says from now on counts for the next hears.
mark() { MARK=$(wc -l <"$LOG"); }
said_since_mark() { tail -n +"$((MARK + 1))" "$LOG" 2>/dev/null | grep -a "SPEECH OUTPUT: '" || true; }
# hears <text>: waits until Orca has said an utterance containing the text since the mark.
hears() {
    local text=$1
    heard() {
        kill -0 "$ORCA_PID" 2>/dev/null || fail "Orca ended: $(tail -n 20 "$LOG")"
        said_since_mark | grep -qF -- "$text"
    }
    wait_for "Orca did not say \"$text\"; it said:"$'\n'"$(said_since_mark)" heard
}
# shows <text>: waits until a braille line containing the text has been shown since the mark.
shows() {
    local text=$1
    shown() { tail -n +"$((MARK + 1))" "$LOG" | grep -a "BRAILLE LINE:" | grep -qF -- "$text"; }
    wait_for "braille did not show \"$text\"" shown
}
# Keys go through Orca before they reach the program: each one is typed once Orca has taken
# the one before, which it confirms by echoing it.
key() {
    mark
    xdotool key "$1"
}
# typed <character>: types it once Orca has echoed the one before.
typed() {
    key "$1"
    hears "'$1 '"
}
chord() {
    mark
    xdotool keydown "$1"
    hears "$2"
    xdotool key "$3"
    xdotool keyup "$1"
}

hears "Screen reader on."
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# No Birth.txt: the plain message box is an alert whose text Orca reads as the box appears.
mark
start_quib
hears "alert Quib."
hears "Birth.txt がありません．誕生日を変更して保存してください．"
hears "OK push button."
key Return
# The main window, its focused button, then the day and its status words.
hears "Quib - 誕生日1945年8月15日 frame."
hears "前の日 push button."
hears "notification 2000年5月15日 身体 好調 感情 好調 知性 不調."

# 次の日: the new day, with the words the window now shows.
key Tab
hears "次の日 push button."
key space
hears "notification 2000年5月16日 "
words=$(/usr/bin/python3 "$E2E_LIB_DIR/screen_reader.py" status-words) || fail "the status words could not be read"
hears "notification 2000年5月16日 $words."

# The date dialog: its three values as it opens, the focus on OK.
chord alt "left alt" e
hears "誕生日の変更."
key Return
hears "誕生日の変更 dialog 1945年8月15日."
hears "OK push button."
# Into the year box: read as a stock spin box, its name in braille, no selection chatter.
key Tab
hears "年 1945 spin button."
shows " 年 1945 \$l"
if said_since_mark | grep -qE "'(selected|Text unselected|1945)'"; then
    fail "the year box was announced with its selection:"$'\n'"$(said_since_mark)"
fi
key Up
hears "'1946'"
# Day 31, then the month stepped to September: the day box becomes 30, and that is said.
key Tab
hears "月 8 spin button."
key Tab
hears "日 15 spin button."
typed 3
typed 1
shows " 日 31 \$l"
key shift+Tab
hears "月 8 spin button."
key Up
hears "'9'"
hears "notification 30日."

# A birth date after today: the conflict message is read as the box appears.
key shift+Tab
hears "年 1946 spin button."
for digit in 2 0 0 0; do typed $digit; done
shows " 年 2000 \$l"
key shift+Tab
hears "OK push button."
key Return
hears "alert Quib."
hears "誕生日が矛盾してます．"
hears "OK push button."
key Return
hears "次の日 push button."

# The About box: its product name and version as it opens.
chord alt "left alt" a
hears "バージョン情報 dialog Product Name:Quib Version:2.00a."

# The same speech reached speech-dispatcher.
grep -qF "notification 2000年5月15日 身体 好調 感情 好調 知性 不調" "$SPOKEN" 2>/dev/null ||
    fail "speech-dispatcher was not given the start-up's status words: $(cat "$SPOKEN" 2>/dev/null)"
echo "orca: the start-up message and window, the status words at start and after 次の日, the" \
    "date dialog's values, a quiet spin box named in braille, an Up press, a clamped day, a" \
    "date conflict and the About box were all heard"
