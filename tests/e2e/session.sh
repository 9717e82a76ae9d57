# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the end-to-end tests: a private X server with a small window manager, a fresh copy
# of a Windows directory, the real programs started in it as a user starts them, and input sent
# from outside at the coordinates of the windows' layout tables.
#
# Every wait is on an event: a window appearing (xdotool --sync), the window manager reporting
# the active window (x_root_probe wait-active), a FIFO being written, a process ending. The
# `timeout` around each wait only turns a hang into a failure with a message.
#
# The tests read the programs' paths from BACKDROP and PATTERNPAD (CTest sets both).

set -uo pipefail

E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
E2E_WAIT=60          # seconds before a wait counts as a hang
E2E_LIFETIME=110     # seconds any process of a session may live at most
E2E_ROOT=""          # the session's temporary directory
E2E_WINDOWS=""       # the Windows directory: WINDIR and the programs' current directory
E2E_PID=""           # the program under test
E2E_PIDS=()          # everything this session started, ended by its id at exit
E2E_SCREEN="${E2E_SCREEN:-1024x768x24}"  # the X screen: width x height x depth

# E2E_STEP, when a loop sets it, tells which round failed.
e2e_fail() {
    echo "FAIL: ${E2E_STEP:+$E2E_STEP: }$*" >&2
    exit 1
}

# Progress goes to stderr, with the failures, so that it stays in order with them. A long loop
# sets E2E_QUIET=1 so that only its failures show.
e2e_note() {
    [[ -n "${E2E_QUIET:-}" ]] || echo "-- $*" >&2
}

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    [[ -n "$E2E_ROOT" ]] && rm -rf "$E2E_ROOT"
}

e2e_require_tools() {
    local tool
    for tool in Xvfb openbox xdotool xprop xwininfo timeout; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/packages-test.txt lists it)"
    done
    [[ -x "${BACKDROP:-}" ]] || e2e_fail "BACKDROP does not name the built program: ${BACKDROP:-}"
    [[ -x "${PATTERNPAD:-}" ]] || e2e_fail "PATTERNPAD does not name the built program: ${PATTERNPAD:-}"
}

