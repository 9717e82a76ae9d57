#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop-session on a real headless sway: the desktop drawn on each of two outputs side by
# side, over a background client started before it; a centred and then a tiled wallpaper; every
# change shown at once, never anything else in between; an output created while it runs gets
# the picture, and so does one turned off and on again; a lost compositor ends the session with
# 0 and one line.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=wayland.sh
source "$E2E_DIR/wayland.sh"

readonly trellis="129,66,36,24,24,36,66,129"
readonly basket="240 0 240 0 10 10 10 10"

wl_start_sway 2 "output HEADLESS-1 mode 320x240 position 0 0" \
    "output HEADLESS-2 mode 200x160 position 320 0"
e2e_fresh_windows_dir windows

# A picture of uneven size, so that centring and tiling are seen to the pixel.
convert -size 37x23 xc:'#c01020' -fill '#20e040' -draw 'rectangle 0,0 17,10' \
    -fill '#ffffff' -draw 'point 36,22' "BMP3:$E2E_WINDOWS/MARK.BMP" ||
    e2e_fail "cannot make the picture"

swaybg -c '#ff00ff' >"$E2E_ROOT/swaybg.log" 2>&1 &
E2E_PIDS+=($!)
wl_wait_output "the background client before the session" HEADLESS-1 --colour ff00ff

wl_start_session
wl_wait_output "at start" HEADLESS-1 --pattern "$trellis"
wl_wait_output "at start" HEADLESS-2 --pattern "$trellis" --origin 320,0

# While the new picture comes, every frame of both outputs shows the old one or the new one.
wl_expect_change() {
    local what=$1 output=$2 before=$3 after=$4 frames=0
    local deadline=$((SECONDS + E2E_WAIT))
    while ((SECONDS < deadline)); do
        wl_shoot "$output"
        # shellcheck disable=SC2086
        wl_shot_shows "$output" $after >/dev/null && {
            e2e_note "$what: $output shows it after $frames frames of the old picture"
            return 0
        }
        # shellcheck disable=SC2086
        verdict=$(wl_shot_shows "$output" $before) ||
            e2e_fail "$what: $output showed neither picture in between: $verdict"
        frames=$((frames + 1))
    done
    e2e_fail "$what: $output did not show the new picture"
}

session_write_ini win.ini Desktop Pattern "(None)" Desktop Wallpaper MARK.BMP \
    Desktop TileWallPaper 0
wl_expect_change "a centred wallpaper" HEADLESS-1 "--pattern $trellis" \
    "--wallpaper $E2E_WINDOWS/MARK.BMP"
wl_wait_output "a centred wallpaper" HEADLESS-2 --wallpaper "$E2E_WINDOWS/MARK.BMP" --origin 320,0

session_write_ini win.ini Desktop Pattern "$basket" Desktop TileWallPaper 1
wl_expect_change "a tiled wallpaper" HEADLESS-2 "--wallpaper $E2E_WINDOWS/MARK.BMP --origin 320,0" \
    "--wallpaper $E2E_WINDOWS/MARK.BMP --tiled --origin 320,0"
wl_wait_output "a tiled wallpaper" HEADLESS-1 --wallpaper "$E2E_WINDOWS/MARK.BMP" --tiled

swaymsg create_output >/dev/null || e2e_fail "sway made no new output"
origin=$(wl_output_origin HEADLESS-3)
[[ -n "$origin" ]] || e2e_fail "sway does not list the new output"
wl_wait_output "an output created while the session runs" HEADLESS-3 \
    --wallpaper "$E2E_WINDOWS/MARK.BMP" --tiled --origin "$origin"
# An output turned off goes away with its surface; turned on again, it is a new output.
swaymsg output HEADLESS-2 disable >/dev/null || e2e_fail "sway did not turn HEADLESS-2 off"
swaymsg output HEADLESS-2 enable >/dev/null || e2e_fail "sway did not turn HEADLESS-2 on"
wl_wait_output "an output turned off and on again" HEADLESS-2 \
    --wallpaper "$E2E_WINDOWS/MARK.BMP" --tiled --origin 320,0
session_expect_running

kill -TERM "$WL_SWAY_PID"
status=0
wait "$SESSION_PID" || status=$?
e2e_expect_eq "exit code when the compositor went away" "$status" 0
e2e_expect_eq "lines it wrote" "$(wc -l <"$E2E_ROOT/session.log")" 1
grep -q "Wayland display .* went away" "$E2E_ROOT/session.log" ||
    e2e_fail "it did not say why it ended: $(cat "$E2E_ROOT/session.log")"
