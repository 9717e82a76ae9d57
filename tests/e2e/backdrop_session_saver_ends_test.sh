#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A saver that ends at once, while the X server's saver is on: the server's own blank takes over
# from the session's stand-in window, the saver is not started again in that idle period, and the
# next idle period starts it again.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
cat >"$E2E_WINDOWS/QUIT.SCR" <<'SAVER'
#!/bin/sh
echo "$$" >>starts.log
SAVER
chmod +x "$E2E_WINDOWS/QUIT.SCR"
session_write_ini system.ini boot SCRNSAVE.EXE QUIT.SCR
session_spy_root
session_start_painted
e2e_expect_eq "the server's saver before any idle time" "$("$SESSION_PROBE" saver)" "off external"

wait_saver() {
    timeout "$E2E_WAIT" "$SESSION_PROBE" saver-wait "$1" >/dev/null ||
        e2e_fail "the server's saver is not \"$1\" but \"$("$SESSION_PROBE" saver)\"; backdrop-session said: $(cat "$E2E_ROOT/session.log")"
}

x=100
for period in first second; do
    xset s activate || e2e_fail "xset s activate failed"
    wait_saver "on own"
    e2e_note "the server blanks once the saver ended in the $period idle period"
    # The user is back. The session then sets its stand-in window again, which the server
    # announces to no one; the next period's start below shows that it did.
    x=$((x + 50))
    xdotool mousemove "$x" 100 || e2e_fail "cannot move the pointer"
    wait_saver "off"
done
e2e_expect_eq "saver starts in two idle periods" "$(session_starts)" 2
session_expect_running
