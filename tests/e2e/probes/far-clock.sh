#!/usr/bin/env bash
# Today for every year the program knows: with the local wall clock moved by libfaketime to
# the first and last days of the calendar and around the end of a count of nanoseconds since
# 1970, the program's clock gives that local date and time.
# Usage: far-clock.sh <clock probe executable>
set -euo pipefail
PROBE=$(realpath "$1")
FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[ -n "$FAKETIME_LIB" ] || { echo "FAIL: libfaketime is not installed (make deps installs faketime)"; exit 1; }

failures=0
# <local date> <local time> <time zone>; faketime takes the time as local time of the zone.
while read -r day time zone; do
    got=$(TZ=$zone LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$day $time" FAKETIME_DISABLE_SHM=1 "$PROBE")
    if [ "$got" != "$day $time" ]; then
        echo "FAIL: at $day $time in $zone the clock gives '$got'" >&2
        failures=$((failures + 1))
    fi
done <<'CASES'
0001-01-01 00:00:00 UTC
0001-01-01 00:00:00 Asia/Tokyo
2262-04-11 23:47:17 UTC
2262-04-12 00:00:00 UTC
9999-12-31 23:59:59 UTC
9999-12-31 12:00:00 America/New_York
CASES
[ "$failures" -eq 0 ] || exit 1
echo "far clock: every case as expected"
