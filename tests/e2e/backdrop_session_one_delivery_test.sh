#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With backdrop-session running, a window's OK shows the desktop once: the OK delivers it itself,
# and the session, following the same win.ini write, does not deliver it again. The editor's OK
# with a new pattern, then the Desktop window's OK with the wallpaper tiled; a change written by a
# program that does not paint is still followed.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

readonly fence=_E2E_FENCE
session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
cp "$E2E_DIR/../../demo/RINGS.BMP" "$E2E_WINDOWS/" || e2e_fail "no demo wallpaper"
sed -i 's/^Wallpaper=.*\r$/Wallpaper=RINGS.BMP\r/' "$E2E_WINDOWS/win.ini"

# Every change of the root's pixmap and of the fence, in the order the server made them.
exec {changes}< <(exec timeout --foreground "$E2E_LIFETIME" "$X_ROOT_PROBE" changes \
    _XROOTPMAP_ID "$fence")
E2E_PIDS+=($!)
read -r -t "$E2E_WAIT" -u "$changes" line
[[ "$line" == ready ]] || e2e_fail "cannot watch the root window"
session_start

# The paintings since the last fence, once the session has followed everything written so far:
# it follows in order, so once it serves a new blink time it has followed the writes before;
# the fence set after that comes after any painting of theirs. (Run in a subshell: the new rate
# comes from win.ini.)
paintings_since() {
    local count=0 blink
    blink=$(($(e2e_ini win.ini windows CursorBlinkRate) + 10))
    session_write_ini win.ini windows CursorBlinkRate "$blink"
    timeout "$E2E_WAIT" "$SESSION_PROBE" blink-time $((blink * 2)) >/dev/null ||
        e2e_fail "backdrop-session did not follow win.ini: $(cat "$E2E_ROOT/session.log")"
    xprop -root -f "$fence" 32c -set "$fence" "$blink" || e2e_fail "cannot set the fence"
    while read -r -t "$E2E_WAIT" -u "$changes" line; do
        [[ "$line" == "changed $fence" ]] && break
        count=$((count + 1))
    done
    [[ "$line" == "changed $fence" ]] || e2e_fail "the fence never came"
    echo "$count"
}

read -r -t "$E2E_WAIT" -u "$changes" line
e2e_expect_eq "the session's start" "$line" "changed _XROOTPMAP_ID"
e2e_expect_eq "paintings after the start" "$(paintings_since)" 0

e2e_patternpad_ok_with_weave
e2e_expect_eq "paintings after the editor's OK" "$(paintings_since)" 1

e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_TILE"
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_eq "win.ini [Desktop] TileWallPaper" "$(e2e_ini win.ini Desktop TileWallPaper)" 1
e2e_expect_eq "paintings after the Desktop window's OK" "$(paintings_since)" 1

session_write_ini win.ini Desktop TileWallPaper 0 Desktop Wallpaper "(None)"
e2e_expect_eq "paintings after a write by a program that does not paint" "$(paintings_since)" 1
e2e_expect_root_pattern "after that write" "$E2E_WEAVE" 008080
session_expect_running
