#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# patternpad: a new name typed, a cell painted, Add and OK put the new entry into control.ini,
# make it the desktop pattern and end the program; the same in a window enlarged first, where
# every control must still be where the layout puts it.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

readonly weave="129 66 52 24 24 36 66 129"  # Trellis, the pattern in use, with cell (3, 2) set

e2e_start_session
for case in "as opened" "enlarged"; do
    e2e_note "window $case"
    e2e_fresh_windows_dir windows
    e2e_start "$PATTERNPAD"
    editor=$(e2e_open_window "Desktop - Edit Pattern") || exit 1
    read -r x y width height <<<"$(e2e_client_geometry "$editor")"
    read -r left right top bottom <<<"$(e2e_frame_extents "$editor")"
    if [[ "$case" == enlarged ]]; then
        # As a drag on the frame does; a fixed-size window would keep its size.
        timeout "$E2E_WAIT" xdotool windowsize --sync "$editor" 560 400 ||
            e2e_fail "the window was not resized"
        read -r x y width height <<<"$(e2e_client_geometry "$editor")"
        e2e_expect_eq "enlarged client area" "$width x $height" "560 x 400"
    else
        e2e_expect_eq "window position, frame included" "$((x - left)), $((y - top))" "203, 97"
        e2e_expect_eq "window size, frame included" \
            "$((width + left + right)) x $((height + top + bottom))" "364 x 253"
    fi

    e2e_replace_text "$editor" "$EDITOR_NAME_BOX" Weave
    e2e_click "$editor" "$(editor_cell 3 2)"
    e2e_click "$editor" "$EDITOR_ADD"
    e2e_click "$editor" "$EDITOR_OK"
    e2e_wait_exit

    e2e_expect_eq "control.ini [Patterns] Weave" "$(e2e_ini control.ini Patterns Weave)" "$weave"
    [[ "$(grep -v '^Weave=' "$E2E_WINDOWS/control.ini")" == "$(cat "$E2E_WINDOWS.before/control.ini")" ]] ||
        e2e_fail "control.ini lost or changed other lines"
    e2e_expect_eq "win.ini [Desktop] Pattern" "$(e2e_ini win.ini Desktop Pattern)" "$weave"
done
