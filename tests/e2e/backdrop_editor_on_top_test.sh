#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pattern editor opened from backdrop belongs to the Desktop window for the window manager:
# its WM_TRANSIENT_FOR names the Desktop window, and raising the Desktop window leaves the editor
# above it.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

e2e_start_session
e2e_fresh_windows_dir windows
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_EDIT_PATTERN"
editor=$(e2e_open_window "Desktop - Edit Pattern") || exit 1

owner=$(xprop -id "$editor" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
e2e_expect_eq "the editor's WM_TRANSIENT_FOR" "$owner" "$(printf '0x%x' "$desktop")"

# The window manager handles requests in the order they come. A request for one more desktop,
# made after the raise, is answered with a new _NET_NUMBER_OF_DESKTOPS: once that is in, the
# raise has been handled too.
desktops=$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed -n 's/.*= *//p')
[[ -n $desktops ]] || e2e_fail "no _NET_NUMBER_OF_DESKTOPS on the root window"
exec {spy}< <(exec timeout --foreground "$E2E_WAIT" "$X_ROOT_PROBE" changes _NET_NUMBER_OF_DESKTOPS)
spy_pid=$!
read -r -u "$spy" line && [[ $line == ready ]] || e2e_fail "cannot watch the root window"
xdotool windowraise "$desktop" || e2e_fail "cannot raise the Desktop window"
xdotool set_num_desktops $((desktops + 1)) || e2e_fail "cannot ask for another desktop"
read -r -u "$spy" line || e2e_fail "the window manager did not answer"
kill "$spy_pid" 2>/dev/null
exec {spy}<&-

# Bottom to top: the editor must come after the Desktop window.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*window id # //p' | tr -d ',')
order=""
for id in $stacking; do
    case $((id)) in
    "$desktop") order+="Desktop " ;;
    "$editor") order+="editor " ;;
    esac
done
e2e_expect_eq "stacking after raising the Desktop window, bottom to top" "$order" "Desktop editor "

e2e_click "$editor" "$EDITOR_CANCEL"
e2e_wait_active "$desktop"
e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit
