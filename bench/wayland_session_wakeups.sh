#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How often backdrop-session wakes while nothing happens, on a real headless sway with two
# outputs: its context switches over a quiet period after its first picture is shown.
#   BACKDROP_SESSION=build/bin/backdrop-session bench/wayland_session_wakeups.sh [SECONDS]
# It waits for the compositor and the files only, so the goal is none at all.
E2E_DIR="$(cd "$(dirname "$0")/../tests/e2e" && pwd)"
# shellcheck source=../tests/e2e/session.sh
source "$E2E_DIR/session.sh"
# shellcheck source=../tests/e2e/backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=../tests/e2e/wayland.sh
source "$E2E_DIR/wayland.sh"

quiet=${1:-30}
E2E_LIFETIME=$((quiet + 60))
wl_start_sway 2 "output HEADLESS-1 mode 1920x1080 position 0 0" \
    "output HEADLESS-2 mode 1920x1080 position 1920 0"
e2e_fresh_windows_dir windows
wl_start_session
wl_wait_output "first picture" HEADLESS-2 --pattern 129,66,36,24,24,36,66,129 --origin 1920,0

switches() {
    awk '/ctxt_switches/ { sum += $2 } END { print sum }' "/proc/$1/status"
}
session=$(pgrep -P "$SESSION_PID") || e2e_fail "the session is not running"
before=$(switches "$session")
sleep "$quiet"  # the measurement itself: nothing may happen in this time
after=$(switches "$session")
echo "backdrop-session woke $((after - before)) times in $quiet s of quiet"
