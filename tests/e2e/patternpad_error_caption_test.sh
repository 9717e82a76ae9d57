#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# patternpad sets no title, so its error report is captioned with the title the program's file
# name gives: "Patternpad". A catalogue value that is no pattern brings one up, centred over the
# editor; the program goes on, and Cancel then ends it with both files as they were.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

e2e_start_session
e2e_fresh_windows_dir windows
printf 'Broken=1 2 x 4 5 6 7 8\r\n' >>"$E2E_WINDOWS/control.ini"
e2e_snapshot
e2e_start "$PATTERNPAD"
editor=$(e2e_open_window "Desktop - Edit Pattern") || exit 1

e2e_replace_text "$editor" "$EDITOR_NAME_BOX" Broken
report=$(e2e_open_window "Patternpad") || exit 1
e2e_expect_near "the error report's centre" "$(e2e_frame_centre "$report")" \
    "$(e2e_frame_centre "$editor")"
e2e_key Return  # its one button
e2e_wait_active "$editor"

e2e_click "$editor" "$EDITOR_CANCEL"
e2e_wait_exit
e2e_expect_untouched control.ini
e2e_expect_untouched win.ini
