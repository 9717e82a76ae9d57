#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backdrop's "Edit Pattern...": a name typed into the editor's name box, a cell painted, Change and
# OK store the new pattern in control.ini and win.ini, and the Desktop window then shows that name.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

readonly gems_painted="144 56 124 56 16 0 0 0"  # Gems (16 56 124 56 16 0 0 0), top-left cell set

e2e_start_session
e2e_fresh_windows_dir windows
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1

e2e_click "$desktop" "$DESKTOP_EDIT_PATTERN"
editor=$(e2e_open_window "Desktop - Edit Pattern") || exit 1
e2e_replace_text "$editor" "$EDITOR_NAME_BOX" Gems
e2e_click "$editor" "$(editor_cell 0 0)"
e2e_click "$editor" "$EDITOR_CHANGE"
e2e_click "$editor" "$EDITOR_OK"
e2e_wait_active "$desktop"

# Help's message box is a round trip through the program: once it is up, the click on "Edit
# Pattern..." has been handled to its end, the reload of the pattern list included.
e2e_click "$desktop" "$DESKTOP_HELP"
e2e_open_window "backdrop" >/dev/null || exit 1
e2e_expect_eq "control.ini [Patterns] Gems" "$(e2e_ini control.ini Patterns Gems)" "$gems_painted"
e2e_expect_eq "win.ini [Desktop] Pattern" "$(e2e_ini win.ini Desktop Pattern)" "$gems_painted"

# What the Desktop window's name box shows cannot be read from outside, but its OK tells: OK
# copies the catalogue value of the name box's text to [Desktop] Pattern only when the text is a
# catalogue name (a raw pattern value leaves the key as the editor wrote it, "(None)" writes
# "(None)"). So the catalogue value of Gems is changed behind the program's back, as another
# program might do, and after OK [Desktop] Pattern holds that new value only if the name box
# shows "Gems".
readonly gems_elsewhere="1 2 3 4 5 6 7 8"
if ! sed "s/^Gems=.*\r\$/Gems=$gems_elsewhere\r/" "$E2E_WINDOWS/control.ini" >"$E2E_ROOT/control.ini" ||
    ! mv "$E2E_ROOT/control.ini" "$E2E_WINDOWS/control.ini"; then
    e2e_fail "cannot change control.ini"
fi
e2e_key Return  # Help's box goes
e2e_wait_active "$desktop"
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_eq "win.ini [Desktop] Pattern after the Desktop window's OK" \
    "$(e2e_ini win.ini Desktop Pattern)" "$gems_elsewhere"
