#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# When the X server's screen saver comes on, backdrop-session starts the saver system.ini names
# with exactly "/s", once, and the saver's window shows instead of the server's blank. A saver
# still running when the user is back is ended, and nothing else is; it keeps neither the next
# idle period from its saver nor two from running at once. "(None)" starts nothing and leaves the
# server to blank.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

readonly trellis="129 66 36 24 24 36 66 129"
readonly teal=008080

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
session_add_hanging_saver HANG.SCR
session_write_ini system.ini boot SCRNSAVE.EXE HANG.SCR
session_spy_root
session_start_painted
# A program the user has open while the saver runs.
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_expect_eq "the server's saver before any idle time" "$("$SESSION_PROBE" saver)" "off external"

xset s activate || e2e_fail "xset s activate failed"
read -r first arguments <<<"$(session_saver_started)"
e2e_expect_eq "the saver's arguments" "$arguments" "[/s]"
e2e_expect_eq "what the screen shows" "$("$SESSION_PROBE" saver)" "on external"

# The user is back; the saver does not notice and is ended for it.
xdotool mousemove 300 200 || e2e_fail "cannot move the pointer"
session_wait_gone "$first"
e2e_note "the hung saver was ended once the user was back"
session_expect_running
xwininfo -id "$desktop" >/dev/null 2>&1 || e2e_fail "the Desktop window is gone"
e2e_expect_root_pattern "after the saver" "$trellis" "$teal"
e2e_expect_eq "saver starts after one idle period" "$(session_starts)" 1

xset s activate
read -r second arguments <<<"$(session_saver_started)"
e2e_expect_eq "the next idle period's saver arguments" "$arguments" "[/s]"

# Idle again at once: the hung saver is ended before the next one starts.
xdotool mousemove 310 210
xset s activate
read -r third arguments <<<"$(session_saver_started)"
if kill -0 "$second" 2>/dev/null; then
    e2e_fail "the saver of the idle period before still ran when the next one started"
fi
e2e_note "the saver before was gone when the next one started"
e2e_expect_eq "saver starts after three idle periods" "$(session_starts)" 3

# "(None)": the session follows system.ini (written in the same burst as a new pattern, whose
# repaint shows it has been read) and the server blanks by itself.
xdotool mousemove 320 220
session_wait_gone "$third"
session_write_ini system.ini boot SCRNSAVE.EXE "(None)"
session_write_ini win.ini Desktop Pattern "(None)"
session_next_paint >/dev/null
xset s activate
# A change written after the notice is handled after it.
session_write_ini win.ini Desktop Pattern "$trellis"
session_next_paint >/dev/null
e2e_expect_eq "the server's saver with (None)" "$("$SESSION_PROBE" saver)" "on own"
e2e_expect_eq "saver starts with (None)" "$(session_starts)" 3
session_expect_running

xdotool mousemove 330 230
e2e_wait_active "$desktop"
e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit
