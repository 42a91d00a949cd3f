#!/usr/bin/env bash
# The real program in the themes users pick with qt6ct (its platform theme and its own colour
# schemes): the stock "darker" scheme and a black high-contrast scheme. In each, the enabled
# "今日に戻す" caption stands out from its button's face (4.5:1 at least), the client area stays
# white, and the date dialog's edit boxes keep a frame that stands out from the dialog's face
# (3:1 at least), as the system's boxes do in such themes.
# Usage: themes.sh <quib executable> <directory for the screenshots>
QUIB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$0")/../lib/e2e-lib.sh"
[ -n "$(ls /usr/lib/*/qt6/plugins/platformthemes/libqt6ct.so 2>/dev/null)" ] ||
    fail "qt6ct is not installed (make deps installs it)"

# A scheme in qt6ct's format: the 21 colours of a palette's roles, in Qt's order of the roles
# (window text, button, light, midlight, dark, mid, text, bright text, button text, base,
# window, shadow, highlight, highlighted text, link, visited link, alternate base, none, tool
# tip base, tool tip text, placeholder text).
high_contrast() {
    local colours='#ffffffff, #ff000000, #ffffffff, #ff000000, #ffffffff, #ff808080, #ffffffff, #ffffffff, #ffffffff, #ff000000, #ff000000, #ffffffff, #ff00ffff, #ff000000, #ffffff00, #ff00ff00, #ff000000, #ff000000, #ff000000, #ffffffff, #ffc0c0c0'
    printf '[ColorScheme]\nactive_colors=%s\ndisabled_colors=%s\ninactive_colors=%s\n' \
        "$colours" "$colours" "$colours"
}

# contrast <shot> <x> <y> <width> <height> <face x> <face y>: the strongest contrast between a
# pixel of the rectangle's ring (ring) or of its whole (all) and the pixel at the face point.
contrast() {
    /usr/bin/python3 - "$@" <<'PY'
import subprocess, sys
shot, what = sys.argv[1], sys.argv[2]
x, y, w, h, fx, fy = map(int, sys.argv[3:9])
size = subprocess.run(["identify", "-format", "%w %h", shot], capture_output=True, text=True,
                      check=True).stdout.split()
W = int(size[0])
raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True,
                     check=True).stdout
def px(i, j):
    k = 3 * (j * W + i)
    return raw[k], raw[k + 1], raw[k + 2]
def lum(c):
    lin = [v / 255 / 12.92 if v / 255 <= 0.03928 else ((v / 255 + 0.055) / 1.055) ** 2.4 for v in c]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
face = lum(px(fx, fy))
points = [(i, j) for i in range(x, x + w) for j in range(y, y + h)
          if what == "all" or i in (x, x + w - 1) or j in (y, y + h - 1)]
best = max((max(lum(px(i, j)), face) + 0.05) / (min(lum(px(i, j)), face) + 0.05) for i, j in points)
print(f"{best:.2f}")
PY
}

at_least() { /usr/bin/python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= float(sys.argv[2]) else 1)" "$1" "$2"; }

gone_dialog() { [ "$(visible_window_count '^誕生日の変更$')" -eq 0 ]; }

printf '1945 8 15 ' >Birth.txt
start_xvfb
high_contrast >"$WORK/high-contrast.conf"
for scheme in /usr/share/qt6ct/colors/darker.conf "$WORK/high-contrast.conf"; do
    name=$(basename "$scheme" .conf)
    mkdir -p "$WORK/$name/qt6ct"
    printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$scheme" \
        >"$WORK/$name/qt6ct/qt6ct.conf"
    QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$WORK/$name" start_quib
    win=$(wait_window '^Quib - ')
    wait_painted "$win" "$name-main" main_window_painted
    top=$((SHOT_H - 275)) # the client area lies under the menu bar
    [ "$(pixel 10 $((top + 150)))" = "255 255 255" ] ||
        fail "$name: the client area is $(pixel 10 $((top + 150))), not white"

    # ">" (25 x 25 at 248, 160 in the client area) enables "今日に戻す" (64 x 25 at 168, 160) and
    # moves the chart; the caption is judged once the chart has moved.
    chart_pixels() { convert "$WORK/shot.png" -crop "${SHOT_W}x121+0+$top" +repage rgb:- | md5sum; }
    chart_before=$(chart_pixels)
    xdotool mousemove --window "$win" 260 $((top + 172)) click 1
    chart_redrawn() { main_window_painted && [ "$(chart_pixels)" != "$chart_before" ]; }
    wait_painted "$win" "$name-reset" chart_redrawn
    cp "$WORK/shot.png" "$OUT/themes-$name-main.png"
    caption=$(contrast "$WORK/shot.png" all 172 $((top + 164)) 56 17 171 $((top + 172)))
    at_least "$caption" 4.5 ||
        fail "$name: the enabled 今日に戻す caption has a contrast of $caption:1 with its face"

    # 日付変更(&E) -> 誕生日の変更: the dialog, its boxes 57 x 20 at (32, 16), (32, 64) and
    # (32, 104), judged once the year box shows its text.
    press "$win" alt+e
    sleep 0.5
    press "$win" Return
    dlg=$(wait_window '^誕生日の変更$')
    year_shown() {
        in_region 36 19 40 14 'seen[r " " g " " b]++' 'for (c in seen) n++; exit !(n >= 2)'
    }
    wait_painted "$dlg" "$name-dialog" year_shown
    cp "$WORK/shot.png" "$OUT/themes-$name-dialog.png"
    frames=""
    for y in 16 64 104; do
        frame=$(contrast "$WORK/shot.png" ring 32 "$y" 57 20 29 $((y + 10)))
        frames+=" $frame"
        at_least "$frame" 3 || fail "$name: the edit box at (32, $y) has a frame of contrast $frame:1 with the dialog"
    done
    echo "$name: 今日に戻す caption $caption:1; edit box frames$frames (:1)"
    press "$dlg" alt+F4
    wait_for "the date dialog is still shown" gone_dialog
    press "$win" alt+F4
    expect_exit_zero
done
