#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Help's message box is wide enough for its whole caption: the caption in the window manager's
# title font (openbox's default, sans bold 8 points) with a square for the window icon and each
# of three frame buttons beside it. It opens centred on the screen.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
command -v convert >/dev/null || e2e_fail "convert is missing (ImageMagick)"

e2e_start_session
e2e_fresh_windows_dir windows
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_HELP"
caption=$(basename "$BACKDROP")
box=$(e2e_open_window "$caption") || exit 1

read -r x y width height < <(e2e_client_geometry "$box")
read -r left right top bottom < <(e2e_frame_extents "$box")
caption_width=$(convert -font DejaVu-Sans-Bold -pointsize 8 -density 96 "label:$caption" \
    -format '%w' info:) || e2e_fail "cannot measure the caption"
needed=$((caption_width + 4 * top))
((width >= needed)) ||
    e2e_fail "the box is $width pixels wide; its caption \"$caption\" needs $needed"
e2e_note "the box is $width pixels wide; its caption needs $needed"

# The frame's centre is the screen's (1024 x 768).
e2e_expect_near "the box's centre" "$(e2e_frame_centre "$box")" "512 384"

e2e_key Return
e2e_wait_active "$desktop"
e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit
