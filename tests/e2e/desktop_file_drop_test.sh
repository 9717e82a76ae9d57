#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A picture dropped on the Desktop window's File box from outside (an XDND drop, as a file
# manager makes it) puts its whole path there as typing it would, and OK shows that picture on
# the desktop and stores the path. A drop elsewhere in the window changes nothing.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"

readonly magenta=FF00FF yellow=FFFF00 teal=008080

e2e_start_session
command -v convert >/dev/null || e2e_fail "convert is missing (imagemagick)"
[[ -x "${XDND_DROP:-}" ]] || e2e_fail "XDND_DROP does not name the built tool"
e2e_fresh_windows_dir windows
sed -i 's/^Pattern=.*\r$/Pattern=(None)\r/' "$E2E_WINDOWS/win.ini" || e2e_fail "cannot change win.ini"
# Outside the Windows directory, so no list offers it, in a folder whose name needs escaping.
pictures="$E2E_ROOT/My Pictures"
mkdir -p "$pictures"
picture="$pictures/dropped #1.png"
convert -size 64x48 "xc:#$magenta" -fill "#$yellow" -draw "rectangle 0,0 31,23" "$picture" ||
    e2e_fail "cannot make the picture"

e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
read -r left top _ < <(e2e_client_geometry "$desktop")
# ComboBox2 in GroupBox4, left of its arrow; and the Help button, which takes no files.
file_box="$((left + 8 + 40 + 40)) $((top + 208 + 14 + 12))"
help_button="$((left + 264 + 36)) $((top + 72 + 12))"

# shellcheck disable=SC2086 # "x y"
said=$(timeout "$E2E_WAIT" "$XDND_DROP" "$desktop" $help_button "$picture") &&
    e2e_fail "the Help button took the file: $said"
e2e_expect_eq "a drop on the Help button" "$said" refused
# shellcheck disable=SC2086 # "x y"
said=$(timeout "$E2E_WAIT" "$XDND_DROP" "$desktop" $file_box "$picture") ||
    e2e_fail "the File box did not take the file: $said"
e2e_expect_eq "a drop on the File box" "$said" dropped

e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_eq "win.ini [Desktop] Wallpaper" "$(e2e_ini win.ini Desktop Wallpaper)" "$picture"
# Centred on the 1024 x 768 screen: yellow top-left quarter, magenta elsewhere, teal around.
e2e_expect_eq "the desktop shows the dropped picture" \
    "$(e2e_root_pixels 480 360 511 383 512 384 543 407 479 360 | tr '\n' ' ')" \
    "$yellow $yellow $magenta $magenta $teal "
