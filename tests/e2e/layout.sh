# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# shellcheck disable=SC2034 # used by the scripts that source this
# Where the tests click: points of the windows' client areas, from the layout tables. A control
# inside a group box adds the group box's position to its own.

# The centre of a control at (left, top) of width × height: "x y".
centre() {
    echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"
}

# The Desktop window (backdrop's main window), client area 354 × 340.
DESKTOP_OK=$(centre 264 8 73 25)                              # Button2
DESKTOP_CANCEL=$(centre 264 40 73 25)                         # Button3
DESKTOP_HELP=$(centre 264 72 73 25)                           # Button4
DESKTOP_EDIT_PATTERN=$(centre $((8 + 64)) $((8 + 42)) 113 22) # Button1 in GroupBox1
DESKTOP_TEST=$(centre $((8 + 248)) $((127 + 16)) 81 25)       # Button5 in GroupBox3
DESKTOP_SETUP=$(centre $((8 + 248)) $((127 + 48)) 81 25)      # Button6 in GroupBox3
# SpinEdit1 in GroupBox3 at (64, 48), 65 × 26: its text on the left, the arrows on the right.
DESKTOP_DELAY_TEXT="$((8 + 64 + 16)) $((127 + 48 + 13))"
DESKTOP_DELAY_UP="$((8 + 64 + 65 - 6)) $((127 + 48 + 6))"
DESKTOP_SAVER_NAME="$((8 + 64 + 50)) $((127 + 20 + 12))"  # ComboBox3 in GroupBox3, left of its arrow
# ScrollBar1 in GroupBox7 at (8, 40), 121 × 17: the arrow at its right end ("Fast").
DESKTOP_BLINK_FAST_ARROW="$((184 + 8 + 121 - 8)) $((264 + 40 + 8))"

# The pattern editor, in both programs.
EDITOR_NAME_BOX="$((96 + 50)) $((8 + 12))"  # ComboBox1 at (96, 8), 169 × 24, left of its arrow
EDITOR_OK=$(centre 280 8 73 25)             # Button1
EDITOR_CANCEL=$(centre 280 40 73 25)        # Button2
EDITOR_ADD=$(centre 280 128 73 25)          # Button4
EDITOR_CHANGE=$(centre 280 160 73 25)       # Button5

# The centre of grid cell (column, row) on Image1 at (104, 48): cells of 20 × 21 pixels.
editor_cell() {
    echo "$((104 + $1 * 20 + 10)) $((48 + $2 * 21 + 10))"
}
DESKTOP_TILE=$(centre $((8 + 88)) $((208 + 38)) 57 17)       # RadioButton1 in GroupBox4
DESKTOP_CENTER=$(centre $((8 + 16)) $((208 + 38)) 65 17)     # RadioButton2 in GroupBox4

# The fixture's pattern in use (Trellis) with cell (3, 2) set.
readonly E2E_WEAVE="129 66 52 24 24 36 66 129"
# patternpad started, that pattern painted and added as "Weave", and OK pressed: it becomes the
# desktop pattern. Returns once patternpad has ended.
e2e_patternpad_ok_with_weave() {
    local editor
    e2e_start "$PATTERNPAD"
    editor=$(e2e_open_window "Desktop - Edit Pattern") || exit 1
    e2e_replace_text "$editor" "$EDITOR_NAME_BOX" Weave
    e2e_click "$editor" "$(editor_cell 3 2)"
    e2e_click "$editor" "$EDITOR_ADD"
    e2e_click "$editor" "$EDITOR_OK"
    e2e_wait_exit
}
