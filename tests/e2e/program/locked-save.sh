#!/usr/bin/env bash
# The real program saving a birth date while another program holds a lock on Birth.txt, as a
# backup tool or an editor may: the save gives up, the usual failure box comes while the lock
# is still held, the file keeps its bytes, and saving again once the lock is gone works.
# Usage: locked-save.sh <quib executable>
QUIB=$(realpath "$1")
source "$(dirname "$0")/../lib/e2e-lib.sh"

printf '1945 8 15 ' >Birth.txt
start_xvfb
start_quib
win=$(wait_window '^Quib - ')

open_birth_date_dialog
press "$dlg" Tab ctrl+a 1 9 9 0 Tab ctrl+a 7 Tab ctrl+a 4 Tab Tab Return
wait_title "Quib - 誕生日1990年7月4日"

# A classic exclusive lock, held for longer than the whole wait below: a save that waited for
# it would write once it is gone, and no failure box would come.
/usr/bin/python3 -c '
import fcntl, sys, time
f = open("Birth.txt", "r+")
fcntl.lockf(f, fcntl.LOCK_EX)
print("locked", flush=True)
time.sleep(float(sys.argv[1]))
' "$((E2E_TIMEOUT + 30))" >"$WORK/holder.out" &
holder=$!
locked() { grep -q locked "$WORK/holder.out"; }
wait_for "the other program could not lock Birth.txt" locked

open_menu alt+f
press "$win" Return
box=$(wait_window '^Quib$')
kill -0 "$holder" 2>/dev/null || fail "the failure box came only after the lock was gone"
[ "$(cat Birth.txt)" = "1945 8 15 " ] || fail "Birth.txt changed under the lock: '$(cat Birth.txt)'"
wait_painted "$box" locked-save-box box_painted
press "$box" Return
gone() { [ "$(visible_window_count '^Quib$')" -eq 0 ]; }
wait_for "the failure box is still shown" gone

kill "$holder"
wait "$holder" 2>/dev/null || true
# Save is still enabled: the same item saves now.
open_menu alt+f
press "$win" Return
saved() { [ "$(cat Birth.txt)" = "1990 7 4 " ]; }
wait_for "Birth.txt did not get the saved date once the lock was gone" saved
press "$win" alt+F4
expect_exit_zero
echo "locked save: failure box under the lock, file unchanged; saved once the lock was gone"
