#!/usr/bin/env bash
# Builds the Windows release twice, each from a fresh clone of the repository's committed state
# in a folder of another name and depth, each with its own quib.exe (preset windows-app), and
# compares quib.exe, the installer and the zip byte for byte. Also checks that quib.exe's PE
# header carries no link time. On a difference it says where the files first differ.
# Usage: reproducible.sh [OUT]   (OUT: build/windows-repro unless given; made anew)
set -euo pipefail
SOURCE_DIR=$(realpath "$(dirname "$0")/../..")
OUT=$(realpath -m "${1:-$SOURCE_DIR/build/windows-repro}")
JOBS=${JOBS:-2}
rm -rf "$OUT"
mkdir -p "$OUT"

# No compiler cache, even where the developer's environment names one.
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER CCACHE_BASEDIR
export CCACHE_DISABLE=1

build() {
    local clone=$1
    git clone -q --no-hardlinks "$SOURCE_DIR" "$clone"
    echo "building in $clone (log: $clone.log)"
    (cd "$clone" && cmake --preset windows-app && cmake --build --preset windows-app -j "$JOBS" --target quib &&
        tools/windows/build-release.sh build/windows-app/src/win32/quib.exe build/release) >"$clone.log" 2>&1 ||
        { tail -n 30 "$clone.log" >&2; echo "the build in $clone failed" >&2; exit 1; }
}
build "$OUT/first"
build "$OUT/second/copy"

version=$(sed -n 's/^project(Quib VERSION \([0-9.]*\) .*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
status=0
for file in build/windows-app/src/win32/quib.exe "build/release/quib-$version-setup.exe" \
    "build/release/quib-$version-windows.zip"; do
    first="$OUT/first/$file" second="$OUT/second/copy/$file"
    if [ ! -f "$first" ] || [ ! -f "$second" ]; then
        echo "MISSING: $file" >&2
        status=1
    elif cmp -s "$first" "$second"; then
        echo "identical: $(basename "$file") $(sha256sum <"$first" | cut -d' ' -f1)"
    else
        echo "DIFFERENT: $(basename "$file"), first bytes that differ (offset, first, second, octal):" >&2
        cmp -l "$first" "$second" | head -n 10 >&2 || true
        status=1
    fi
done

stamp=$(/usr/bin/python3 -c 'import sys, pefile; print(pefile.PE(sys.argv[1], fast_load=True).FILE_HEADER.TimeDateStamp)' \
    "$OUT/first/build/windows-app/src/win32/quib.exe")
if [ "$stamp" = 0 ]; then
    echo "quib.exe's PE header: no time stamp"
else
    echo "DIFFERENT: quib.exe's PE header carries the time stamp $stamp" >&2
    status=1
fi
exit $status
