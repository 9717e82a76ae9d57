#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop started as the menu starts it: its desktop entry's Exec line, run in the home directory
# with no terminal and no WINDIR. The first start seeds the profile directory from the default
# directory beside the program, the program works there, so the seeded DRIFT.SCR is the screen
# saver chosen and found, and Test starts it.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

e2e_start_session
unset WINDIR
export HOME="$E2E_ROOT/home"
mkdir -p "$HOME"
profile="$XDG_CONFIG_HOME/backdrop"
entry="$E2E_DIR/../../data/io.github.backdrop_desktop.Backdrop.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ -n $exec_line ]] || e2e_fail "$entry has no Exec line"

# The entry names the program without a directory: it is found on the PATH, as installed.
# shellcheck disable=SC2086 # the Exec line is split at blanks, as a launcher splits it
(cd "$HOME" && PATH="$(dirname "$BACKDROP"):$PATH" exec timeout --foreground "$E2E_LIFETIME" $exec_line \
    </dev/null >"$E2E_ROOT/program.log" 2>&1) &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")
desktop=$(e2e_open_window "Desktop") || exit 1

for file in win.ini control.ini system.ini DRIFT.SCR TILES.BMP; do
    [[ -f $profile/$file ]] || e2e_fail "the first start did not seed $file"
done
e2e_note "seeded: $(cd "$profile" && echo *)"
E2E_WINDOWS=$profile  # for e2e_ini
e2e_expect_eq "system.ini [boot] SCRNSAVE.EXE" "$(e2e_ini system.ini boot SCRNSAVE.EXE)" DRIFT.SCR

# Test is enabled only when the chosen saver exists in the working directory: a window of the
# saver's own shows that it was found and started.
e2e_click "$desktop" "$DESKTOP_TEST"
saver=$(e2e_search_window --classname '^DRIFT\.SCR$') ||
    e2e_fail "Test started no screen saver"
e2e_note "the saver's window is up"

# A click ends the saver; its window going away ends the spy on it.
exec {spy}< <(exec timeout "$E2E_WAIT" xprop -id "$saver" -spy WM_CLASS 2>/dev/null)
spy_pid=$!
read -r -u "$spy" _
xdotool click 1 || e2e_fail "cannot click"
while read -r -u "$spy" _; do :; done
wait "$spy_pid"
(($? != 124)) || e2e_fail "the saver did not end on a click"
exec {spy}<&-

e2e_wait_active "$desktop"
e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit
