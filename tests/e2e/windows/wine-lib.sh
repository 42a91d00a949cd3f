# Shared by the Windows end-to-end scripts: quib.exe under wine in a private X server with
# xfwm4 (without a window manager the keys xdotool types do not reach wine's windows), in a
# Japanese locale, with the wall clock pinned to 2000-05-15 12:00 by libfaketime preloaded into
# wine. Builds on the Linux scripts' library (its X server, waits, screenshots and diagnostics).
#
# A script is started as: <script> <quib.exe> <render-chart.exe> <wine prefix template>
# The template is made once, under a lock, by the first script that finds none; each script
# works in a copy of its own (hard links but for the registry, which wine rewrites by renaming),
# so scripts run side by side without sharing a wineserver or an X server.
QUIB_EXE=$(realpath "$1")
RENDER_CHART=$(realpath "$2")
WINE_TEMPLATE=$(realpath -m "$3")
export QUIB_E2E_WM=xfwm4
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e-lib.sh"
WIN_LIB_DIR=$(realpath "$(dirname "${BASH_SOURCE[0]}")")

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] && [ -x "$WINESERVER" ] || fail "wine64 is not installed (make deps installs it)"
locale -a | grep -qx 'ja_JP.utf8' || fail "the ja_JP.UTF-8 locale is missing (make locales makes it)"
[ -f "$QUIB_EXE" ] || fail "no program at $QUIB_EXE"

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
# No offer to install Mono or Gecko, no menu entries written to the desktop.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
export WINEDEBUG=-all

# The template: made once for all scripts; a half-made one (an interrupted run) is made anew, and
# so is one that an older wine made (each copy would otherwise be set up anew by wine itself).
template_ready() {
    [ -f "$WINE_TEMPLATE/.complete" ] &&
        [ "$(tr -d '\r\n' <"$WINE_TEMPLATE/.update-timestamp")" = "$(stat -c %Y /usr/share/wine/wine.inf)" ]
}
make_template() {
    mkdir -p "$(dirname "$WINE_TEMPLATE")"
    (
        flock 9
        if ! template_ready; then
            rm -rf "$WINE_TEMPLATE"
            # No window of wine's may appear while it sets the prefix up.
            env -u DISPLAY WINEPREFIX="$WINE_TEMPLATE" "$WINE" wineboot --init >/dev/null 2>&1 &&
                WINEPREFIX="$WINE_TEMPLATE" "$WINESERVER" --wait &&
                touch "$WINE_TEMPLATE/.complete"
        fi
    ) 9>"$WINE_TEMPLATE.lock"
    template_ready || fail "wineboot could not make the prefix $WINE_TEMPLATE"
}
make_template
export WINEPREFIX="$WORK/wine-prefix"
# Hard links need the script's folder on the template's file system (CTest puts it in the build
# tree); elsewhere the prefix is copied whole, which takes longer.
if ! cp -al "$WINE_TEMPLATE" "$WINEPREFIX" 2>/dev/null; then
    rm -rf "$WINEPREFIX"
    cp -a "$WINE_TEMPLATE" "$WINEPREFIX" || fail "could not copy the prefix $WINE_TEMPLATE"
fi
for file in system.reg user.reg userdef.reg .update-timestamp; do
    cp --remove-destination "$WINE_TEMPLATE/$file" "$WINEPREFIX/$file" ||
        fail "could not copy $file of the prefix"
done

# Every wine process of the script's prefix ends with the script, before its X server does.
BELL_PID=""
wine_cleanup() {
    if [ -n "$BELL_PID" ]; then kill "$BELL_PID" 2>/dev/null || true; fi
    if [ -d "$WINEPREFIX" ]; then "$WINESERVER" -k 2>/dev/null || true; fi
}
trap 'wine_cleanup; cleanup' EXIT

# The library's screenshot without import's own ring of the X server's bell, which the bell
# listener would take for the program's beep.
photograph() {
    import -silent -window "$1" "$WORK/shot.png" 2>"$WORK/import.err" || return 1
    read -r SHOT_W SHOT_H < <(identify -format '%w %h\n' "$WORK/shot.png") && [ -n "$SHOT_H" ]
}

shot_py() { /usr/bin/python3 "$WIN_LIB_DIR/shot.py" "$@"; }

# Starts quib.exe in the script's folder, today 2000-05-15 at noon. wine traces the text of every
# message box it shows into the program's log (the msgbox channel), where boxes_shown reads it.
# File times stay true: shifted into 2000 they no longer match the prefix's record of wine.inf,
# and wine sets the prefix up anew.
start_exe() {
    TZ=UTC LD_PRELOAD="$FAKETIME_LIB" FAKETIME='@2000-05-15 12:00:00' FAKETIME_DISABLE_SHM=1 NO_FAKE_STAT=1 \
        WINEDEBUG=-all,trace+msgbox "$WINE" "$QUIB_EXE" >>"$WORK/quib.log" 2>&1 &
    QUIB_PID=$!
}

