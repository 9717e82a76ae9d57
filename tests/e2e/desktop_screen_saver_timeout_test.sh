#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen-saver delay reaches the X server: the moment the Delay box changes, and again on OK,
# `xset q` shows the new timeout, with the server's other screen-saver settings as they were.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

# "timeout cycle" as xset reports them, and whether the saver prefers blanking.
saver_settings() {
    xset q | awk '
        /timeout:/ { timeout = $2; cycle = $4 }
        /prefer blanking:/ { blanking = $3 }
        END { print timeout, cycle, blanking }'
}

# Help's message box is a round trip through the program: once it is up, the input before the
# click has been handled. The box then goes again.
round_trip() {
    e2e_click "$1" "$DESKTOP_HELP"
    e2e_open_window "backdrop" >/dev/null || exit 1
    e2e_key Return
    e2e_wait_active "$1"
}

e2e_start_session
command -v xset >/dev/null || e2e_fail "xset is missing (x11-xserver-utils)"
xset s 900 45 s noblank || e2e_fail "xset failed"
e2e_expect_eq "the server's saver before" "$(saver_settings)" "900 45 no"

e2e_fresh_windows_dir windows
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
round_trip "$desktop"
# The load shows the stored 300 seconds; opening the window changes nothing on the server.
e2e_expect_eq "with the window open" "$(saver_settings)" "900 45 no"

e2e_replace_text "$desktop" "$DESKTOP_DELAY_TEXT" 7
round_trip "$desktop"
e2e_expect_eq "after typing 7 minutes" "$(saver_settings)" "420 45 no"

e2e_click "$desktop" "$DESKTOP_DELAY_UP"
round_trip "$desktop"
e2e_expect_eq "after the up arrow" "$(saver_settings)" "480 45 no"

# Behind the program's back, then OK sets the stored delay again.
xset s 60 45 || e2e_fail "xset failed"
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_eq "[windows] ScreenSaveTimeOut" "$(e2e_ini win.ini windows ScreenSaveTimeOut)" 480
e2e_expect_eq "after OK" "$(saver_settings)" "480 45 no"
