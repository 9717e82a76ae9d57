#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen saver the Desktop window's OK stores in system.ini while backdrop-session runs is the
# one the session starts at the next idle time; every other byte of system.ini stays.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
mkfifo "$E2E_WINDOWS/saver-arguments"
cat >"$E2E_WINDOWS/OTHER.SCR" <<'SAVER'
#!/bin/sh
printf 'OTHER.SCR[%s]' "$@" >saver-arguments
SAVER
chmod +x "$E2E_WINDOWS/OTHER.SCR"
session_spy_root
session_start_painted

e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_replace_text "$desktop" "$DESKTOP_SAVER_NAME" OTHER.SCR
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_eq "system.ini after OK" "$(od -An -c "$E2E_WINDOWS/system.ini" | tr -s ' ')" \
    "$(printf '[boot]\r\nSCRNSAVE.EXE=OTHER.SCR\r\n' | od -An -c | tr -s ' ')"

# A pattern written after OK shows once the session has read everything written before it.
session_write_ini win.ini Desktop Pattern "240 0 240 0 10 10 10 10"
session_wait_root_pattern "240 0 240 0 10 10 10 10" 008080
xset s activate || e2e_fail "xset s activate failed"
arguments=$(timeout "$E2E_WAIT" cat "$E2E_WINDOWS/saver-arguments") ||
    e2e_fail "no saver started: $(cat "$E2E_ROOT/session.log")"
e2e_expect_eq "the saver started and its arguments" "$arguments" "OTHER.SCR[/s]"
session_expect_running
