#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop services (GIO, gdk-pixbuf and the module that holds what uses them) are loaded
# when a delivery or a wallpaper first needs them, never at a program's start. A program whose
# module is missing says so for each thing it cannot give, and paints the rest.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

readonly trellis="129 66 36 24 24 36 66 129"
readonly basket="240 0 240 0 10 10 10 10"
readonly teal=008080
# What the services bring; libglib is not among them, Qt loads it anyway.
readonly services_libraries=(desktop-services.so libgio-2.0.so libgdk_pixbuf-2.0.so)

session_require_tools
e2e_start_session
export BACKDROP_DESKTOP=x11,gnome
# No GSettings schemas: the GNOME delivery says so in one line once it runs.
export XDG_DATA_DIRS="$E2E_ROOT/no-schemas"
mkdir -p "$XDG_DATA_DIRS"

# The program that `timeout` (started by e2e_start or session_start) runs.
program_of() {
    local children
    children=$(cat "/proc/$1/task/$1/children" 2>/dev/null)
    [[ "$children" =~ ^[0-9]+\ ?$ ]] || e2e_fail "no one program under process $1: \"$children\""
    echo "${children% }"
}

# The services' libraries a process has mapped, one a line.
mapped_services() {
    local library
    for library in "${services_libraries[@]}"; do
        grep -o "/[^ ]*/${library}[^ ]*" "/proc/$1/maps" | sort -u
    done
}

expect_unloaded() {
    local mapped
    mapped=$(mapped_services "$2")
    [[ -z "$mapped" ]] || e2e_fail "$1 loaded the desktop services: $(echo "$mapped" | tr '\n' ' ')"
    e2e_note "$1: none of ${services_libraries[*]} loaded"
}

expect_loaded() {
    local library
    for library in "${services_libraries[@]}"; do
        grep -q "/$library" "/proc/$2/maps" || e2e_fail "$1: $library is not loaded"
    done
    e2e_note "$1: ${services_libraries[*]} loaded"
}

e2e_fresh_windows_dir windows
# Each window program: nothing loaded while its window is open; its OK loads the services and
# gives GNOME the settings (here: says once that GNOME's schemas are not installed).
for program in "$BACKDROP" "$PATTERNPAD"; do
    e2e_start "$program"
    case $program in
    "$BACKDROP") title=Desktop ok=$DESKTOP_OK ;;
    *) title="Desktop - Edit Pattern" ok=$EDITOR_OK ;;
    esac
    window=$(e2e_open_window "$title") || exit 1
    expect_unloaded "${program##*/}, its window open" "$(program_of "$E2E_PID")"
    e2e_click "$window" "$ok"
    e2e_wait_exit
    grep -q "org.gnome.desktop.background" "$E2E_ROOT/program.log" ||
        e2e_fail "${program##*/}'s OK did not reach GNOME: $(cat "$E2E_ROOT/program.log")"
done

e2e_note "backdrop-session"
e2e_fresh_windows_dir windows
cp "$E2E_DIR/../../demo/HORIZON.BMP" "$E2E_WINDOWS/" || e2e_fail "cannot copy the picture"
session_spy_root
session_start_painted
e2e_expect_root_pattern "at start" "$trellis" "$teal"
# At login GNOME, which keeps its settings, is given nothing, and there is no wallpaper.
expect_unloaded "backdrop-session, the desktop painted" "$(program_of "$SESSION_PID")"
session_write_ini win.ini Desktop Wallpaper HORIZON.BMP
session_next_paint >/dev/null
expect_loaded "backdrop-session, a wallpaper shown" "$(program_of "$SESSION_PID")"
grep -q "org.gnome.desktop.background" "$E2E_ROOT/session.log" ||
    e2e_fail "the GNOME delivery did not run: $(cat "$E2E_ROOT/session.log")"
kill -TERM "$SESSION_PID"
wait "$SESSION_PID"

e2e_note "backdrop-session without its module"
mkdir -p "$E2E_ROOT/moved/bin"
cp "$BACKDROP_SESSION" "$E2E_ROOT/moved/bin/" || e2e_fail "cannot copy backdrop-session"
BACKDROP_SESSION="$E2E_ROOT/moved/bin/backdrop-session"
session_start_painted
# The wallpaper cannot be decoded: the pattern shows alone, and the log says why.
e2e_expect_root_pattern "without the module" "$trellis" "$teal"
module="$E2E_ROOT/moved/lib/backdrop/modules/desktop-services.so"
grep -qF "HORIZON.BMP cannot be decoded: the module $module cannot be loaded" \
    "$E2E_ROOT/session.log" || e2e_fail "no line about the wallpaper: $(cat "$E2E_ROOT/session.log")"
session_write_ini win.ini Desktop Pattern "$basket" Desktop Wallpaper "(None)"
session_next_paint >/dev/null
e2e_expect_root_pattern "a new pattern without the module" "$basket" "$teal"
grep -qF "GNOME cannot be given the settings: the module $module cannot be loaded" \
    "$E2E_ROOT/session.log" || e2e_fail "no line about GNOME: $(cat "$E2E_ROOT/session.log")"
session_expect_running