# Nothing of the machine's own session reaches the programs: no display, session manager, bus,
# scaling, style or configuration of the user's.
e2e_isolate_environment() {
    unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE SESSION_MANAGER QT_STYLE_OVERRIDE QT_SCREEN_SCALE_FACTORS \
        XDG_CURRENT_DESKTOP BACKDROP_DESKTOP GSETTINGS_BACKEND \
        QT_FONT_DPI QT_QPA_PLATFORMTHEME XAUTHORITY
    export QT_QPA_PLATFORM=xcb
    export QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0 QT_ACCESSIBILITY=0
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_ROOT/no-bus"
    export XDG_CONFIG_HOME="$E2E_ROOT/config" XDG_CACHE_HOME="$E2E_ROOT/cache"
    export XDG_DATA_HOME="$E2E_ROOT/data" XDG_RUNTIME_DIR="$E2E_ROOT/run"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# Starts Xvfb on a free display, in a fresh isolated environment, without a window manager.
e2e_start_xvfb() {
    e2e_require_tools
    E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/e2e-XXXXXX") || e2e_fail "no temporary directory"
    trap e2e_cleanup EXIT
    e2e_isolate_environment

    # Xvfb writes the display number it chose to the FIFO once it accepts connections. It keeps
    # its settings (root background, screen saver, monitors) when the last client leaves.
    mkfifo "$E2E_ROOT/display"
    timeout "$E2E_LIFETIME" Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -dpi 96 -nolisten tcp -noreset \
        3>"$E2E_ROOT/display" >"$E2E_ROOT/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local display="" fifo
    # Opened for reading and writing, so that the open never blocks and the read's time limit
    # holds even when the other end never comes.
    exec {fifo}<>"$E2E_ROOT/display"
    read -r -t "$E2E_WAIT" -u "$fifo" display
    exec {fifo}<&-
    [[ -n "$display" ]] || e2e_fail "Xvfb did not start: $(cat "$E2E_ROOT/xvfb.log")"
    export DISPLAY=":$display"
}

# Starts Xvfb on a free display and openbox on it; returns once the window manager runs.
e2e_start_session() {
    e2e_start_xvfb
    local ready="" fifo
    # openbox runs its start-up command once it manages the screen.
    mkfifo "$E2E_ROOT/wm-ready"
    timeout "$E2E_LIFETIME" openbox --sm-disable \
        --startup "sh -c 'echo ready >\"\$0\"' $E2E_ROOT/wm-ready" >"$E2E_ROOT/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    exec {fifo}<>"$E2E_ROOT/wm-ready"
    read -r -t "$E2E_WAIT" -u "$fifo" ready
    exec {fifo}<&-
    [[ "$ready" == ready ]] || e2e_fail "openbox did not start: $(cat "$E2E_ROOT/openbox.log")"
    e2e_note "display $DISPLAY with openbox"
}

# A fresh copy of a Windows directory (a path, or a fixture's name under tests/e2e) becomes WINDIR
# and the current directory of the programs started next.
e2e_fresh_windows_dir() {
    local fixture="$1"
    [[ "$fixture" == /* ]] || fixture="$E2E_DIR/$fixture"
    [[ -d "$fixture" ]] || e2e_fail "no fixture $fixture"
    E2E_WINDOWS="$E2E_ROOT/windows-$RANDOM$RANDOM"
    cp -R "$fixture" "$E2E_WINDOWS" || e2e_fail "cannot copy $fixture"
    rm -f "$E2E_WINDOWS/.gitattributes"
    chmod +x "$E2E_WINDOWS"/*.SCR 2>/dev/null
    export WINDIR="$E2E_WINDOWS"
    e2e_snapshot
}

# Keeps the directory's files as they are now, to compare them byte for byte later.
e2e_snapshot() {
    rm -rf "$E2E_WINDOWS.before"
    cp -R "$E2E_WINDOWS" "$E2E_WINDOWS.before"
}

# Starts a program in the Windows directory, as a user starts it: no arguments.
e2e_start() {
    (cd "$E2E_WINDOWS" && exec timeout --foreground "$E2E_LIFETIME" "$1" >"$E2E_ROOT/program.log" 2>&1) &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

# Waits for the program to end by itself; it must exit with code 0.
e2e_wait_exit() {
    local status=0
    wait "$E2E_PID" || status=$?
    [[ -s "$E2E_ROOT/program.log" ]] && sed 's/^/   program: /' "$E2E_ROOT/program.log"
    ((status != 124)) || e2e_fail "the program did not end"
    ((status == 0)) || e2e_fail "the program ended with code $status"
}

# Prints the id of the visible window whose title is exactly `title`, once it is there. With
# E2E_WINDOW_CLASS set, the first visible window of that class, which must have that title (a
# desktop program may have a window of the same title).
# Waits for a visible window that xdotool's search arguments name: prints the first one's id.
# A window that goes while the search looks at it (a desktop's short-lived windows) ends xdotool
# with BadWindow: the search then starts again, within the same time.
e2e_search_window() {
    local deadline=$((SECONDS + E2E_WAIT)) tries=0 id
    until id=$(timeout "$((deadline - SECONDS))" xdotool search --sync --onlyvisible --limit 1 \
        "$@" 2>>"$E2E_ROOT/xdotool.log"); do
        if ((++tries >= 20 || deadline - SECONDS <= 0)); then
            tail -n 3 "$E2E_ROOT/xdotool.log" >&2
            return 1
        fi
    done
    echo "$id"
}

e2e_window() {
    local title=$1 pattern id shown search=(--name)
    [[ -n "${E2E_WINDOW_CLASS:-}" ]] && search=(--class)
    # shellcheck disable=SC2016 # the $ is the regular expression's
    pattern="^$(printf '%s' "${E2E_WINDOW_CLASS:-$title}" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
    id=$(e2e_search_window "${search[@]}" "$pattern") || e2e_fail "no window \"$title\" appeared"
    # The search ignores letter case; the title must not.
    shown=$(xdotool getwindowname "$id")
    [[ "$shown" == "$title" ]] || e2e_fail "the window is titled \"$shown\", not \"$title\""
    e2e_note "window \"$title\""
    echo "$id"
}

# Waits until the window manager has made the window the active one. Input sent afterwards
# reaches the program after the focus, so after the window's activation.
e2e_wait_active() {
    [[ -x "${X_ROOT_PROBE:-}" ]] || e2e_fail "X_ROOT_PROBE does not name the built tool"
    timeout --foreground "$E2E_WAIT" "$X_ROOT_PROBE" wait-active "$1" ||
        e2e_fail "window $(printf '0x%x' "$1") ($(xdotool getwindowname "$1" 2>&1)) did not" \
            "become active; the active one is $(xdotool getactivewindow 2>&1)" \
            "($(xdotool getactivewindow getwindowname 2>&1))"
}

# A window's title appears and the window becomes active: prints its id.
e2e_open_window() {
    local id
    id=$(e2e_window "$1") || exit 1
    e2e_wait_active "$id"
    echo "$id"
}

# A left click at a point "x y" of the window's client area.
e2e_click() {
    local x y
    read -r x y <<<"$2"
    xdotool mousemove --window "$1" "$x" "$y" click 1 || e2e_fail "cannot click in window $1"
}

# Text typed on the keyboard, into the control that has the focus.
e2e_type() {
    xdotool type --delay 5 -- "$1" || e2e_fail "cannot type"
}

e2e_key() {
    xdotool key "$@" || e2e_fail "cannot press $*"
}

# Clicks into a text field at a point "x y", selects all of its text and types over it.
e2e_replace_text() {
    e2e_click "$1" "$2"
    e2e_key ctrl+a
    e2e_type "$3"
}

# Client area of a window: "x y width height", position on the screen.
e2e_client_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# The frame the window manager put around a window: "left right top bottom".
e2e_frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# The centre of a window's frame on the screen: "x y".
e2e_frame_centre() {
    local x y width height left right top bottom
    read -r x y width height < <(e2e_client_geometry "$1")
    read -r left right top bottom < <(e2e_frame_extents "$1")
    echo "$((x - left + (left + width + right) / 2)) $((y - top + (top + height + bottom) / 2))"
}

# Two points "x y" are the same, give or take two pixels of rounding (halves rounded down on
# either side).
e2e_expect_near() {
    local what=$1 ax ay bx by
    read -r ax ay <<<"$2"
    read -r bx by <<<"$3"
    ((ax - bx <= 2 && bx - ax <= 2 && ay - by <= 2 && by - ay <= 2)) ||
        e2e_fail "$what: $ax, $ay, expected $bx, $by"
    e2e_note "$what: $ax, $ay"
}

# The value of a key in a profile file of the Windows directory, letter case of the section and
# key names ignored, as the programs read them.
e2e_ini() {
    awk -v section="$2" -v key="$3" '
        { sub(/\r$/, "") }
        /^\[/ { inside = tolower($0) == "[" tolower(section) "]"; next }
        inside && index($0, "=") && tolower(substr($0, 1, index($0, "=") - 1)) == tolower(key) {
            print substr($0, index($0, "=") + 1)
            exit
        }' "$E2E_WINDOWS/$1"
}

e2e_expect_eq() {
    local what=$1 actual=$2 expected=$3
    [[ "$actual" == "$expected" ]] || e2e_fail "$what: \"$actual\", expected \"$expected\""
    e2e_note "$what: \"$actual\""
}

# The file is byte for byte as the fixture had it.
e2e_expect_untouched() {
    cmp -s "$E2E_WINDOWS.before/$1" "$E2E_WINDOWS/$1" || e2e_fail "$1 was changed"
    e2e_note "$1 untouched"
}

# Pixels of the root window at points "x y x y ...", one RRGGBB a line; with --pixmap first, of
# the pixmap _XROOTPMAP_ID names instead.
e2e_root_pixels() {
    [[ -x "${X_ROOT_PROBE:-}" ]] || e2e_fail "X_ROOT_PROBE does not name the built tool"
    "$X_ROOT_PROBE" pixels "$@" || e2e_fail "cannot read the root's pixels"
}
