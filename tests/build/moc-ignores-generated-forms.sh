#!/usr/bin/env bash
# moc follows a window's includes into its generated form header, which the build may not have
# written yet when moc runs. What moc finds there (a Qt header asking for more includes in the
# generated code) must not change its output, or two builds of the same sources differ.
# For every window header with Q_OBJECT: moc's output with the generated form headers on the
# include path and without them must be the same.
# The include path, definitions and predefined macros are those the build gives moc, read from
# CMake's description of the forms' code generation.
# Usage: moc-ignores-generated-forms.sh <moc> <sources dir> <AutogenInfo.json of the forms>
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 MOC SOURCES AUTOGEN_INFO" >&2; exit 2; }
MOC=$1 SOURCES=$2 INFO=$3
# One argument per line: the generated forms dir first, then moc's options.
mapfile -t settings < <(/usr/bin/python3 - "$INFO" <<'PY'
import json, os, sys
info = json.load(open(sys.argv[1]))
print(os.path.join(info["BUILD_DIR"], "include"))
for d in info["MOC_INCLUDES"]: print("-I" + d)
for d in info["MOC_DEFINITIONS"]: print("-D" + d)
for o in info["MOC_OPTIONS"]: print(o)
if info.get("MOC_PREDEFS_FILE"): print("--include=" + info["MOC_PREDEFS_FILE"])
PY
)
GENERATED=${settings[0]}
with=("${settings[@]:1}") without=()
for option in "${with[@]}"; do
    [ "$option" = "-I$GENERATED" ] || without+=("$option")
done
[ ${#with[@]} -gt ${#without[@]} ] || { echo "the generated forms dir $GENERATED is not on moc's include path" >&2; exit 1; }
ls "$GENERATED"/ui_*.h >/dev/null || { echo "no generated form headers in $GENERATED" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0 checked=0
for header in "$SOURCES"/*.h; do
    grep -q 'Q_OBJECT' "$header" || continue
    grep -q '#include "ui_' "$header" || continue
    name=$(basename "$header" .h)
    "$MOC" "${with[@]}" "$header" -o "$WORK/$name.with.cpp"
    "$MOC" "${without[@]}" "$header" -o "$WORK/$name.without.cpp" 2>/dev/null
    checked=$((checked + 1))
    if ! diff "$WORK/$name.with.cpp" "$WORK/$name.without.cpp" >"$WORK/$name.diff"; then
        echo "FAIL: moc's output for $name.h depends on whether its form header exists yet:" >&2
        cat "$WORK/$name.diff" >&2
        status=1
    fi
done
[ "$checked" -gt 0 ] || { echo "no window header with a generated form found in $SOURCES" >&2; exit 1; }
[ $status -eq 0 ] && echo "moc's output is the same with and without the generated form headers ($checked headers)"
exit $status
