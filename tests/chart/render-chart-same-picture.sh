#!/usr/bin/env bash
# render-chart-same-picture.sh <runner> <render-chart.exe> <native render-chart>
#
# The chart is drawn by the same code everywhere, so the Windows build of render-chart, started
# through <runner> (wine), must write the very bytes the native build writes. The table has the
# 32-bit day counts, sizes from one pixel up, and four tall pictures that hold every phase of
# each cycle with both signs, where a sine that differs in the fourth digit already moves a vertex.
set -u
if [ $# -ne 3 ]; then
  echo "usage: $0 <runner> <render-chart.exe> <native render-chart>"
  exit 2
fi
if [ ! -x "$3" ]; then
  echo "no native render-chart at $3 (make test-windows builds it first)"
  exit 1
fi
runner=$(readlink -f "$1") windows=$(readlink -f "$2") native=$(readlink -f "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failed=0 same=0
# day count, width, height
while read -r days w h; do
  "$native" "$days" native.ppm "$w" "$h" || { echo "native render-chart failed: $days $w $h"; failed=1; continue; }
  "$runner" "$windows" "$days" windows.ppm "$w" "$h" || { echo "Windows render-chart failed: $days $w $h"; failed=1; continue; }
  if ! cmp -s native.ppm windows.ppm; then
    echo "pictures differ for day count $days at $w x $h: $(cmp native.ppm windows.ppm 2>&1 | head -1)"
    failed=1
  else
    same=$((same + 1))
  fi
done <<'TABLE'
0 392 121
1 392 121
11 392 121
-1 392 121
-12345 392 121
27393 392 121
2147483647 392 121
-2147483648 392 121
0 392 122
17 784 242
5000 1000 1000
-7 2000 600
33 1 1
3 2 2
14 21 10
9 7 10000
10 20 10000
31 20 10000
-11 20 10000
-32 20 10000
TABLE
echo "$same pictures the same"
exit "$failed"
