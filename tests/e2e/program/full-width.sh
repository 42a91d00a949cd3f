#!/usr/bin/env bash
# The date dialog typed into as a Japanese keyboard's input method types by default: full-width
# digits (xdotool types the characters themselves; no input method runs). OK takes the date
# typed, an arrow steps from the number typed, and a month step keeps a full-width day within
# the month. Today is 2000-05-15.
# Usage: full-width.sh <quib executable> <directory for the screenshots>
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$0")/../lib/e2e-lib.sh"

# Replaces the text of the focused box with the characters given.
type_box() {
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 30 "$1"
}

no_error_box() {
    [ "$(visible_window_count '^Quib$')" -eq 0 ] || fail "an error display appeared: $1"
}

printf '1945 8 15 ' >Birth.txt
start_xvfb
# The full-width digits on keys of their own before the program starts: xdotool would otherwise
# rebind a spare key for each character as it types it, and a program that has not yet read the
# new binding takes the press for the key's previous character.
command -v xmodmap >/dev/null || fail "xmodmap is not installed (make deps installs it)"
mapfile -t spare < <(xmodmap -pke | awk 'NF == 3 { print $2 }' | tail -n 10)
[ "${#spare[@]}" -eq 10 ] || fail "the X server has no ten unused keys"
for digit in 0 1 2 3 4 5 6 7 8 9; do
    xmodmap -e "keycode ${spare[$digit]} = UFF1$digit"
done
start_quib
win=$(wait_window '^Quib - ')
wait_title "Quib - 誕生日1945年8月15日"

# Year, month and day typed full-width, then OK.
open_birth_date_dialog
press "$dlg" Tab
type_box '１９５０'
xdotool key Tab
type_box '３'
xdotool key Tab
type_box '２０'
xdotool key Tab Tab Return
wait_title "Quib - 誕生日1950年3月20日"
no_error_box "after OK with full-width digits"

# The year typed full-width, then Up in the box: the step is from the number typed.
open_birth_date_dialog
press "$dlg" Tab
type_box '１９６０'
xdotool key Up
xdotool key shift+Tab Return
wait_title "Quib - 誕生日1961年3月20日"
no_error_box "after Up from a full-width year"

# A full-width day 31, then the month stepped up from 3 to 4: the day becomes 30, no error.
open_birth_date_dialog
press "$dlg" Tab Tab Tab
type_box '３１'
xdotool key shift+Tab Up
xdotool key shift+Tab shift+Tab Return
wait_title "Quib - 誕生日1961年4月30日"
no_error_box "after a month step with a full-width day"

press "$win" alt+F4
expect_exit_zero
echo "full-width: full-width digits typed into the date dialog were taken by OK, stepped from and clamped"
