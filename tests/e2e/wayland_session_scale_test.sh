#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop-session on outputs scaled by 2 and by 1.25: each pattern cell and wallpaper pixel a
# square of whole device pixels (2 x 2, and 1 x 1 at 1.25), the buffer in the output's own
# pixels, the pattern tiled from the layout's origin, the wallpaper centred on each output.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=wayland.sh
source "$E2E_DIR/wayland.sh"

readonly trellis="129,66,36,24,24,36,66,129"

# 320 x 240 at scale 2 is 160 x 120 in the layout; 400 x 300 at 1.25 is 320 x 240 there.
wl_start_sway 2 "output HEADLESS-1 mode 320x240 position 0 0 scale 2" \
    "output HEADLESS-2 mode 400x300 position 160 0 scale 1.25"
e2e_fresh_windows_dir windows
convert -size 31x17 xc:'#3050a0' -fill '#f0f020' -draw 'rectangle 0,0 9,5' \
    "BMP3:$E2E_WINDOWS/MARK.BMP" || e2e_fail "cannot make the picture"

wl_start_session
wl_wait_output "scale 2" HEADLESS-1 --cell 2 --pattern "$trellis"
# At 1.25 the layout's 160 is 200 device pixels from the origin.
wl_wait_output "scale 1.25" HEADLESS-2 --cell 1 --pattern "$trellis" --origin 200,0

session_write_ini win.ini Desktop Wallpaper MARK.BMP Desktop TileWallPaper 0
wl_wait_output "a centred wallpaper at scale 2" HEADLESS-1 --cell 2 --pattern "$trellis" \
    --wallpaper "$E2E_WINDOWS/MARK.BMP"
wl_wait_output "a centred wallpaper at scale 1.25" HEADLESS-2 --cell 1 --pattern "$trellis" \
    --origin 200,0 --wallpaper "$E2E_WINDOWS/MARK.BMP"
session_expect_running
