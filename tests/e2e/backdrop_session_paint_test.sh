#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop-session paints the root from win.ini at start, follows a new pattern that a program
# which does not paint wrote, refuses a second copy on the display, and leaves the desktop as
# painted when it is ended.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

readonly trellis="129 66 36 24 24 36 66 129"
readonly basket="240 0 240 0 10 10 10 10"
readonly teal=008080

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
session_spy_root
session_start_painted
e2e_expect_root_pattern "at start" "$trellis" "$teal"

# The keys OK writes, the pattern among them, by a program that does not paint.
session_write_ini win.ini Desktop Pattern "$basket" Desktop TileWallPaper 0 \
    Desktop Wallpaper "(None)" Windows BorderWidth 3
session_next_paint >/dev/null
e2e_expect_root_pattern "after win.ini got a new pattern" "$basket" "$teal"

second=0
(cd "$E2E_WINDOWS" && timeout --foreground "$E2E_WAIT" "$BACKDROP_SESSION") 2>"$E2E_ROOT/second.log" || second=$?
e2e_expect_eq "a second copy's exit code" "$second" 0
grep -q "already running" "$E2E_ROOT/second.log" ||
    e2e_fail "the second copy did not say why it ended: $(cat "$E2E_ROOT/second.log")"
session_expect_running

painted=$("$X_ROOT_PROBE" properties) || e2e_fail "cannot read the root's properties"
kill -TERM "$SESSION_PID"
status=0
wait "$SESSION_PID" || status=$?
e2e_expect_eq "exit code after SIGTERM" "$status" 0
e2e_expect_eq "root pixmaps after SIGTERM" "$("$X_ROOT_PROBE" properties)" "$painted"
e2e_expect_root_pattern "after SIGTERM" "$basket" "$teal"

for option in --help --version; do
    "$BACKDROP_SESSION" "$option" >"$E2E_ROOT/option.out" || e2e_fail "$option failed"
    [[ -s "$E2E_ROOT/option.out" ]] || e2e_fail "$option printed nothing"
done
