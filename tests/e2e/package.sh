#!/usr/bin/env bash
# The Debian package built from this build tree: unpacked into a temporary folder, it holds the
# program, a valid desktop entry and the icon where desktops look for them, and the unpacked
# program starts, names its windows as the desktop entry expects, and ends on Alt+F4 with
# status 0.
# Usage: package.sh <build directory>
BUILD=$(realpath "$1")
source "$(dirname "$0")/e2e-lib.sh"

for tool in cpack dpkg-deb desktop-file-validate xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$WORK/cpack.log")"
deb=$(ls "$WORK"/pkg/quib_*.deb) || fail "no package was built"
dpkg-deb -x "$deb" "$WORK/root"

ROOT="$WORK/root/usr"
[ -x "$ROOT/bin/quib" ] || fail "the program is not at usr/bin/quib"
desktop="$ROOT/share/applications/quib.desktop"
[ -f "$desktop" ] || fail "no desktop entry at usr/share/applications/quib.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Name=Quib' "$desktop" || fail "the desktop entry is not named Quib"
grep -qx 'Icon=quib' "$desktop" || fail "the desktop entry does not name the icon"
icon="$ROOT/share/icons/hicolor/32x32/apps/quib.png"
[ -f "$icon" ] || fail "no icon at usr/share/icons/hicolor/32x32/apps/quib.png"
[ "$(identify -format '%wx%h' "$icon")" = "32x32" ] || fail "the icon is not 32 x 32"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt"

# Started from the unpacked tree, in a folder without Birth.txt: the message, then the window.
QUIB="$ROOT/bin/quib"
start_xvfb
start_quib
press "$(wait_window '^Quib$')" Return
win=$(wait_window '^Quib - ')
# Docks match the program's windows to the desktop entry, and so to its name and icon.
instance=$(xprop -id "$win" -notype WM_CLASS | sed -n 's/^WM_CLASS = "\([^"]*\)".*/\1/p')
[ "$instance" = "$(sed -n 's/^StartupWMClass=//p' "$desktop")" ] ||
    fail "the window's class hint names '$instance', the desktop entry's StartupWMClass differs"
press "$win" alt+F4
expect_exit_zero
echo "package: program, desktop entry and icon in place; the unpacked program starts and ends"
