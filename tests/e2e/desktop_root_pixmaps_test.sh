#!/usr/bin/env bash
# A hundred paintings of the desktop in a row leave the X server's pixmaps, their count and their
# bytes, where one painting left them: each painting frees the one before.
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

before=$(pixmaps)
e2e_note "pixmaps and bytes before any painting: $before"
(cd "$E2E_WINDOWS" && "$PAINT_DESKTOP" 1) || e2e_fail "the painting failed"
after_one=$(pixmaps)
e2e_note "after one painting: $after_one"
[[ "$after_one" != "$before" ]] || e2e_fail "one painting left no pixmap"

(cd "$E2E_WINDOWS" && "$PAINT_DESKTOP" 100) || e2e_fail "the paintings failed"
e2e_expect_eq "pixmaps and bytes after 100 more paintings" "$(pixmaps)" "$after_one"
e2e_expect_root_pattern "after 100 paintings" "129 66 36 24 24 36 66 129" 008080
