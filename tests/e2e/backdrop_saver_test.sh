#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop's Test and Setup start the screen saver chosen in system.ini, STUB.SCR of the current
# directory, with "/s" and "/c". The stub writes its arguments to a FIFO, whose read is the wait.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

e2e_start_session
e2e_fresh_windows_dir windows
mkfifo "$E2E_WINDOWS/saver-arguments"
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1

# button, where it is, the arguments the stub gets, each in brackets
cases=(
    "Test|$DESKTOP_TEST|[/s]"
    "Setup|$DESKTOP_SETUP|[/c]"
)
for case in "${cases[@]}"; do
    IFS='|' read -r button point expected <<<"$case"
    e2e_click "$desktop" "$point"
    arguments=$(timeout "$E2E_WAIT" cat "$E2E_WINDOWS/saver-arguments") ||
        e2e_fail "$button started no screen saver"
    e2e_expect_eq "STUB.SCR's arguments after $button" "$arguments" "$expected"
done

e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit
e2e_expect_untouched win.ini  # the load writes the blink rate back as it was
e2e_expect_untouched system.ini
e2e_expect_untouched control.ini
