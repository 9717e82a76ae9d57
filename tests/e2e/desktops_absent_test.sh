#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every desktop named, none of them there: no session bus, no settings schemas installed. Each
# costs one line on standard error, the OK still stores and closes, and no picture is left.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

e2e_start_session
export BACKDROP_DESKTOP=x11,gnome,cinnamon,mate,xfce,plasma,portal
# GSettings finds its schemas under these folders: here there are none.
export XDG_DATA_DIRS="$E2E_ROOT/no-schemas"
mkdir -p "$XDG_DATA_DIRS"

# The program's lines on standard error: each desktop's once, none twice.
expect_one_line_each() {
    local desktop lines
    lines=$(grep -c . "$E2E_ROOT/program.log")
    e2e_note "$lines line(s) on standard error"
    [[ -z "$(sort "$E2E_ROOT/program.log" | uniq -d)" ]] || e2e_fail "a line came twice"
    for desktop in "$@"; do
        grep -qi -- "$desktop" "$E2E_ROOT/program.log" || e2e_fail "no line about $desktop"
    done
}

e2e_note "the editor's OK"
e2e_fresh_windows_dir windows
e2e_patternpad_ok_with_weave
e2e_expect_eq "win.ini [Desktop] Pattern" "$(e2e_ini win.ini Desktop Pattern)" "$E2E_WEAVE"
expect_one_line_each org.gnome.desktop.background org.cinnamon.desktop.background \
    org.mate.background xfce plasma portal
e2e_expect_eq "lines" "$(grep -c . "$E2E_ROOT/program.log")" "6"

e2e_note "the Desktop window's OK, which also sets the delay"
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
e2e_expect_eq "win.ini [windows] ScreenSaveTimeOut" "$(e2e_ini win.ini windows ScreenSaveTimeOut)" "300"
expect_one_line_each org.gnome.desktop.session org.mate.session xfce plasma portal
[[ -z "$(ls -A "$XDG_DATA_HOME/backdrop" 2>/dev/null)" ]] ||
    e2e_fail "pictures no desktop names: $(ls "$XDG_DATA_HOME/backdrop")"
