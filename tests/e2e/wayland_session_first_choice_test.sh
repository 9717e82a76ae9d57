#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop-session on sway with settings nobody chose yet (a first start's copied defaults)
# leaves the compositor's own background as it is, and says so once; a second copy on the same
# display ends at once with 0. The first OK makes them a choice: the session then draws them.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=wayland.sh
source "$E2E_DIR/wayland.sh"

wl_start_sway 1 "output HEADLESS-1 mode 160x120 position 0 0"
e2e_fresh_windows_dir windows
: >"$E2E_WINDOWS/.defaults-not-chosen"  # as a first start marks what it copied
swaybg -c '#ff00ff' >"$E2E_ROOT/swaybg.log" 2>&1 &
E2E_PIDS+=($!)
wl_wait_output "the background client" HEADLESS-1 --colour ff00ff

: >"$E2E_ROOT/session.log"
wl_start_session
timeout "$E2E_WAIT" grep -q -m1 "no desktop settings chosen yet" \
    <(tail -n +1 -F "$E2E_ROOT/session.log" 2>/dev/null) ||
    e2e_fail "it did not say that it waits: $(cat "$E2E_ROOT/session.log")"
verdict=$(wl_output_shows HEADLESS-1 --colour ff00ff) ||
    e2e_fail "settings nobody chose changed the desktop: $verdict"

second=0
(cd "$E2E_WINDOWS" && timeout --foreground "$E2E_WAIT" "$BACKDROP_SESSION") 2>"$E2E_ROOT/second.log" ||
    second=$?
e2e_expect_eq "a second copy's exit code" "$second" 0
grep -q "already running on Wayland display" "$E2E_ROOT/second.log" ||
    e2e_fail "the second copy did not say why it ended: $(cat "$E2E_ROOT/second.log")"
session_expect_running

# OK: the choice is confirmed and the keys written.
rm "$E2E_WINDOWS/.defaults-not-chosen"
session_write_ini win.ini windows BorderWidth 4
wl_wait_output "after the first OK" HEADLESS-1 --pattern 129,66,36,24,24,36,66,129
