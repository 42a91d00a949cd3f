# Shared by the Windows release's scripts: the Windows end-to-end library (quib.exe under wine in
# Xvfb with xfwm4, Japanese locale, today 2000-05-15, a wine prefix of the script's own), plus the
# installer run silently and the places it writes to, as wine itself names them.
# A script is started as: <script> <quib.exe> <render-chart.exe> <wine prefix template> <artefact>
# (the artefact: the setup.exe or the zip built from that quib.exe).
ARTEFACT=$(realpath "$4")
source "$(dirname "${BASH_SOURCE[0]}")/../windows/wine-lib.sh"
RELEASE_LIB_DIR=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
[ -f "$ARTEFACT" ] || fail "no release artefact at $ARTEFACT"

UNINST_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quib'
release_py() { /usr/bin/python3 "$RELEASE_LIB_DIR/release.py" "$@"; }

# Waits until every wine process of the prefix has ended and wineserver has written the registry
# out to user.reg (it does so as it exits).
wine_settled() { "$WINESERVER" -w; }

# win_var NAME: an environment variable as wine's programs see it (ASCII here: the user's name).
win_var() { "$WINE" cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# The folders the installer writes to: PROFILE_WIN and PROFILE (the user's profile folder, where
# the shortcut starts the program), INSTDIR_WIN and INSTDIR, LNK (the Start menu shortcut).
find_places() {
    PROFILE_WIN=$(win_var USERPROFILE)
    INSTDIR_WIN="$(win_var LOCALAPPDATA)\\Programs\\Quib"
    local programs_win="$(win_var APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
    [ -n "$PROFILE_WIN" ] && [ "$INSTDIR_WIN" != '\Programs\Quib' ] ||
        fail "wine named no profile or local application data folder"
    PROFILE=$(unix_path "$PROFILE_WIN")
    INSTDIR=$(unix_path "$INSTDIR_WIN")
    LNK="$(unix_path "$programs_win")/Quib.lnk"
    [ -d "$PROFILE" ] || fail "the profile folder $PROFILE_WIN ($PROFILE) does not exist"
}

# install_silently: setup.exe /S, as a user without administrator rights runs it; status 0.
install_silently() {
    local status=0
    "$WINE" "$ARTEFACT" /S >"$WORK/setup.log" 2>&1 || status=$?
    wine_settled
    [ "$status" -eq 0 ] || fail "setup.exe /S ended with status $status: $(cat "$WORK/setup.log")"
}

# The folder's entries, sorted, on one line.
entries() { (cd "$1" && LC_ALL=C ls -A | tr '\n' ' ' | sed 's/ $//'); }

# expect_values <what> <actual name=value lines> <expected name=value lines>
expect_values() {
    [ "$2" = "$3" ] || fail "$1:"$'\n'"$(diff <(echo "$3") <(echo "$2") | sed 's/^</expected/; s/^>/found   /')"
}

# The Uninstall entry's values, from the prefix's user.reg; status 3 when there is none.
uninstall_entry() { release_py reg "$WINEPREFIX/user.reg" "$UNINST_KEY"; }

# The entry and the shortcut as the installer writes them for INSTDIR.
expect_registered() {
    local size=0 file
    for file in "$INSTDIR"/*; do size=$((size + $(stat -c %s "$file"))); done
    expect_values "the Uninstall entry" "$(uninstall_entry)" "DisplayIcon=$INSTDIR_WIN\\quib.exe,0
DisplayName=Quib
DisplayVersion=$VERSION
EstimatedSize=$((size / 1024))
InstallLocation=$INSTDIR_WIN
NoModify=1
NoRepair=1
Publisher=Yalt
QuietUninstallString=\"$INSTDIR_WIN\\uninstall.exe\" /S
UninstallString=\"$INSTDIR_WIN\\uninstall.exe\""
    [ -f "$LNK" ] || fail "no Start menu shortcut at $LNK"
    expect_values "the Start menu shortcut" "$(release_py lnk "$LNK")" "target=$INSTDIR_WIN\\quib.exe
working_dir=$PROFILE_WIN
arguments=
icon_location=$INSTDIR_WIN\\quib.exe"
}

# Starts the program as the Start menu shortcut does: the target the .lnk file names, in the
# working folder it names (wine's own `start LNK` does the same, but does not wait for the
# program, whose exit status is then lost); today 2000-05-15 at noon, message boxes traced as
# start_exe traces them.
start_shortcut() {
    local target folder
    target=$(release_py lnk "$LNK" | sed -n 's/^target=//p')
    folder=$(unix_path "$(release_py lnk "$LNK" | sed -n 's/^working_dir=//p')")
    [ -n "$target" ] && [ -d "$folder" ] || fail "the shortcut names no program or no folder"
    (cd "$folder" && TZ=UTC LD_PRELOAD="$FAKETIME_LIB" FAKETIME='@2000-05-15 12:00:00' \
        FAKETIME_DISABLE_SHM=1 NO_FAKE_STAT=1 WINEDEBUG=-all,trace+msgbox \
        exec "$WINE" "$target" >>"$WORK/quib.log" 2>&1) &
    QUIB_PID=$!
}

# The version in the artefact's name, as the build gave it.
VERSION=$(basename "$ARTEFACT" | sed -n 's/^quib-\([0-9.]*\)-\(setup\.exe\|windows\.zip\)$/\1/p')
[ -n "$VERSION" ] || fail "no version in the artefact's name $(basename "$ARTEFACT")"
