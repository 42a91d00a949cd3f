#!/usr/bin/env bash
# The Debian package that `make package` builds, checked as Debian and a user meet it:
# - lintian, pedantic tags included, finds nothing that debian/quib.lintian-overrides does not
#   excuse; the program is stripped, its debugging symbols are in the -dbgsym package;
# - its dependencies are met by the machine's packages, and it installs into a scratch root
#   that carries a copy of the machine's package database, and is removed from it again;
# - there it holds the program, a valid desktop entry, the launcher icon at every size, the
#   metainfo software centres read (a catalogue composed from the installed tree with no
#   complaint), the machine-readable copyright file and a manual page that man finds and
#   formats without a warning;
# - the installed program starts, names its windows as the desktop entry expects, and ends on
#   Alt+F4 with status 0.
# Usage: package.sh <folder holding the .changes and .deb files>
PACKAGES=$(realpath "$1")
SOURCE_DIR=$(realpath "$(dirname "$0")/../../..")
source "$(dirname "$0")/../lib/e2e-lib.sh"

for tool in dpkg dpkg-deb dpkg-parsechangelog lintian apt-get desktop-file-validate appstreamcli \
    identify xprop man lexgrog readelf; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps installs it)"
done

version=$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb="$PACKAGES/quib_${version}_${arch}.deb"
dbgsym="$PACKAGES/quib-dbgsym_${version}_${arch}.deb"
changes="$PACKAGES/quib_${version}_${arch}.changes"
for file in "$deb" "$dbgsym" "$changes"; do
    [ -f "$file" ] || fail "no $(basename "$file") in $PACKAGES (make package builds it)"
done

# Every tag lintian knows, pedantic and informational ones too, counts as a failure unless
# overridden; so does an override that no longer matches anything.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$changes" \
    >"$WORK/lintian.log" 2>&1 || fail "lintian: $(cat "$WORK/lintian.log")"
grep -E '^[EWIPX]: ' "$WORK/lintian.log" && fail "lintian reports the tags above"

