#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Either program's OK puts the desktop on the X root window: the pattern tiled from the origin in
# the desktop colour of [colors] Background, as the root's background pixmap, named by both
# root-pixmap properties and kept after the program ends. Opening the Desktop window does not
# paint the root; its OK does.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"

readonly navy=000080

e2e_start_session
command -v xsetroot >/dev/null || e2e_fail "xsetroot is missing (x11-xserver-utils)"
e2e_fresh_windows_dir windows
printf '[colors]\r\nBackground=0 0 128\r\n' >>"$E2E_WINDOWS/win.ini"

e2e_patternpad_ok_with_weave
e2e_expect_root_pattern "after the editor's OK" "$E2E_WEAVE" "$navy"

# Another setter paints the root grey; the Desktop window's opening leaves it so, its OK paints
# the stored pattern again.
xsetroot -solid '#BEBEBE' || e2e_fail "xsetroot failed"
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_expect_root_plain "with the Desktop window open" BEBEBE
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_root_pattern "after the Desktop window's OK" "$E2E_WEAVE" "$navy"
