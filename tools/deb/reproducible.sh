#!/usr/bin/env bash
# Builds the Debian packages once more, from a fresh copy of the checkout in a folder of another
# name and depth than the first build's, and compares each .deb file with the one the first
# build left in BUILT, byte for byte. On a difference it lists which files of the package differ.
# Usage: reproducible.sh BUILT OUT   (BUILT: where `make package` left its packages)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILT OUT" >&2; exit 2; }
TOOLS=$(realpath "$(dirname "$0")")
BUILT=$(realpath "$1")
mkdir -p "$2"
OUT=$(realpath "$2")

ls "$BUILT"/*.deb >/dev/null 2>&1 || { echo "no packages in $BUILT (make package builds them)" >&2; exit 1; }
"$TOOLS/build.sh" "$OUT/second/copy"

# One line per file of a package, control files included: its path, mode, owner, date and
# the start of its content's hash.
members() {
    local root
    root=$(mktemp -d)
    dpkg-deb -R "$1" "$root"
    (cd "$root" && find . -mindepth 1 -printf '%p %M %u %g %TY-%Tm-%Td %TT ' -exec sh -c \
        'if [ -f "$1" ] && [ ! -L "$1" ]; then sha256sum <"$1" | cut -c1-16; else echo; fi' sh {} \; |
        sort)
    rm -rf "$root"
}

status=0
for first in "$BUILT"/*.deb; do
    name=$(basename "$first")
    second="$OUT/second/copy/$name"
    if [ ! -f "$second" ]; then
        echo "DIFFERENT: $name came out of the first build only" >&2
        status=1
    elif cmp -s "$first" "$second"; then
        echo "identical: $name $(sha256sum <"$first" | cut -d' ' -f1)"
    else
        echo "DIFFERENT: $name; its files that differ (first build <, second >):" >&2
        diff <(members "$first") <(members "$second") >&2 || true
        status=1
    fi
done
for second in "$OUT"/second/copy/*.deb; do
    [ -f "$BUILT/$(basename "$second")" ] ||
        { echo "DIFFERENT: $(basename "$second") came out of the second build only" >&2; status=1; }
done
exit $status