# Listens for the X server's bell, which MessageBeep rings under wine; bells_rung counts them.
start_bell() {
    /usr/bin/python3 "$WIN_LIB_DIR/bell.py" >"$WORK/bell.log" 2>&1 &
    BELL_PID=$!
    bell_ready() {
        kill -0 "$BELL_PID" 2>/dev/null || fail "the bell listener ended: $(cat "$WORK/bell.log")"
        grep -qs ready "$WORK/bell.log"
    }
    wait_for "the bell listener did not start" bell_ready
}
bells_rung() { grep -sc '^bell$' "$WORK/bell.log" || true; }
# bell_before <bells> <window>: exits 0 when more than that many bells had rung by the time the
# window manager framed the window, in the X server's order of the two.
bell_before() {
    local bells=$1 window=$2
    framed() { grep -qsx "window $window" "$WORK/bell.log"; }
    wait_for "the bell listener did not see window $window framed" framed
    [ "$(awk -v w="window $window" '$0 == w {exit} $0 == "bell" {n++} END {print n + 0}' \
        "$WORK/bell.log")" -gt "$bells" ]
}

boxes_shown() { shot_py boxes "$WORK/quib.log" | wc -l; }

# expect_box <text> <plain|stop> <name>: a box captioned "Quib" comes, the latest message box
# wine traced holds the text, and the box shows the stop icon (red ink) or none; the box is then
# closed with Enter. Its window in BOX.
BOX=""
expect_box() {
    local want=$1 icon=$2 name=$3 box text reds
    box=$(wait_window '^Quib$')
    BOX=$box
    traced() { [ "$(boxes_shown)" -gt "$BOXES_BEFORE" ]; }
    wait_for "wine traced no message box for '$want'" traced
    text=$(shot_py boxes "$WORK/quib.log" | tail -n1)
    wait_painted "$box" "$name" box_painted
    [ "$text" = "$want" ] || fail "the box reads '$text', not '$want'"
    reds=$(shot_py red "$WORK/shot.png")
    case "$icon" in
    plain) [ "$reds" -eq 0 ] || fail "the box '$want' shows an icon ($reds red pixels)" ;;
    stop) [ "$reds" -ge 50 ] || fail "the box '$want' shows no stop icon ($reds red pixels)" ;;
    esac
    press "$box" Return
    box_gone() { [ "$(visible_window_count '^Quib$')" -eq 0 ]; }
    wait_for "the box '$want' did not close on Enter" box_gone
}
# Boxes traced so far; expect_box waits for one more.
mark_boxes() { BOXES_BEFORE=$(boxes_shown); }

# The main window: $win, its chart found in a screenshot (CHART_X, CHART_Y, CHART_W, CHART_H, in
# the window's X window, which is the menu bar over the client area).
CHART_X=0 CHART_Y=0 CHART_W=0 CHART_H=0
chart_found() {
    local rect
    rect=$(shot_py chart "$WORK/shot.png") || return 1
    read -r CHART_X CHART_Y CHART_W CHART_H <<<"$rect"
    [ "$CHART_H" -ge 60 ]
}
wait_main_window() {
    win=$(wait_window '^Quib - ')
    wait_painted "$win" main-window chart_found
}

# The day count from the birth date to the target date, both YYYY-MM-DD.
days_between() {
    echo $((($(date -u -d "$2" +%s) - $(date -u -d "$1" +%s)) / 86400))
}

# render-chart's picture for a day count at the chart's size, made once per day count.
rendered() {
    local picture="$WORK/chart-$1-${CHART_W}x$CHART_H.ppm"
    if [ ! -s "$picture" ]; then
        (cd "$WORK" && "$WINE" "$RENDER_CHART" "$1" "$(basename "$picture")" "$CHART_W" "$CHART_H" \
            >"$WORK/render.log" 2>&1) || fail "render-chart $1 failed: $(cat "$WORK/render.log")"
    fi
    echo "$picture"
}

