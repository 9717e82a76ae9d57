#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop opens its "Desktop" window where and as large as its layout says; a screen saver delay
# changed by typing and by the up arrow is stored by OK, and OK ends the program.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

e2e_start_session
e2e_fresh_windows_dir windows
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1

read -r x y width height <<<"$(e2e_client_geometry "$desktop")"
read -r left _ top _ <<<"$(e2e_frame_extents "$desktop")"
e2e_expect_eq "client area" "$width x $height" "354 x 340"
e2e_expect_eq "window position, frame included" "$((x - left)), $((y - top))" "151, 63"

# The stored 300 seconds show as 5 minutes; 7 is typed over them, the up arrow makes it 8.
e2e_replace_text "$desktop" "$DESKTOP_DELAY_TEXT" 7
e2e_click "$desktop" "$DESKTOP_DELAY_UP"
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit

e2e_expect_eq "[windows] ScreenSaveTimeOut" "$(e2e_ini win.ini windows ScreenSaveTimeOut)" 480
e2e_expect_untouched control.ini
e2e_expect_untouched system.ini
