#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The X server's pixmaps, their count and their bytes, stay where they are over a hundred
# paintings of the desktop in a row: each painting frees the one before, and a pixmap that
# another root setter left (named by both root-pixmap properties, its client gone) is freed like
# one of ours. A pixmap named by _XROOTPMAP_ID alone is not known to be a setter's own and is left
# alone, and so is one whose client is still connected (a desktop program showing its own): that
# client is never ended.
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
# That one stays; our painting before it goes.
e2e_expect_eq "pixmaps after a painting over one named by _XROOTPMAP_ID alone" \
    "$(pixmaps | cut -d' ' -f1)" $((before + 2))

e2e_note "a desktop program that shows its own pixmap through both properties"
coproc HOLDER { exec timeout --foreground "$E2E_LIFETIME" "$X_ROOT_PROBE" hold-pixmap; }
E2E_PIDS+=("$HOLDER_PID")
read -r -t "$E2E_WAIT" -u "${HOLDER[0]}" held || e2e_fail "the desktop program did not start"
e2e_expect_eq "the desktop program" "$held" holding
with_holder=$(pixmaps | cut -d' ' -f1)
paint 100
echo >&"${HOLDER[1]}"
read -r -t "$E2E_WAIT" -u "${HOLDER[0]}" still || still="ended"
e2e_expect_eq "the desktop program after 100 paintings" "$still" connected
e2e_expect_eq "pixmaps after 100 paintings over the desktop program's" \
    "$(pixmaps | cut -d' ' -f1)" "$with_holder"
e2e_expect_root_pattern "over the desktop program's pixmap" "129 66 36 24 24 36 66 129" 008080
