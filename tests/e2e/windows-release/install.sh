#!/usr/bin/env bash
# setup.exe /S in a fresh prefix: the program, the readme and the uninstaller in
# %LOCALAPPDATA%\Programs\Quib, the Start menu shortcut "Quib" (the program, the profile folder
# as its working folder), the Uninstall entry's values. Started through the shortcut with no
# Birth.txt, the program shows the missing file's box before its main window; a birth date saved
# goes to %USERPROFILE%\Birth.txt, and the next start through the shortcut reads it.
# Usage: install.sh <quib.exe> <render-chart.exe> <wine prefix template> <setup.exe>
source "$(dirname "$0")/release-lib.sh"

find_places
[ ! -e "$INSTDIR" ] && [ ! -e "$LNK" ] && ! uninstall_entry >/dev/null ||
    fail "the fresh prefix already has Quib installed"
install_silently

[ "$(entries "$INSTDIR")" = "quib.exe readme.txt uninstall.exe" ] ||
    fail "the program's folder holds: $(entries "$INSTDIR")"
cmp -s "$INSTDIR/quib.exe" "$QUIB_EXE" || fail "the installed quib.exe is not the one built"
# The readme as Notepad reads it: UTF-8 with a byte order mark, CRLF line ends; it names where
# Birth.txt is kept and carries the licence.
[ "$(head -c3 "$INSTDIR/readme.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "readme.txt has no UTF-8 byte order mark"
[ "$(grep -c $'\r$' "$INSTDIR/readme.txt")" -eq "$(wc -l <"$INSTDIR/readme.txt")" ] ||
    fail "readme.txt has lines without CRLF"
for text in '%USERPROFILE%\Birth.txt' 'MIT License' 'Birth.txt は Quib を起動した'; do
    grep -qF "$text" "$INSTDIR/readme.txt" || fail "readme.txt does not say '$text'"
done
expect_registered
[ ! -e "$PROFILE/Birth.txt" ] || fail "the installer wrote a Birth.txt"

# The first start: no Birth.txt.
mark_boxes
start_shortcut
wait_window '^Quib$' >/dev/null
[ "$(visible_window_count '^Quib - ')" -eq 0 ] || fail "the main window is shown before the message"
expect_box "Birth.txt がありません．誕生日を変更して保存してください．" plain missing-file-box
wait_main_window
wait_title "Quib - 誕生日1945年8月15日"

open_birth_dialog
type_date 2000 2 29
press_ok
wait_title "Quib - 誕生日2000年2月29日"
# File(&F) -> 変更した誕生日の保存.
press "$win" alt+f Return
saved() { [ -f "$PROFILE/Birth.txt" ] && [ "$(cat "$PROFILE/Birth.txt")" = "2000 2 29 " ]; }
wait_for "%USERPROFILE%\\Birth.txt does not hold '2000 2 29 '" saved
press "$win" alt+F4
expect_exit_zero
[ ! -e "$INSTDIR/Birth.txt" ] && [ ! -e Birth.txt ] ||
    fail "a Birth.txt was written outside the profile folder"

# The next start reads it: no box, the saved date in the title.
mark_boxes
start_shortcut
wait_main_window
wait_title "Quib - 誕生日2000年2月29日"
[ "$(boxes_shown)" -eq "$BOXES_BEFORE" ] || fail "a message box came at the start with Birth.txt saved"
press "$win" alt+F4
expect_exit_zero
echo "install: files, shortcut and Uninstall entry as written; the shortcut's program keeps Birth.txt in $PROFILE_WIN"
