#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a Wayland display that cannot tell the session when the user is idle, backdrop-session says
# so in one line and starts no saver; it still runs, and ends with 0 and one line more when the
# display goes away.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

[[ -x "${BARE_COMPOSITOR:-}" ]] || e2e_fail "BARE_COMPOSITOR does not name the built tool"
[[ -x "${BACKDROP_SESSION:-}" ]] || e2e_fail "BACKDROP_SESSION does not name the built program"
E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/wl-XXXXXX") || e2e_fail "no temporary directory"
trap e2e_cleanup EXIT
e2e_isolate_environment
e2e_fresh_windows_dir windows
session_add_hanging_saver HANG.SCR
session_write_ini system.ini boot SCRNSAVE.EXE HANG.SCR
session_write_ini win.ini windows ScreenSaveTimeOut 1

# --foreground: the SIGTERM below reaches the compositor alone, with no SIGCONT after it that
# could cancel the stop of a sanitizer's exit-time leak check.
exec {compositor}< <(exec timeout --foreground "$E2E_LIFETIME" "$BARE_COMPOSITOR" wayland-bare)
compositor_pid=$!
E2E_PIDS+=("$compositor_pid")
read -r -t "$E2E_WAIT" -u "$compositor" ready
[[ "$ready" == ready ]] || e2e_fail "the bare compositor did not start"
export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/wayland-bare" XDG_SESSION_TYPE=wayland

session_start
timeout "$E2E_WAIT" grep -q -m1 "no screen saver starts" <(tail -F "$E2E_ROOT/session.log" 2>/dev/null) ||
    e2e_fail "it did not say that no saver starts: $(cat "$E2E_ROOT/session.log")"
session_expect_running

kill -TERM "$compositor_pid"
status=0
wait "$SESSION_PID" || status=$?
e2e_expect_eq "exit code when the display went away" "$status" 0
e2e_expect_eq "lines it wrote" "$(wc -l <"$E2E_ROOT/session.log")" 2
e2e_expect_eq "savers started" "$(session_starts)" 0
