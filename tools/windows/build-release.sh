#!/usr/bin/env bash
# Builds the Windows release from a quib.exe: OUT/quib-<version>-setup.exe (NSIS) and
# OUT/quib-<version>-windows.zip (quib.exe and readme.txt), and prints their paths.
# The version is the project's (CMakeLists.txt); every date packed is the changelog's
# (SOURCE_DATE_EPOCH), so that one quib.exe gives the same bytes on every build.
# Usage: build-release.sh QUIB_EXE OUT
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 QUIB_EXE OUT" >&2; exit 2; }
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
EXE=$(realpath "$1")
[ -f "$EXE" ] || { echo "no program at $1" >&2; exit 1; }
command -v makensis >/dev/null && command -v zip >/dev/null ||
    { echo "makensis or zip is missing (make deps installs nsis and zip)" >&2; exit 1; }
mkdir -p "$2"
OUT=$(realpath "$2")

version=$(sed -n 's/^project(Quib VERSION \([0-9.]*\) .*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
[ -n "$version" ] || { echo "no project VERSION in $SOURCE_DIR/CMakeLists.txt" >&2; exit 1; }
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Timestamp)}
export SOURCE_DATE_EPOCH
export TZ=UTC LC_ALL=C.UTF-8

setup="$OUT/quib-$version-setup.exe"
archive="$OUT/quib-$version-windows.zip"
stage="$OUT/windows-release-stage"
rm -rf "$stage" "$setup" "$archive"
mkdir -p "$stage"

# Texts as Windows' Notepad reads them: UTF-8 with a byte order mark, CRLF line ends.
windows_text() { printf '\xef\xbb\xbf'; sed 's/\r$//; s/$/\r/'; }
cp "$EXE" "$stage/quib.exe"
{ sed "s/@VERSION@/$version/g" "$SOURCE_DIR/packaging/windows/readme.txt"; cat "$SOURCE_DIR/LICENSE"; } |
    windows_text >"$stage/readme.txt"
# The licence page's box is narrower than the licence's lines: one line per paragraph, which the
# box wraps to its width.
awk 'BEGIN { RS = ""; ORS = "\r\n\r\n" } { gsub(/\n/, " "); print }' "$SOURCE_DIR/LICENSE" >"$stage/LICENSE.txt"
# Fixed modes and dates: the zip stores both, whatever the checkout's umask and clock.
chmod 0755 "$stage/quib.exe"
chmod 0644 "$stage/readme.txt" "$stage/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*

makensis -V2 -NOCD \
    "-DVERSION=$version" "-DEXE=$stage/quib.exe" "-DREADME=$stage/readme.txt" \
    "-DLICENSE=$stage/LICENSE.txt" "-DICON=$SOURCE_DIR/src/quib.ico" "-DOUTFILE=$setup" \
    "$SOURCE_DIR/packaging/windows/quib.nsi" >"$stage/makensis.log" 2>&1 ||
    { cat "$stage/makensis.log" >&2; echo "makensis failed" >&2; exit 1; }

# -X: no extra fields (Unix owner, times); -D: no folder entries; the entries in this order.
(cd "$stage" && zip -q -X -D "$archive" quib.exe readme.txt)

echo "$setup"
echo "$archive"
