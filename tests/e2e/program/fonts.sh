#!/usr/bin/env bash
# Quib on a system without any Japanese font: one line on standard error names the font to
# install, and the program starts all the same. With IPA Gothic installed it says nothing.
# Usage: fonts.sh <quib executable>
QUIB=$(realpath "$1")
source "$(dirname "$0")/../lib/e2e-lib.sh"

printf '1945 8 15 ' >Birth.txt
start_xvfb

# Latin fonts only.
mkdir -p "$WORK/fontconfig-cache"
cat >"$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir>$WORK/fontconfig-cache</cachedir>
</fontconfig>
CONF
FONTCONFIG_FILE="$WORK/fonts.conf" start_quib
win=$(wait_window '^Quib - ')
# The line comes once the main window is up, so it may follow the window by a moment.
for _ in $(seq 100); do
    grep -q . "$WORK/quib.log" && break
    sleep 0.05
done
lines=$(grep -c . "$WORK/quib.log" || true)
[ "$lines" -eq 1 ] || fail "without Japanese fonts the program wrote $lines lines, not 1"
grep -q 'fonts-ipafont-gothic' "$WORK/quib.log" || fail "the line names no package: $(cat "$WORK/quib.log")"
press "$win" alt+F4
expect_exit_zero
echo "without Japanese fonts: $(cat "$WORK/quib.log")"

start_quib
win=$(wait_window '^Quib - ')
press "$win" alt+F4
expect_exit_zero
[ ! -s "$WORK/quib.log" ] || fail "with IPA Gothic installed the program wrote: $(cat "$WORK/quib.log")"
echo "with IPA Gothic: nothing on standard error"