# dh_strip: the program without its symbols, which the -dbgsym package holds under its build id.
dpkg-deb -x "$deb" "$WORK/unpacked"
readelf -S "$WORK/unpacked/usr/bin/quib" | grep -q '\.debug_info' && fail "usr/bin/quib is not stripped"
build_id=$(readelf -n "$WORK/unpacked/usr/bin/quib" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
[ -n "$build_id" ] || fail "usr/bin/quib carries no build id"
dpkg-deb -c "$dbgsym" >"$WORK/dbgsym.list"
grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug\$" "$WORK/dbgsym.list" ||
    fail "the -dbgsym package holds no symbols for build id $build_id"

# apt would find everything the package depends on among the machine's packages.
apt-get install -s --no-install-recommends "$deb" >"$WORK/apt.log" 2>&1 ||
    fail "apt cannot install the package: $(cat "$WORK/apt.log")"

# A scratch root whose package database knows the machine's packages (their file lists left
# empty), so that dpkg checks the dependencies for real and touches nothing outside the root.
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates" "$ROOT/var/lib/dpkg/triggers"
cp /var/lib/dpkg/status "$ROOT/var/lib/dpkg/status"
touch "$ROOT/var/lib/dpkg/available"
(cd "$ROOT/var/lib/dpkg/info" && dpkg-query -W -f '${binary:Package}.list\n' | xargs touch)
dpkg --root="$ROOT" --install "$deb" >"$WORK/dpkg.log" 2>&1 ||
    fail "dpkg could not install the package: $(cat "$WORK/dpkg.log")"
dpkg --root="$ROOT" --status quib | grep -qx 'Status: install ok installed' ||
    fail "the package is not installed: $(dpkg --root="$ROOT" --status quib 2>&1)"
# The package's own files and nothing else, as dpkg lists them.
cmp -s <(dpkg --root="$ROOT" --listfiles quib | sort) \
    <({ echo /.; cd "$ROOT" && find usr | sed 's|^|/|'; } | sort) ||
    fail "dpkg's list of the package's files differs from what was installed"

PREFIX="$ROOT/usr"
[ -x "$PREFIX/bin/quib" ] || fail "the program is not at usr/bin/quib"
desktop="$PREFIX/share/applications/quib.desktop"
[ -f "$desktop" ] || fail "no desktop entry at usr/share/applications/quib.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx 'Name=Quib' "$desktop" || fail "the desktop entry is not named Quib"
grep -qx 'Icon=quib' "$desktop" || fail "the desktop entry does not name the icon"

# The icon at each size in the hicolor theme: that size, and drawn in the program icon's 16
# colours, not smoothed into the many of a blurred enlargement.
for size in 16 24 32 48 64 128 256; do
    icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/quib.png"
    [ -f "$icon" ] || fail "no icon at ${icon#"$ROOT/"}"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$icon")"
    colours=$(identify -format '%k' "$icon")
    [ "$colours" -le 16 ] || fail "the ${size}x${size} icon has $colours colours"
done
# They are what the icon tool draws from the program's icon, so none is left behind when the
# icon changes; the 32 x 32 one is the program's own icon, pixel for pixel.
python3 "$SOURCE_DIR/tools/icons/make-icons.py" --check >"$WORK/icons.log" 2>&1 ||
    fail "$(cat "$WORK/icons.log")"
convert "$PREFIX/share/icons/hicolor/32x32/apps/quib.png" rgba:"$WORK/icon32.rgba"
convert "$SOURCE_DIR/src/quib.xpm" rgba:"$WORK/program-icon.rgba"
cmp -s "$WORK/icon32.rgba" "$WORK/program-icon.rgba" || fail "the 32x32 icon is not the program's icon"

# What software centres read: valid on its own and together with the desktop entry it names.
metainfo=$(ls "$PREFIX"/share/metainfo/*.metainfo.xml 2>/dev/null) || fail "no metainfo in usr/share/metainfo"
[ "$(wc -l <<<"$metainfo")" -eq 1 ] || fail "more than one metainfo file: $metainfo"
appstreamcli validate --no-net "$metainfo" >"$WORK/metainfo.log" 2>&1 ||
    fail "the metainfo is not valid: $(cat "$WORK/metainfo.log")"
appstreamcli validate-tree --no-net "$PREFIX/.." >"$WORK/tree.log" 2>&1 ||
    fail "the metainfo does not match the installed files: $(cat "$WORK/tree.log")"
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the metainfo file is not named after its id $id"
binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
[ -x "$PREFIX/bin/$binary" ] || fail "the metainfo provides '$binary', which is not in usr/bin"
upstream=${version%-*}
grep -q "<release version=\"$upstream\" date=\"[0-9-]*\"" "$metainfo" ||
    fail "no dated release $upstream in the metainfo"
# The catalogue a distribution's software centre is fed from, composed from the installed tree
# as the archive's tools do: the component with its icons, and no hint of a problem.
appstreamcli compose --no-color --no-net --print-report=full --origin=quib \
    --result-root="$WORK/compose" --hints-dir="$WORK/compose/hints" "$ROOT" \
    >"$WORK/compose.log" 2>&1 || fail "appstreamcli compose failed: $(cat "$WORK/compose.log")"
grep -qE '^ +[EWIP]: |generated hints' "$WORK/compose.log" && fail "compose hints: $(cat "$WORK/compose.log")"
catalogue="$WORK/compose/usr/share/swcatalog/xml/quib.xml.gz"
[ -f "$catalogue" ] || fail "compose wrote no catalogue: $(cat "$WORK/compose.log")"
zgrep -q "<id>$id</id>" "$catalogue" || fail "the catalogue does not hold $id"
for size in 48x48 64x64 128x128; do
    [ -f "$WORK/compose/usr/share/swcatalog/icons/quib/$size/$id.png" ] ||
        fail "compose took no $size icon: $(cat "$WORK/compose.log")"
done

# The licence in Debian's machine-readable copyright format: a header naming the format, a
# Files paragraph with its copyright and licence, and the licence's text.
copyright="$PREFIX/share/doc/quib/copyright"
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

# The manual page: found by man where the package put it, its NAME line readable by the tools
# that index pages, formatted without a warning, and telling what a user looks it up for.
page=$(man -M "$PREFIX/share/man" -w quib 2>&1) || fail "man does not find the page: $page"
[ "$page" = "$PREFIX/share/man/man1/quib.1.gz" ] || fail "man finds the page at $page"
lexgrog "$page" | grep -q ': "quib - ' || fail "the page's NAME line is not indexed: $(lexgrog "$page" 2>&1)"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$WORK/man.txt" 2>"$WORK/man.err" ||
    fail "man could not format the page: $(cat "$WORK/man.err")"
[ ! -s "$WORK/man.err" ] || fail "man warns about the page: $(cat "$WORK/man.err")"
for heading in NAME SYNOPSIS DESCRIPTION FILES 'EXIT STATUS' ENVIRONMENT; do
    grep -qx "$heading" "$WORK/man.txt" || fail "the manual page has no $heading section"
done
for fact in 'Birth.txt' '~/Birth.txt' '“1945 8 15 ”' 'DISPLAY' 'WAYLAND_DISPLAY'; do
    grep -qF -- "$fact" "$WORK/man.txt" || fail "the manual page does not mention $fact"
done
sed -n '/^EXIT STATUS$/,/^[A-Z]/p' "$WORK/man.txt" | grep -qE '^ +0 ' || fail "the page gives no exit status 0"
sed -n '/^EXIT STATUS$/,/^[A-Z]/p' "$WORK/man.txt" | grep -qE '^ +1 ' || fail "the page gives no exit status 1"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic; do
    grep -qw -- "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
dpkg-deb -f "$deb" Recommends | grep -qw 'qt6-wayland' || fail "the package does not recommend qt6-wayland"

# Started from the installed tree, in a folder without Birth.txt: the message, then the window.
QUIB="$PREFIX/bin/quib"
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

# Removed again, the package leaves nothing behind in the root but dpkg's own records.
dpkg --root="$ROOT" --purge quib >"$WORK/purge.log" 2>&1 || fail "dpkg could not remove the package: $(cat "$WORK/purge.log")"
left=$(cd "$ROOT" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
[ -z "$left" ] || fail "removing the package left: $left"
echo "package: lintian clean, stripped with its symbols apart, installed and removed cleanly;" \
    "program, desktop entry, icons, metainfo, catalogue, copyright and manual page in place;" \
    "the installed program starts and ends"
