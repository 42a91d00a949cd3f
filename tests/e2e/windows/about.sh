#!/usr/bin/env bash
# The About box of quib.exe, "バージョン情報", opened with Alt+A: centred on the screen at first,
# modeless (the main window's "<" still works while it is open), hidden by its OK (Enter) and
# shown again where it was moved to; Alt+A while it is shown leaves one box in place. The main
# window's close box then ends the program with status 0, the box still open.
# Usage: about.sh <quib.exe> <render-chart.exe> <wine prefix template>
source "$(dirname "$0")/wine-lib.sh"

start_on_the_usual_day

# "x y" of a window's client area on the screen.
place_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
                             END {print x, y}'
}

press "$win" alt+a
about=$(wait_window '^バージョン情報$')
wait_painted "$about" about box_painted
# Centred on the 1024 x 768 screen: the frame xfwm4 draws differs from the one wine reckons
# with by a few pixels, so the client area's centre is allowed that much.
read -r x y < <(place_of "$about")
read -r w h < <(xwininfo -id "$about" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}')
dx=$((x + w / 2 - 512)) dy=$((y + h / 2 - 384))
[ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 20 ] ||
    fail "the About box's client area ${w}x$h at $x,$y is not centred on the screen"

# The box stays above the main window, which is photographed with it out of the way: the main
# window to the top left corner, the box to the bottom right one.
moved() { [ "$(place_of "$1")" != "$2" ]; }
main_place=$(place_of "$win")
xdotool windowmove "$win" 0 0
wait_for "the main window did not move" moved "$win" "$main_place"
about_place=$(place_of "$about")
xdotool windowmove "$about" 560 420
wait_for "the About box did not move" moved "$about" "$about_place"
moved_to=$(place_of "$about")

# Modeless: the main window takes keys while the box is open. The focus is on "<".
press "$win" Return
expect_chart $((today - 1)) step-with-about-open
[ "$(visible_window_count '^バージョン情報$')" -eq 1 ] || fail "the About box went away"

# Hidden by Enter (its OK), shown again by Alt+A: where it was moved to.
press "$about" Return
about_hidden() { [ "$(visible_window_count '^バージョン情報$')" -eq 0 ]; }
wait_for "the About box did not hide on Enter" about_hidden
press "$win" alt+a
about=$(wait_window '^バージョン情報$')
at_moved_place() { [ "$(place_of "$about")" = "$moved_to" ]; }
PLACE_DEADLINE=$((SECONDS + 5))
until at_moved_place; do
    [ "$SECONDS" -lt "$PLACE_DEADLINE" ] ||
        fail "the About box came back at $(place_of "$about"), not where it was left ($moved_to)"
    sleep 0.1
done

# Alt+A again while it is shown: still one box, in the same place.
press "$win" alt+a
press "$win" Tab Return # ">" after the second Alt+A, so it has been handled
expect_chart "$today" step-after-second-about
[ "$(visible_window_count '^バージョン情報$')" -eq 1 ] || fail "a second Alt+A made another About box"
[ "$(place_of "$about")" = "$moved_to" ] || fail "a second Alt+A moved the About box to $(place_of "$about")"

# The main window's close box, as xfwm4's button asks it, with the About box still open.
/usr/bin/python3 "$E2E_LIB_DIR/x11.py" close "$win" || fail "could not ask for the main window to close"
expect_exit_zero
echo "about: centred at first, modeless, reopened where it was moved; the close box ends the program with status 0"
