# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests of what reaches the X root window: the expected pixels, the checks.

# Points that cross the 8-pixel tile borders in both directions, and some far out on the screen.
readonly ROOT_POINTS=(0 0 7 0 8 0 15 1 16 2 3 7 3 8 6 15 7 16 12 12 13 2 100 203 517 334 1023 767)

# The pixel a pattern ("r0 ... r7") tiled from the origin gives at (x, y): set cells black, clear
# cells the desktop colour (RRGGBB).
pattern_pixel() {
    local -a rows
    read -ra rows <<<"$1"
    local colour=$2 x=$3 y=$4
    if ((rows[y % 8] >> (7 - x % 8) & 1)); then
        echo 000000
    else
        echo "$colour"
    fi
}

# The root shows the pattern in the colour at every point of ROOT_POINTS, and so does the pixmap
# _XROOTPMAP_ID names, which both root-pixmap properties name.
e2e_expect_root_pattern() {
    local what=$1 pattern=$2 colour=$3 expected=() i
    for ((i = 0; i < ${#ROOT_POINTS[@]}; i += 2)); do
        expected+=("$(pattern_pixel "$pattern" "$colour" "${ROOT_POINTS[i]}" "${ROOT_POINTS[i + 1]}")")
    done
    local root pixmap properties
    root=$(e2e_root_pixels "${ROOT_POINTS[@]}" | tr '\n' ' ') || exit 1
    e2e_expect_eq "$what: root pixels" "$root" "${expected[*]} "
    pixmap=$(e2e_root_pixels --pixmap "${ROOT_POINTS[@]}" | tr '\n' ' ') || exit 1
    e2e_expect_eq "$what: pixels of the pixmap _XROOTPMAP_ID names" "$pixmap" "${expected[*]} "
    properties=$("$X_ROOT_PROBE" properties) || e2e_fail "cannot read the root's properties"
    read -r shown set <<<"$properties"
    ((shown != 0)) || e2e_fail "$what: _XROOTPMAP_ID is not set"
    e2e_expect_eq "$what: ESETROOT_PMAP_ID names the same pixmap as _XROOTPMAP_ID" "$set" "$shown"
}

# The root shows one colour at every point of ROOT_POINTS.
e2e_expect_root_plain() {
    local what=$1 colour=$2 expected=() i root
    for ((i = 0; i < ${#ROOT_POINTS[@]}; i += 2)); do
        expected+=("$colour")
    done
    root=$(e2e_root_pixels "${ROOT_POINTS[@]}" | tr '\n' ' ') || exit 1
    e2e_expect_eq "$what: root pixels" "$root" "${expected[*]} "
}
