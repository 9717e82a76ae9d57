#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A fresh account whose desktop another program painted: backdrop-session, started as its
# autostart entry starts it, changes nothing (root, its pixmap, the server's screen saver,
# XSETTINGS, and with FIRST_CHOICE_DESKTOP=GNOME GNOME's background); the first start from the
# menu left with Cancel changes nothing either, then or at the next session start. The first OK
# makes the seeded settings the user's choice: the desktop is as chosen, and the next session
# start restores it over another program's painting.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"

readonly basket="240 0 240 0 10 10 10 10"
readonly red=FF0000
readonly desktop_name=${FIRST_CHOICE_DESKTOP:-}

session_require_tools
e2e_start_session
unset WINDIR
export HOME="$E2E_ROOT/home"
mkdir -p "$HOME"
profile="$XDG_CONFIG_HOME/backdrop"
if [[ -n $desktop_name ]]; then
    command -v gsettings >/dev/null || e2e_fail "gsettings is missing (scripts/packages.txt lists it)"
    export XDG_CURRENT_DESKTOP=$desktop_name GSETTINGS_BACKEND=keyfile
fi

# Another root setter's picture: a basket on red, from a Windows directory of its own, on the X
# root only; under GNOME, a picture of its own in GNOME's settings too.
other="$E2E_ROOT/other"
mkdir -p "$other"
printf '[Desktop]\nPattern=%s\nWallpaper=(None)\n[colors]\nBackground=255 0 0\n' "$basket" >"$other/win.ini"
paint_as_another_program() {
    (cd "$other" && WINDIR="$other" BACKDROP_DESKTOP=x11 "$PAINT_DESKTOP") ||
        e2e_fail "the other program could not paint"
}
paint_as_another_program
e2e_expect_root_pattern "the other program's desktop" "$basket" "$red"
if [[ -n $desktop_name ]]; then
    gsettings set org.gnome.desktop.background picture-uri "'file:///usr/share/backgrounds/other.png'" ||
        e2e_fail "gsettings cannot write"
fi

# What must stay: the root's pixels and pixmaps, the server's screen saver, GNOME's picture.
screen_saver() {
    xset q | sed -n '/^Screen Saver:/,/^[A-Z]/p'
}
desktop_state() {
    e2e_root_pixels "${ROOT_POINTS[@]}" | tr '\n' ' ' || exit 1
    "$X_ROOT_PROBE" properties || e2e_fail "cannot read the root's properties"
    screen_saver
    [[ -z $desktop_name ]] || gsettings get org.gnome.desktop.background picture-uri
}
readonly before=$(desktop_state)
[[ $before == *"timeout:  600"* ]] || e2e_fail "the server's own timeout is not 600: $(screen_saver)"

expect_unchanged() {
    e2e_expect_eq "$1: the desktop and the screen saver" "$(desktop_state)" "$before"
    e2e_expect_eq "$1: Net/CursorBlinkTime" "$("$SESSION_PROBE" blink-time)" none
}

# The session as its autostart entry starts it, in the home directory; it says once that it waits.
start_session_as_autostart() {
    local exec_line
    exec_line=$(sed -n 's/^Exec=//p' "$E2E_DIR/../../data/backdrop-session.desktop")
    : >"$E2E_ROOT/session.log"
    # shellcheck disable=SC2086 # the Exec line is split at blanks, as a launcher splits it
    (cd "$HOME" && PATH="$(dirname "$BACKDROP_SESSION"):$PATH" exec timeout --foreground \
        "$E2E_LIFETIME" $exec_line </dev/null >>"$E2E_ROOT/session.log" 2>&1) &
    SESSION_PID=$!
    E2E_PIDS+=("$SESSION_PID")
}
wait_until_session_waits() {
    local log tail_pid line found=""
    exec {log}< <(exec tail -n +1 -F "$E2E_ROOT/session.log" 2>/dev/null)
    tail_pid=$!
    while read -r -t "$E2E_WAIT" -u "$log" line; do
        [[ $line == *"no desktop settings chosen yet"* ]] && found=1 && break
    done
    kill "$tail_pid"
    exec {log}<&-
    [[ -n $found ]] || e2e_fail "backdrop-session did not say it waits: $(cat "$E2E_ROOT/session.log")"
    session_expect_running
}
stop_session() {
    kill -TERM "$SESSION_PID"
    wait "$SESSION_PID" || e2e_fail "backdrop-session ended with an error"
}
# backdrop as the menu starts it: in the home directory, no terminal.
start_backdrop_from_menu() {
    (cd "$HOME" && PATH="$(dirname "$BACKDROP"):$PATH" exec timeout --foreground "$E2E_LIFETIME" \
        backdrop </dev/null >"$E2E_ROOT/program.log" 2>&1) &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

e2e_note "no profile at all"
start_session_as_autostart
wait_until_session_waits
expect_unchanged "no win.ini"

e2e_note "a first start from the menu, left with Cancel"
start_backdrop_from_menu
desktop=$(e2e_open_window "Desktop") || exit 1
[[ -f $profile/win.ini ]] || e2e_fail "the first start did not seed win.ini"
e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit
stop_session
expect_unchanged "after Cancel"
start_session_as_autostart
wait_until_session_waits
expect_unchanged "the next session start after Cancel"

e2e_note "the first OK"
start_backdrop_from_menu
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
# The seeded blink rate (530 ms on) served is the sign that the session took it up.
served=$(timeout "$E2E_WAIT" "$SESSION_PROBE" blink-time 1060) ||
    e2e_fail "the session did not take up the choice: $(cat "$E2E_ROOT/session.log")"
e2e_expect_eq "Net/CursorBlinkTime after OK" "$served" 1060
chosen=$(e2e_root_pixels "${ROOT_POINTS[@]}" | tr '\n' ' ') || exit 1
[[ $chosen != "${before%% *}"* && "$(desktop_state)" != "$before" ]] ||
    e2e_fail "the desktop did not change on OK"
[[ "$(screen_saver)" == *"timeout:  300"* ]] ||
    e2e_fail "the chosen delay (300 s) is not in force: $(screen_saver)"
if [[ -n $desktop_name ]]; then
    picture=$(gsettings get org.gnome.desktop.background picture-uri)
    [[ $picture == *"$XDG_DATA_HOME/backdrop/"* ]] || e2e_fail "GNOME shows $picture, not the chosen desktop"
    e2e_note "GNOME shows $picture"
fi

e2e_note "the next session start restores the choice over another program's picture"
stop_session
paint_as_another_program
e2e_expect_root_pattern "the other program painted again" "$basket" "$red"
session_spy_root  # only the paints from now on
start_session_as_autostart
session_next_paint >/dev/null || exit 1
e2e_expect_eq "root pixels restored at the session start" \
    "$(e2e_root_pixels "${ROOT_POINTS[@]}" | tr '\n' ' ')" "$chosen"
session_expect_running
grep -q "no desktop settings chosen" "$E2E_ROOT/session.log" &&
    e2e_fail "the session took the choice for defaults: $(cat "$E2E_ROOT/session.log")"
stop_session
