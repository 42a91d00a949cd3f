#!/usr/bin/env bash
# What `make run` and `make test` ask apt for on a machine where nothing counts as installed,
# with apt-get, dpkg-query and sudo replaced by stubs that record the request and stop there:
# make run asks for the run list and nothing else; every other target installs the run list
# and the test list; no package stands in both; and every package the tests needed before the
# lists were split is still in one of them.
# Usage: run-packages.sh <checkout>
set -euo pipefail
ROOT=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$WORK/bin"
printf '#!/bin/sh\nexit 1\n' >"$WORK/bin/dpkg-query"
printf '#!/bin/sh\n"$@"\n' >"$WORK/bin/sudo"
cat >"$WORK/bin/apt-get" <<EOF
#!/bin/sh
[ "\$1" = update ] && exit 0
printf '%s\n' "\$@" >"$WORK/asked"
exit 1
EOF
chmod +x "$WORK/bin/"*

# The packages of the last install request, one a line, sorted.
asked_by() {
    rm -f "$WORK/asked"
    if PATH="$WORK/bin:$PATH" DISPLAY=:stub make -s -C "$ROOT" "$@" >"$WORK/make.log" 2>&1; then
        fail "make $* went on although apt failed"
    fi
    [ -f "$WORK/asked" ] || fail "make $* asked apt for nothing: $(cat "$WORK/make.log")"
    grep -v '^-' "$WORK/asked" | grep -vx install | sort -u
}
listed() { make -s -C "$ROOT" "$1" | tr ' ' '\n' | grep . | sort -u; }

listed print-run-packages >"$WORK/run-list"
listed print-packages >"$WORK/all"
[ -s "$WORK/run-list" ] || fail "the run list is empty"

asked_by run >"$WORK/run-asked"
diff -u "$WORK/run-list" "$WORK/run-asked" >&2 || fail "make run asked for other packages than the run list"
for target in test deps; do
    asked_by "$target" >"$WORK/asked-$target"
    diff -u "$WORK/all" "$WORK/asked-$target" >&2 ||
        fail "make $target asked for other packages than both lists"
done

doubled=$(make -s -C "$ROOT" print-packages | tr ' ' '\n' | grep . | sort | uniq -d)
[ -z "$doubled" ] || fail "in both lists, or twice in one: $doubled"

# The single list the Makefile had before it was split in two.
reference="cmake ninja-build g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
libgl-dev libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-tidy xvfb
xauth xdotool imagemagick faketime x11-utils libxcb1-dev fonts-ipafont-gothic desktop-file-utils
dpkg-dev locales dbus dbus-x11 gdb xfwm4 openbox weston qt6-wayland at-spi2-core python3-pyatspi
appstream clang-format-14 googletest g++-mingw-w64-x86-64-posix wine64 xclip orca
speech-dispatcher fonts-noto-cjk fonts-vlgothic x11-xserver-utils debhelper lintian
appstream-compose man-db bindfs stress-ng fluxbox kwin-x11 kwin-style-breeze kwin-wayland mutter
qt6ct sway xwayland util-linux"
missing=$(echo "$reference" | tr ' ' '\n' | grep . | sort -u | comm -23 - "$WORK/all")
[ -z "$missing" ] || fail "in neither list: $missing"

echo "run packages: make run asks for the $(wc -l <"$WORK/run-list") packages of the run list;" \
    "make test and make deps for all $(wc -l <"$WORK/all")"
