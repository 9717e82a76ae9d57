#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The wallpaper on the X root: centred once on each of two RandR monitors of one screen, and after
# Tile and OK repeated from the origin over the whole screen. The picture is an 8-bit RLE BMP,
# found in the programs' current directory as the wallpaper list finds it.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"

export E2E_SCREEN=1600x600x24
readonly picture_width=64 picture_height=48
readonly red=FF0000 lime=00FF00 blue=0000FF yellow=FFFF00 teal=008080

e2e_start_session
command -v xrandr >/dev/null || e2e_fail "xrandr is missing (x11-xserver-utils)"
command -v convert >/dev/null || e2e_fail "convert is missing (imagemagick)"
if ! xrandr --setmonitor LEFT 800/211x600/158+0+0 none ||
    ! xrandr --setmonitor RIGHT 800/211x600/158+800+0 none; then
    e2e_fail "cannot set the monitors"
fi
e2e_note "$(xrandr --listmonitors | tr '\n' ';')"

e2e_fresh_windows_dir windows
# Quarters red, lime (top right), blue (bottom left) and yellow, in a palette, run-length coded.
convert -size "${picture_width}x${picture_height}" "xc:#$red" \
    -fill "#$lime" -draw "rectangle 32,0 63,23" -fill "#$blue" -draw "rectangle 0,24 31,47" \
    -fill "#$yellow" -draw "rectangle 32,24 63,47" -type Palette -compress RLE \
    "BMP3:$E2E_WINDOWS/QUARTERS.BMP" || e2e_fail "cannot make the picture"
[[ "$(od -An -tu4 -j30 -N4 "$E2E_WINDOWS/QUARTERS.BMP" | tr -d ' ')" == 1 ]] ||
    e2e_fail "the picture is not run-length coded"
sed -i 's/^Pattern=.*\r$/Pattern=(None)\r/; s/^Wallpaper=.*\r$/Wallpaper=QUARTERS.BMP\r/' \
    "$E2E_WINDOWS/win.ini" || e2e_fail "cannot change win.ini"
e2e_snapshot

# The picture's own pixel at (x, y) of the picture.
picture_pixel() {
    local x=$1 y=$2
    if ((y < 24)); then
        ((x < 32)) && echo "$red" || echo "$lime"
    else
        ((x < 32)) && echo "$blue" || echo "$yellow"
    fi
}

e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
# Each monitor's copy: its corners, the pixels just outside them, its centre.
for monitor_left in 0 800; do
    left=$((monitor_left + (800 - picture_width) / 2)) top=$(((600 - picture_height) / 2))
    right=$((left + picture_width - 1)) bottom=$((top + picture_height - 1))
    points=("$left" "$top" "$right" "$top" "$left" "$bottom" "$right" "$bottom"
        $((left - 1)) "$top" "$left" $((top - 1)) $((right + 1)) "$bottom" "$right" $((bottom + 1))
        $((left + 31)) $((top + 23)) $((left + 32)) $((top + 24)))
    centred="$red $lime $blue $yellow $teal $teal $teal $teal $red $yellow "
    e2e_expect_eq "centred on the monitor at x $monitor_left" \
        "$(e2e_root_pixels "${points[@]}" | tr '\n' ' ')" "$centred"
done
e2e_expect_eq "no copy across the monitors' union" \
    "$(e2e_root_pixels 799 300 800 300 | tr '\n' ' ')" "$teal $teal "

e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_TILE"
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_eq "[Desktop] TileWallPaper" "$(e2e_ini win.ini Desktop TileWallPaper)" 1
points=(0 0 31 23 32 0 63 47 64 0 95 0 96 0 0 48 0 72 1599 599 800 300 799 300)
expected=()
for ((i = 0; i < ${#points[@]}; i += 2)); do
    expected+=("$(picture_pixel $((points[i] % picture_width)) $((points[i + 1] % picture_height)))")
done
e2e_expect_eq "tiled from the origin" "$(e2e_root_pixels "${points[@]}" | tr '\n' ' ')" \
    "${expected[*]} "
