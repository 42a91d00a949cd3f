#!/usr/bin/env bash
# setup.exe /S over an earlier install replaces the program and its files, registers it once
# more and keeps the user's Birth.txt files; the uninstaller the entry names, run with /S, takes
# the program, the shortcut and the entry and leaves Birth.txt: the profile's, and one in the
# program's folder (which then stays, holding it alone). A removal with nothing of the user's in
# the program's folder takes the folder too.
# Usage: upgrade.sh <quib.exe> <render-chart.exe> <wine prefix template> <setup.exe>
source "$(dirname "$0")/release-lib.sh"

find_places

# Removes Quib with the entry's QuietUninstallString ("<uninstaller>" /S); the uninstaller runs
# on from a copy of itself in the temporary folder, which wine_settled waits for.
remove_silently() {
    local quiet exe args status=0
    quiet=$(uninstall_entry | sed -n 's/^QuietUninstallString=//p')
    exe=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
    args=$(sed -n 's/^"[^"]*" *//p' <<<"$quiet")
    [ -n "$exe" ] && [ "$args" = /S ] || fail "the QuietUninstallString is '$quiet'"
    "$WINE" "$exe" $args >"$WORK/uninstall.log" 2>&1 || status=$?
    wine_settled
    [ "$status" -eq 0 ] || fail "$quiet ended with status $status: $(cat "$WORK/uninstall.log")"
}

# Each row: whether the user has a Birth.txt in the program's folder too; what is left there.
while read -r birth_in_program_folder left; do
    install_silently
    # An earlier version: another program and no readme.
    printf 'an earlier quib.exe' >"$INSTDIR/quib.exe"
    rm "$INSTDIR/readme.txt"
    printf '1990 7 4 ' >"$PROFILE/Birth.txt"
    if [ "$birth_in_program_folder" = yes ]; then printf '1945 8 15 ' >"$INSTDIR/Birth.txt"; fi

    install_silently
    cmp -s "$INSTDIR/quib.exe" "$QUIB_EXE" || fail "the install over an install did not replace quib.exe"
    [ -s "$INSTDIR/readme.txt" ] || fail "the install over an install did not write readme.txt"
    [ "$(cat "$PROFILE/Birth.txt")" = "1990 7 4 " ] || fail "the install changed %USERPROFILE%\\Birth.txt"
    if [ "$birth_in_program_folder" = yes ]; then
        [ "$(cat "$INSTDIR/Birth.txt")" = "1945 8 15 " ] || fail "the install changed the program folder's Birth.txt"
    fi
    expect_registered
    [ "$(grep -c '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Quib\]' "$WINEPREFIX/user.reg")" -eq 1 ] ||
        fail "user.reg has the Uninstall entry more than once"

    remove_silently
    if [ "$left" = none ]; then
        [ ! -e "$INSTDIR" ] || fail "the removal left the program's folder holding: $(entries "$INSTDIR")"
    else
        [ "$(entries "$INSTDIR")" = "$left" ] || fail "the removal left in the program's folder: $(entries "$INSTDIR")"
        [ "$(cat "$INSTDIR/Birth.txt")" = "1945 8 15 " ] || fail "the removal changed the program folder's Birth.txt"
    fi
    [ ! -e "$LNK" ] || fail "the removal left the Start menu shortcut"
    status=0
    uninstall_entry >/dev/null || status=$?
    [ "$status" -eq 3 ] || fail "the removal left the Uninstall entry: $(uninstall_entry)"
    [ "$(cat "$PROFILE/Birth.txt")" = "1990 7 4 " ] || fail "the removal changed %USERPROFILE%\\Birth.txt"
    rm -f "$INSTDIR/Birth.txt"
    echo "removal with Birth.txt in the program's folder: $birth_in_program_folder; left there: $left"
done <<'ROWS'
yes Birth.txt
no none
ROWS
echo "upgrade: the install over an install replaces the program and keeps Birth.txt; /S removal takes program, shortcut and entry"
