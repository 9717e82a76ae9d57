#!/usr/bin/env bash
# The X server's pixmaps, their count and their bytes, stay where they are over a hundred
# paintings of the desktop in a row: each painting frees the one before, and a pixmap that
# another root setter left (named by both root-pixmap properties) is freed like one of ours. A
# pixmap named by _XROOTPMAP_ID alone is not known to be a setter's own and is left alone.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"

[[ -x "${PAINT_DESKTOP:-}" ]] || e2e_fail "PAINT_DESKTOP does not name the built tool"
e2e_start_session
e2e_fresh_windows_dir windows

pixmaps() {
    "$X_ROOT_PROBE" pixmaps || e2e_fail "cannot count the server's pixmaps"
}
paint() {
    (cd "$E2E_WINDOWS" && "$PAINT_DESKTOP" "$1") || e2e_fail "the painting failed"
}

read -r before _ <<<"$(pixmaps)"
e2e_note "pixmaps before any painting: $before"
"$X_ROOT_PROBE" leave-pixmap || e2e_fail "the other setter failed"
e2e_expect_eq "pixmaps with the other setter's" "$(pixmaps | cut -d' ' -f1)" $((before + 1))

paint 1
after_one=$(pixmaps)
e2e_note "pixmaps and bytes after one painting: $after_one"
e2e_expect_eq "pixmaps after one painting, the other setter's freed" "${after_one%% *}" \
    $((before + 1))
paint 100
e2e_expect_eq "pixmaps and bytes after 100 more paintings" "$(pixmaps)" "$after_one"
e2e_expect_root_pattern "after 100 paintings" "129 66 36 24 24 36 66 129" 008080

"$X_ROOT_PROBE" leave-pixmap --root-only || e2e_fail "the other program failed"
paint 1
e2e_expect_eq "pixmaps after a painting over one named by _XROOTPMAP_ID alone" \
    "$(pixmaps | cut -d' ' -f1)" $((before + 3))
