# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests against the real desktop programs, after session.sh, layout.sh and
# backdrop_session.sh: a bare Xvfb, a private session bus, the desktop's own programs started as
# its session starts them, backdrop-session as its autostart starts it, and the screen compared
# pixel for pixel with the desktop that win.ini describes.

REAL_DESKTOP_PIDS=()  # the desktop's own programs, which must still run at the end

real_desktop_require() {
    local tool
    for tool in "$@" dbus-daemon import compare; do
        command -v "$tool" >/dev/null ||
            e2e_fail "$tool is missing: the desktop's packages (scripts/packages-test.txt) are not installed"
    done
    [[ -x "${PAINT_DESKTOP:-}" ]] || e2e_fail "PAINT_DESKTOP does not name the built tool"
}

# Starts a message bus of the test's own, its files named after $1 in the session's directory,
# and sets the variable named $2 to its address.
real_desktop_start_bus() {
    local fifo bus_address=""
    mkfifo "$E2E_ROOT/$1"
    timeout "$E2E_LIFETIME" dbus-daemon --session --nofork --print-address=3 3>"$E2E_ROOT/$1" \
        >"$E2E_ROOT/$1.log" 2>&1 &
    E2E_PIDS+=($!)
    exec {fifo}<>"$E2E_ROOT/$1"
    read -r -t "$E2E_WAIT" -u "$fifo" bus_address
    exec {fifo}<&-
    [[ -n "$bus_address" ]] || e2e_fail "the $1 did not start: $(cat "$E2E_ROOT/$1.log")"
    printf -v "$2" '%s' "$bus_address"
}

# A bare X server and a session bus of the test's own; XDG_CURRENT_DESKTOP as the desktop's
# session sets it.
real_desktop_start_session() {
    E2E_LIFETIME=${E2E_LIFETIME:-110}
    e2e_start_xvfb
    local address
    real_desktop_start_bus session-bus address
    export DBUS_SESSION_BUS_ADDRESS="$address" XDG_CURRENT_DESKTOP="$1"
    unset GSETTINGS_BACKEND
    e2e_note "display $DISPLAY, a session bus of its own, XDG_CURRENT_DESKTOP=$1"
}

# Starts one of the desktop's programs; its output goes to NAME.log.
real_desktop_run() {
    local name=$1
    shift
    # The log is there before the program starts, so that a follower of it can start at once.
    : >"$E2E_ROOT/$name.log"
    timeout "$E2E_LIFETIME" "$@" >>"$E2E_ROOT/$name.log" 2>&1 &
    E2E_PIDS+=($!)
    REAL_DESKTOP_PIDS+=("$name:$!")
}

# Waits for a window of the class to be mapped: the program has come up.
real_desktop_wait_window() {
    e2e_search_window --class "$1" >/dev/null ||
        e2e_fail "no window of class $1 appeared: $(tail -n 5 "$E2E_ROOT"/*.log)"
}

real_desktop_expect_running() {
    local entry name
    for entry in "${REAL_DESKTOP_PIDS[@]}"; do
        name=${entry%%:*}
        kill -0 "${entry#*:}" 2>/dev/null && continue
        e2e_fail "$name ended: $(tail -20 "$E2E_ROOT/$name.log")"
    done
    session_expect_running
    e2e_note "the desktop's programs and backdrop-session still run"
}

# The screenshot of the root window equals the composition of win.ini as it is now. The desktop
# redraws in its own time after a change: the screen is taken again until it matches, or the time
# limit turns the wait into a failure, which keeps both pictures.
real_desktop_expect_shown() {
    local what=$1 differing="" deadline=$((SECONDS + E2E_WAIT))
    (cd "$E2E_WINDOWS" && "$PAINT_DESKTOP" --compose "$E2E_ROOT/expected.png") ||
        e2e_fail "$what: cannot compose the desktop"
    while ((SECONDS < deadline)); do
        import -window root "$E2E_ROOT/shown.png" || e2e_fail "$what: no screenshot"
        differing=$(compare -metric AE "$E2E_ROOT/expected.png" "$E2E_ROOT/shown.png" null: 2>&1)
        if [[ "$differing" == 0 ]]; then
            e2e_note "$what: the screen is the composition, pixel for pixel"
            return 0
        fi
    done
    local kept
    kept="${TMPDIR:-/tmp}/real-desktop-$(basename "$0" .sh)"
    mkdir -p "$kept" && cp "$E2E_ROOT/expected.png" "$E2E_ROOT/shown.png" "$kept/"
    e2e_fail "$what: $differing pixels differ from the composition (pictures kept in $kept)"
}

# The rounds every desktop goes through, backdrop-session running: the editor's OK with a new
# pattern, a wallpaper written to win.ini (tiled) that the session follows, the Desktop window's
# OK with it centred. Each time the screen shows exactly the composition.
real_desktop_rounds() {
    e2e_patternpad_ok_with_weave
    real_desktop_expect_shown "after the editor's OK with a pattern"

    cp "$E2E_DIR/../../demo/RINGS.BMP" "$E2E_WINDOWS/" || e2e_fail "no demo wallpaper"
    session_write_ini win.ini Desktop Wallpaper RINGS.BMP Desktop TileWallPaper 1
    real_desktop_expect_shown "after win.ini got a tiled wallpaper, which the session follows"

    e2e_start "$BACKDROP"
    local desktop
    # The desktop program's own window is titled "Desktop" too.
    desktop=$(E2E_WINDOW_CLASS=backdrop e2e_open_window "Desktop") || exit 1
    e2e_click "$desktop" "$DESKTOP_CENTER"
    e2e_click "$desktop" "$DESKTOP_OK"
    e2e_wait_exit
    e2e_expect_eq "win.ini [Desktop] TileWallPaper" "$(e2e_ini win.ini Desktop TileWallPaper)" 0
    real_desktop_expect_shown "after the Desktop window's OK with the wallpaper centred"
    real_desktop_expect_running
}
