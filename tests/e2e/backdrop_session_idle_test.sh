#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop-session sets the X server's screen-saver delay from the stored value at start; two
# seconds without input then start the chosen saver (one that ends by itself), and so does each
# later idle period.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
mkfifo "$E2E_WINDOWS/saver-arguments"
session_write_ini win.ini windows ScreenSaveTimeOut 2
session_spy_root
session_start_painted
timeout=$(xset q | awk '/timeout:/ { print $2; exit }')
e2e_expect_eq "the X server's screen-saver delay" "$timeout" 2

x=100
for period in first second; do
    arguments=$(timeout "$E2E_WAIT" cat "$E2E_WINDOWS/saver-arguments") ||
        e2e_fail "no saver started in the $period idle period"
    e2e_expect_eq "STUB.SCR's arguments in the $period idle period" "$arguments" "[/s]"
    # The user comes back; the next two seconds without input are the next idle period.
    x=$((x + 50))
    xdotool mousemove "$x" 100 || e2e_fail "cannot move the pointer"
done
session_expect_running
