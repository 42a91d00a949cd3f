#!/usr/bin/env bash
# The Debian package built from this build tree: unpacked into a temporary folder, it holds the
# program, a valid desktop entry, the launcher icon at every size, the metainfo software centres
# read and the machine-readable copyright file where desktops and Debian look for them, and the
# unpacked program starts, names its windows as the desktop entry expects, and ends on Alt+F4
# with status 0.
# Usage: package.sh <build directory>
BUILD=$(realpath "$1")
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
source "$(dirname "$0")/e2e-lib.sh"

for tool in cpack dpkg-deb desktop-file-validate appstreamcli identify xprop; do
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

# The icon at each size in the hicolor theme: that size, and drawn in the program icon's 16
# colours, not smoothed into the many of a blurred enlargement.
for size in 16 24 32 48 64 128 256; do
    icon="$ROOT/share/icons/hicolor/${size}x${size}/apps/quib.png"
    [ -f "$icon" ] || fail "no icon at ${icon#"$WORK/root/"}"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
    colours=$(identify -format '%k' "$icon")
    [ "$colours" -le 16 ] || fail "the ${size}x${size} icon has $colours colours"
done
# They are what the icon tool draws from the program's icon, so none is left behind when the
# icon changes; the 32 x 32 one is the program's own icon, pixel for pixel.
python3 "$SOURCE_DIR/tools/icons/make-icons.py" --check >"$WORK/icons.log" 2>&1 ||
    fail "$(cat "$WORK/icons.log")"
convert "$ROOT/share/icons/hicolor/32x32/apps/quib.png" rgba:"$WORK/icon32.rgba"
convert "$SOURCE_DIR/src/quib.xpm" rgba:"$WORK/program-icon.rgba"
cmp -s "$WORK/icon32.rgba" "$WORK/program-icon.rgba" || fail "the 32x32 icon is not the program's icon"

# What software centres read: valid on its own and together with the desktop entry it names.
metainfo=$(ls "$ROOT"/share/metainfo/*.metainfo.xml 2>/dev/null) || fail "no metainfo in usr/share/metainfo"
[ "$(wc -l <<<"$metainfo")" -eq 1 ] || fail "more than one metainfo file: $metainfo"
appstreamcli validate --no-net "$metainfo" >"$WORK/metainfo.log" 2>&1 ||
    fail "the metainfo is not valid: $(cat "$WORK/metainfo.log")"
appstreamcli validate-tree --no-net "$WORK/root" >"$WORK/tree.log" 2>&1 ||
    fail "the metainfo does not match the installed files: $(cat "$WORK/tree.log")"
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metainfo file is not named after its id $id"
binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
[ -x "$ROOT/bin/$binary" ] || fail "the metainfo provides '$binary', which is not in usr/bin"
grep -q '<release version="2.0.0.0" date="[0-9-]*"' "$metainfo" || fail "no dated release 2.0.0.0"

# The licence in Debian's machine-readable copyright format: a header naming the format, a
# Files paragraph with its copyright and licence, and the licence's text.
copyright="$ROOT/share/doc/quib/copyright"
[ -f "$copyright" ] || fail "no copyright file at usr/share/doc/quib/copyright"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file does not name its format"
awk -v RS= '/^Files: \*\n/ && /\nCopyright: 2026 Yalt/ && /\nLicense: Expat(\n|$)/ {found = 1}
            END {exit !found}' "$copyright" || fail "no Files paragraph for all files, 2026 Yalt, Expat"
awk -v RS= '/^License: Expat\n / && /Permission is hereby granted/ {found = 1} END {exit !found}' \
    "$copyright" || fail "the Expat licence's text is missing"
cmp -s <(sed -n '/^ Permission/,$p' "$copyright" | sed 's/^ //; s/^\.$//') \
    <(sed -n '/^Permission/,$p' "$SOURCE_DIR/LICENSE") ||
    fail "the copyright file's licence text differs from LICENSE"

dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt"
dpkg-deb -f "$deb" Recommends | grep -qw 'qt6-wayland' || fail "the package does not recommend qt6-wayland"

# Started from the unpacked tree, in a folder without Birth.txt: the message, then the window.
QUIB="$ROOT/bin/quib"
start_xvfb
start_quib
box=$(wait_window '^Quib$')
wait_painted "$box" start-up-box box_painted
press "$box" Return
win=$(wait_window '^Quib - ')
# Docks match the program's windows to the desktop entry, and so to its name and icon.
instance=$(xprop -id "$win" -notype WM_CLASS | sed -n 's/^WM_CLASS = "\([^"]*\)".*/\1/p')
[ "$instance" = "$(sed -n 's/^StartupWMClass=//p' "$desktop")" ] ||
    fail "the window's class hint names '$instance', the desktop entry's StartupWMClass differs"
press "$win" alt+F4
expect_exit_zero
echo "package: program, desktop entry, icons, metainfo and copyright in place; the unpacked program starts and ends"
