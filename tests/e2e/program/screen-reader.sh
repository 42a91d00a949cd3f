#!/usr/bin/env bash
# The real program read over AT-SPI as a screen reader reads it: every control named, each
# status word labelled by its cycle's name, the date dialog's boxes spin buttons with the
# spinners' value and limits (after Setup and after a step), the About box's panel a named
# panel. What the reader saw is kept in <directory>/screen-reader.txt.
# Birth date 1945-08-15, today 2000-05-15.
# Usage: screen-reader.sh <quib executable> <directory for the record>
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$0")/../lib/e2e-lib.sh"

# python3-pyatspi is installed for the system's interpreter, which another python3 on PATH may
# hide.
PYTHON=/usr/bin/python3
READER="$E2E_LIB_DIR/screen_reader.py"
"$PYTHON" -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing (make deps installs python3-pyatspi)"


# reads <what> <reader arguments...>: the walk goes to the record; a failed check fails the test.
RECORD="$OUT/screen-reader.txt"
: >"$RECORD"
reads() {
    local what=$1
    shift
    echo "== $what" >>"$RECORD"
    "$PYTHON" "$READER" "$@" >>"$RECORD" 2>"$WORK/reader.err" ||
        fail "$what: $(cat "$WORK/reader.err")"$'\n'"$(cat "$RECORD")"
}

printf '1945 8 15 ' >Birth.txt
start_xvfb
start_a11y_bus
start_quib
win=$(wait_window '^Quib - ')
reads "main window" main

# 日付変更(&E) -> 誕生日の変更, once the menu's popup shows and takes the keys.
program_windows() { { xdotool search --onlyvisible --classname '^quib$' 2>/dev/null || true; } | wc -l; }
before=$(program_windows)
press "$win" alt+e
menu_open() { [ "$(program_windows)" -gt "$before" ]; }
wait_for "日付変更(&E) opened no menu" menu_open
press "$win" Return
dlg=$(wait_window '^誕生日の変更$')
# Yesterday, 2000-05-14, is the latest birth date: the year stops at 2000. OK has the focus.
reads "date dialog after Setup" date-dialog 誕生日の変更 1945 8 15 31 2000 OK
# Tab to the month box and step it up: the reader hears 9, and September has 30 days.
press "$dlg" Tab Tab
reads "the month stepped up" value-change 誕生日の変更 月 9 "$dlg" Up
reads "date dialog after the month stepped up" date-dialog 誕生日の変更 1945 9 15 30 2000 月
press "$dlg" alt+F4
dialog_gone() { [ "$(visible_window_count '^誕生日の変更$')" -eq 0 ]; }
wait_for "the date dialog did not close" dialog_gone

press "$win" alt+a
wait_window '^バージョン情報$' >/dev/null
reads "About box" about

press "$win" alt+F4
expect_exit_zero
echo "screen reader: every control named, status words labelled by their cycles," \
    "date boxes spin buttons with value and limits, the About box's panel named"
