#!/usr/bin/env bash
# The zip: quib.exe (the one built) and readme.txt, nothing else. Unpacked into a folder and
# started there, as Explorer starts a program opened in its folder, it shows the missing file's
# box and saves Birth.txt beside itself; started from another folder, it reads that folder's
# Birth.txt and leaves its own alone.
# Usage: portable.sh <quib.exe> <render-chart.exe> <wine prefix template> <quib-*-windows.zip>
source "$(dirname "$0")/release-lib.sh"

listed=$(/usr/bin/python3 -c 'import sys, zipfile; print(" ".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$ARTEFACT")
[ "$listed" = "quib.exe readme.txt" ] || fail "the zip holds: $listed"
mkdir "$WORK/folder/Quib" "$WORK/folder/other"
unzip -q "$ARTEFACT" -d "$WORK/folder/Quib" || fail "the zip could not be unpacked"
cmp -s "$WORK/folder/Quib/quib.exe" "$QUIB_EXE" || fail "the zip's quib.exe is not the one built"
QUIB_EXE="$WORK/folder/Quib/quib.exe"

cd "$WORK/folder/Quib"
mark_boxes
start_exe
expect_box "Birth.txt がありません．誕生日を変更して保存してください．" plain missing-file-box
wait_main_window
wait_title "Quib - 誕生日1945年8月15日"
open_birth_dialog
type_date 2000 2 29
press_ok
wait_title "Quib - 誕生日2000年2月29日"
press "$win" alt+f Return
saved() { [ -f Birth.txt ] && [ "$(cat Birth.txt)" = "2000 2 29 " ]; }
wait_for "the unpacked folder's Birth.txt does not hold '2000 2 29 '" saved
press "$win" alt+F4
expect_exit_zero

cd "$WORK/folder/other"
printf '1990 7 4 ' >Birth.txt
start_exe
wait_main_window
wait_title "Quib - 誕生日1990年7月4日"
press "$win" alt+F4
expect_exit_zero
[ "$(cat "$WORK/folder/Quib/Birth.txt")" = "2000 2 29 " ] || fail "the start from another folder changed the program folder's Birth.txt"
[ "$(entries "$WORK/folder/Quib")" = "Birth.txt quib.exe readme.txt" ] ||
    fail "the unpacked folder holds: $(entries "$WORK/folder/Quib")"
echo "portable: the unpacked program keeps Birth.txt in the folder it is started from"
