#!/usr/bin/env bash
# Builds the Debian packages with `dpkg-buildpackage -b -us -uc` and leaves them, with their
# .changes and .buildinfo files, in OUT.
#
# dpkg-buildpackage builds inside the source tree and writes its results into the tree's parent
# folder. It is run on a copy of the checkout's tracked files in OUT/src, so the checkout stays
# untouched, nothing is written outside it (a fresh clone needs no writable parent), and what
# lies about untracked in the checkout cannot reach the package.
# Usage: build.sh OUT
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUT" >&2; exit 2; }
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
mkdir -p "$1"
OUT=$(realpath "$1")

version=$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Version)
epoch=$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Timestamp)
tree="$OUT/src/quib-${version%-*}"
rm -rf "$OUT/src" "$OUT"/*.deb "$OUT"/*.changes "$OUT"/*.buildinfo "$OUT/build.log"
mkdir -p "$tree"

# The tracked files as they are in the working tree, uncommitted changes included; without git
# (an unpacked archive) everything but the build folder.
if git -C "$SOURCE_DIR" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$SOURCE_DIR" && git ls-files -z --cached |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    tar -C "$SOURCE_DIR" --exclude=./build -cf - . | tar -C "$tree" -xf -
fi
# Every source file dated to the changelog's entry, so that no date of a checkout (clone time,
# last edit) can reach a file that is installed as it is.
find "$tree" -exec touch -h -d "@$epoch" {} +

# No compiler cache, even where the developer's environment names one: the package is built from
# its sources alone.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER CCACHE_BASEDIR
export CCACHE_DISABLE=1

echo "dpkg-buildpackage in $tree (log: $OUT/build.log)"
if ! (cd "$tree" && dpkg-buildpackage -b -us -uc) >"$OUT/build.log" 2>&1; then
    tail -n 40 "$OUT/build.log" >&2
    echo "dpkg-buildpackage failed; the whole log is $OUT/build.log" >&2
    exit 1
fi
mv "$OUT/src"/*.deb "$OUT/src"/*.changes "$OUT/src"/*.buildinfo "$OUT"/
rm -rf "$OUT/src"
ls -1 "$OUT"/*.deb
