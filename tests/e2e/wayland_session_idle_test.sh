#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop-session on sway runs the saver on idle: the stored delay goes to the compositor's idle
# notification, the saver system.ini names starts with "/s" when the compositor says the user is
# idle, and a key ends it (a saver that does not end itself is ended for it, as on X). The demo
# saver covers every output with a full-screen window of its own.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=wayland.sh
source "$E2E_DIR/wayland.sh"

[[ -x "${DRIFT:-}" ]] || e2e_fail "DRIFT does not name the built demo saver: ${DRIFT:-}"
wl_start_sway 2 "output HEADLESS-1 mode 320x240 position 0 0" \
    "output HEADLESS-2 mode 200x160 position 320 0"
e2e_fresh_windows_dir windows
session_add_hanging_saver HANG.SCR
session_write_ini system.ini boot SCRNSAVE.EXE HANG.SCR
session_write_ini win.ini windows ScreenSaveTimeOut 1

wl_start_session
read -r first arguments <<<"$(session_saver_started)"
e2e_expect_eq "the saver's arguments" "$arguments" "[/s]"
e2e_expect_eq "savers started" "$(session_starts)" 1

# The demo saver is chosen while the first one runs; it starts on the next idle period.
cp "$DRIFT" "$E2E_WINDOWS/DRIFT.SCR" || e2e_fail "cannot copy the demo saver"
session_write_ini system.ini boot SCRNSAVE.EXE DRIFT.SCR
exec {events}< <(exec timeout "$E2E_LIFETIME" swaymsg -m -t subscribe '["window"]')
E2E_PIDS+=($!)

# The user is back: the compositor says so, and the saver that does not notice is ended (two
# seconds later, long after the session has read the new name).
wtype -k space || e2e_fail "wtype could not send a key"
session_wait_gone "$first"
e2e_note "the saver was ended once a key came"
session_expect_running

# The next idle period: the demo saver, one full-screen window on each output.

covered() {
    swaymsg -t get_tree -r | /usr/bin/python3 -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
tree = json.load(sys.stdin)
outputs = [o for o in tree["nodes"] if o["name"] != "__i3"]
print(" ".join(
    o["name"] + "=" + str(sum(1 for v in views(o) if v.get("pid") and v.get("fullscreen_mode") == 1))
    for o in outputs))'
}
deadline=$((SECONDS + E2E_WAIT))
shown=""
while ((SECONDS < deadline)); do
    read -r -t "$E2E_WAIT" -u "$events" _ || e2e_fail "sway reported no window; backdrop-session said: $(cat "$E2E_ROOT/session.log")"
    shown=$(covered)
    [[ "$shown" == "HEADLESS-1=1 HEADLESS-2=1" ]] && break
done
e2e_expect_eq "full-screen demo saver windows on each output" "$shown" "HEADLESS-1=1 HEADLESS-2=1"
drift=$(pgrep -P "$(pgrep -P "$SESSION_PID")" -x DRIFT.SCR) || e2e_fail "the demo saver is not the session's child"
wtype -k space || e2e_fail "wtype could not send a key"
session_wait_gone "$drift"
e2e_note "the demo saver ended on a key"
session_expect_running
