#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every option the manual pages document, run as the pages say: backdrop-session's --help and
# --version answer and end, another argument is ignored and the session runs; the window
# programs read no argument of their own, so --help and --version open the window as without
# them. An option documented in a page that this test does not run fails it.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

pages="$E2E_DIR/../../data/man"

# The options a page lists under OPTIONS, one a line: each .TP entry's first word.
documented_options() {
    awk '
        /^\.SH / { inside = ($2 == "OPTIONS"); next }
        inside && previous == ".TP" { sub(/^\.B[IR]* /, ""); print $1 }
        { previous = $0 }' "$pages/$1.1" | sed 's/\\-/-/g'
}

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows

e2e_expect_eq "backdrop-session's documented options" "$(documented_options backdrop-session | tr '\n' ' ')" \
    "--help --version "
for program in backdrop patternpad; do
    e2e_expect_eq "$program's documented options" "$(documented_options "$program")" ""
done

status=0
"$BACKDROP_SESSION" --help >"$E2E_ROOT/help.out" 2>&1 || status=$?
e2e_expect_eq "backdrop-session --help: exit status" "$status" 0
grep -q "^Usage: backdrop-session" "$E2E_ROOT/help.out" || e2e_fail "--help printed: $(cat "$E2E_ROOT/help.out")"
for option in --help --version; do
    grep -q -- "$option" "$E2E_ROOT/help.out" || e2e_fail "--help does not tell of $option"
done
status=0
version=$("$BACKDROP_SESSION" --version 2>&1) || status=$?
e2e_expect_eq "backdrop-session --version: exit status" "$status" 0
[[ $version =~ ^backdrop-session\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || e2e_fail "--version printed: $version"
e2e_note "backdrop-session --version: $version"

# Another argument: the session runs and paints the desktop as without it.
session_spy_root
(cd "$E2E_WINDOWS" && exec timeout --foreground "$E2E_LIFETIME" "$BACKDROP_SESSION" --no-such-option \
    >"$E2E_ROOT/session.log" 2>&1) &
SESSION_PID=$!
E2E_PIDS+=("$SESSION_PID")
session_next_paint >/dev/null || exit 1
session_expect_running
kill -TERM "$SESSION_PID"
status=0
wait "$SESSION_PID" || status=$?
e2e_expect_eq "backdrop-session --no-such-option, ended by SIGTERM: exit status" "$status" 0

# The window programs: an argument changes nothing, and nothing is printed.
start_with_argument() {
    (cd "$E2E_WINDOWS" && exec timeout --foreground "$E2E_LIFETIME" "$1" "$2" >"$E2E_ROOT/program.log" 2>&1) &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}
for option in --help --version; do
    start_with_argument "$BACKDROP" "$option"
    window=$(e2e_open_window "Desktop") || exit 1
    e2e_click "$window" "$DESKTOP_CANCEL"
    e2e_wait_exit
    e2e_expect_eq "backdrop $option: output" "$(cat "$E2E_ROOT/program.log")" ""
    start_with_argument "$PATTERNPAD" "$option"
    window=$(e2e_open_window "Desktop - Edit Pattern") || exit 1
    e2e_click "$window" "$EDITOR_CANCEL"
    e2e_wait_exit
    e2e_expect_eq "patternpad $option: output" "$(cat "$E2E_ROOT/program.log")" ""
done
