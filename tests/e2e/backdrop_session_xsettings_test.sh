#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With no other XSETTINGS manager, backdrop-session serves Net/CursorBlinkTime = the whole cycle of
# the stored blink rate (on, then off: twice the rate), and each new rate: one written to win.ini, and one the Desktop window's bar stores. With
# another manager it leaves the blink time to it and says so once.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

# Waits until the settings property holds the value (the probe waits for each change).
expect_blink_time() {
    local served
    served=$(timeout "$E2E_WAIT" "$SESSION_PROBE" blink-time "$2") ||
        e2e_fail "$1: Net/CursorBlinkTime is not $2 but $("$SESSION_PROBE" blink-time)"
    e2e_expect_eq "$1: Net/CursorBlinkTime" "$served" "$2"
}

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
session_spy_root
session_start_painted
e2e_expect_eq "Net/CursorBlinkTime at start" "$("$SESSION_PROBE" blink-time)" 1060

session_write_ini win.ini windows CursorBlinkRate 300
expect_blink_time "after win.ini was written" 600

# The bar's arrow at the fast end takes 20 ms off the rate, stored at once.
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_BLINK_FAST_ARROW"
expect_blink_time "after the blink bar moved" 560
e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit
e2e_expect_eq "win.ini [windows] CursorBlinkRate" "$(e2e_ini win.ini windows CursorBlinkRate)" 280

# Another manager has the screen when the session starts.
kill -TERM "$SESSION_PID"
wait "$SESSION_PID"
coproc HOLDER { exec timeout --foreground "$E2E_LIFETIME" "$SESSION_PROBE" hold-xsettings; }
E2E_PIDS+=("$HOLDER_PID")
read -r -t "$E2E_WAIT" -u "${HOLDER[0]}" holding
[[ "$holding" == holding ]] || e2e_fail "the other manager did not take the selection"
session_spy_root
session_start_painted
session_write_ini win.ini windows CursorBlinkRate 600 Desktop Pattern "(None)"
session_next_paint >/dev/null
told=$(grep -c "another settings manager" "$E2E_ROOT/session.log")
e2e_expect_eq "times the session said another manager serves" "$told" 1
[[ "$("$SESSION_PROBE" blink-time)" != 1200 ]] || e2e_fail "the session served the blink time anyway"
session_expect_running