# expect_chart <day count> <name>: waits until the main window's chart has render-chart's pixels
# for the day count, every one of them; the screenshot that showed them stays in shot.png.
expect_chart() {
    local picture deadline=$((SECONDS + E2E_TIMEOUT))
    picture=$(rendered "$1")
    until photograph "$win" && shot_py same "$WORK/shot.png" "$CHART_X" "$CHART_Y" "$CHART_W" \
        "$CHART_H" "$picture" >"$WORK/same.log"; do
        kill -0 "$QUIB_PID" 2>/dev/null || fail "the program ended while the chart was awaited ($2)"
        if [ "$SECONDS" -ge "$deadline" ]; then
            [ -s "$WORK/shot.png" ] && judged "$2"
            cat "$WORK/same.log" >&2
            fail "the chart is not render-chart's for day count $1 ($2)"
        fi
        sleep 0.1
    done
    judged "$2"
}

# The usual start: birth date 1945-08-15, today 2000-05-15 ($today, the day count), the main
# window up with render-chart's chart for that day.
start_on_the_usual_day() {
    printf '1945 8 15 ' >Birth.txt
    start_exe
    wait_main_window
    today=$(days_between 1945-08-15 2000-05-15)
    expect_chart "$today" start
}

# The rows of the date label under the chart (design rows 142 to 158, scaled as the chart is),
# across the window: a digest of their pixels.
label_band() {
    local top=$((CHART_Y + CHART_H * 142 / 121)) rows=$((CHART_H * 16 / 121))
    shot_py band "$WORK/shot.png" 0 "$top" "$CHART_W" "$rows"
}

# menu_states <keys...>: opens a menu of the main window with the keys (its Alt shortcut, then
# moves of the highlight), photographs its popup and prints the state of each item; then closes
# the menu with Escape.
menu_states() {
    local before popup="" id
    before=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
    press "$win" "$@"
    popup_shown() {
        for id in $(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '' 2>/dev/null | sort)); do
            # Wine's windows are made through one connection to the X server: same client bits.
            [ $((id >> 21)) -eq $((win >> 21)) ] && popup=$id && return 0
        done
        return 1
    }
    wait_for "'$*' opened no menu" popup_shown
    items_shown() { [ "$(shot_py menu "$WORK/shot.png" | wc -w)" -ge "$MENU_ITEMS" ]; }
    wait_painted "$popup" "menu" items_shown
    shot_py menu "$WORK/shot.png"
    xdotool key Escape Escape
    popup_gone() { ! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$popup"; }
    wait_for "the menu did not close on Escape" popup_gone
}

# expect_menu <count> <expected states> <keys...>: the menu's items as expected.
expect_menu() {
    local MENU_ITEMS=$1 want=$2 seen
    shift 2
    seen=$(menu_states "$@")
    [ "$seen" = "$want" ] || { judged menu; fail "menu '$*': items are '$seen', not '$want'"; }
}
# File(&F): 変更した誕生日の保存, Exit(&X); Down puts the highlight on Exit.
expect_file_menu() { expect_menu 2 "$1 highlighted" alt+f Down; }
# 日付変更(&E): 誕生日の変更, 元に戻す, 対象日の変更, 今日に戻す; two Downs put the highlight on
# 対象日の変更 (separators are skipped, disabled items are not).
expect_edit_menu() { expect_menu 4 "enabled $1 highlighted $2" alt+e Down Down; }

# Opens one of the date dialogs through the menu; its id in $dlg. The focus starts on OK.
open_birth_dialog() {
    press "$win" alt+e Return
    dlg=$(wait_window '^誕生日の変更$')
}
open_target_dialog() {
    press "$win" alt+e Down Down Return
    dlg=$(wait_window '^対象日の変更$')
}

# Keys that type a number into the focused box, replacing its text: one key per character.
number_keys() {
    local digits=$1 i
    printf '%s\n' Home shift+End
    for ((i = 0; i < ${#digits}; i++)); do printf '%s\n' "${digits:i:1}"; done
}

# type_date <year> <month> <day>: from OK, types the three boxes (tab order OK, year, month,
# day) and comes back to OK with Shift+Tab.
type_date() {
    mapfile -t keys < <(printf '%s\n' Tab; number_keys "$1"; printf '%s\n' Tab; number_keys "$2"
        printf '%s\n' Tab; number_keys "$3"; printf '%s\n' shift+Tab shift+Tab shift+Tab)
    press "$dlg" "${keys[@]}"
}

# Presses OK (which has the focus) and waits for the dialog to go.
press_ok() {
    press "$dlg" Return
    dialog_gone() { [ "$(xdotool search --onlyvisible --name '' 2>/dev/null | grep -cx "$dlg")" -eq 0 ]; }
    wait_for "the date dialog did not close" dialog_gone
}

start_xvfb
start_bell
# The program's folder holds Birth.txt alone; the script's own files stay beside it.
mkdir "$WORK/folder"
cd "$WORK/folder"
