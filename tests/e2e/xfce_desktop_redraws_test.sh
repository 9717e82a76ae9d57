#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Xfce's desktop program loads a backdrop's picture in the background after each change and must
# not be given the next change of that backdrop while it loads. A stand-in for it, beside the
# real xfconf service, takes a while to "draw" each change of the shown workspace's backdrops
# and then names its drawing in the root's _XROOTPMAP_ID, as the real one does; it notes every
# change that came while it was still drawing. A desktop whose colour, style and picture all
# change is given without one such change, and the painting returns only once the last one is
# drawn.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=real_desktop.sh
source "$E2E_DIR/real_desktop.sh"

real_desktop_require xfconf-query gdbus stdbuf
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || e2e_fail "python3-dbusmock is missing"
real_desktop_start_session XFCE
e2e_fresh_windows_dir windows

# The stand-in: the real program's bus name, and a follower of the desktop's settings.
timeout "$E2E_LIFETIME" /usr/bin/python3 -m dbusmock org.xfce.xfdesktop /org/xfce/xfdesktop \
    org.xfce.xfdesktop >"$E2E_ROOT/name.log" 2>&1 &
E2E_PIDS+=($!)
gdbus wait --session --timeout "$E2E_WAIT" org.xfce.xfdesktop ||
    e2e_fail "the stand-in's bus name did not come: $(cat "$E2E_ROOT/name.log")"

drawing="$E2E_ROOT/drawing"
# One change at a time is drawn: one that comes while a drawing runs is noted as too early.
follow_changes() {
    local line
    while IFS= read -r line; do
        case $line in
        "Start monitoring"*) echo ready >"$E2E_ROOT/follower-ready" ;;
        "set: /backdrop/screen0/"*/workspace0/*)
            if [[ -e "$drawing" ]]; then
                echo "too early: ${line#set: }" >>"$E2E_ROOT/early"
            fi
            echo "${line#set: }" >>"$E2E_ROOT/changes"
            : >"$drawing"
            # Long against the few milliseconds between two settings given at once.
            (sleep 0.3 && rm -f "$drawing" && "$X_ROOT_PROBE" leave-pixmap --root-only) &
            ;;
        esac
    done
}
mkfifo "$E2E_ROOT/follower-ready"
timeout "$E2E_LIFETIME" stdbuf -oL xfconf-query -c xfce4-desktop -m 2>&1 |
    follow_changes >"$E2E_ROOT/follower.log" 2>&1 &
E2E_PIDS+=($!)
exec {ready}<>"$E2E_ROOT/follower-ready"
read -r -t "$E2E_WAIT" -u "$ready" _ || e2e_fail "the stand-in does not follow the settings"
exec {ready}<&-

(cd "$E2E_WINDOWS" && "$PAINT_DESKTOP" 1) || e2e_fail "the painting failed"
[[ ! -e "$drawing" ]] || e2e_fail "the painting returned while the stand-in still drew"
e2e_expect_eq "changes of the shown backdrop" "$(cut -d/ -f6 "$E2E_ROOT/changes" | tr '\n' ' ')" \
    "color-style rgba1 image-style last-image "
[[ ! -e "$E2E_ROOT/early" ]] || e2e_fail "changes came while the last was drawn: $(cat "$E2E_ROOT/early")"
e2e_note "each change of the shown backdrop came once the one before was drawn"
