# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the Wayland end-to-end tests, after session.sh: a real headless sway with software
# rendering, started as an unprivileged user (it refuses root) in a directory of its own; the
# programs under test reach its socket by absolute path. Screenshots come from grim, one output
# at a time, and are compared with the picture tools/expect_output.py works out itself.

WL_SWAY_DIR=""   # sway's runtime directory, owned by the unprivileged user
WL_SWAY_PID=""
WL_USER=65534    # nobody, for a test run as root

wl_require_tools() {
    local tool
    for tool in sway swaybg swaymsg grim wtype setpriv convert identify timeout; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/packages-test.txt lists it)"
    done
    [[ -x /usr/bin/python3 ]] || e2e_fail "python3 is missing"
    [[ -x "${BACKDROP_SESSION:-}" ]] ||
        e2e_fail "BACKDROP_SESSION does not name the built program: ${BACKDROP_SESSION:-}"
}

# Starts sway with `count` headless outputs; the remaining arguments are lines of its
# configuration (output modes, places, scales). Returns once sway runs its start-up command.
wl_start_sway() {
    local count=$1
    shift
    wl_require_tools
    E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/wl-XXXXXX") || e2e_fail "no temporary directory"
    trap e2e_cleanup EXIT
    e2e_isolate_environment
    chmod 711 "$E2E_ROOT"
    WL_SWAY_DIR="$E2E_ROOT/sway"
    mkdir -m 700 "$WL_SWAY_DIR"
    mkfifo "$WL_SWAY_DIR/ready"
    {
        printf '%s\n' "$@"
        echo "exec sh -c 'echo ready >$WL_SWAY_DIR/ready'"
    } >"$WL_SWAY_DIR/config"
    [[ "$(id -u)" != 0 ]] || chown -R "$WL_USER:$WL_USER" "$WL_SWAY_DIR"

    # sway refuses to run as root: as root it runs as the unprivileged user.
    local as_user=()
    [[ "$(id -u)" != 0 ]] || as_user=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --clear-groups)
    env -i PATH="$PATH" HOME="$WL_SWAY_DIR" XDG_RUNTIME_DIR="$WL_SWAY_DIR" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_HEADLESS_OUTPUTS="$count" \
        timeout "$E2E_LIFETIME" "${as_user[@]}" sway -c "$WL_SWAY_DIR/config" \
        >"$E2E_ROOT/sway.log" 2>&1 &
    WL_SWAY_PID=$!
    E2E_PIDS+=("$WL_SWAY_PID")
    local fifo ready=""
    exec {fifo}<>"$WL_SWAY_DIR/ready"
    read -r -t "$E2E_WAIT" -u "$fifo" ready
    exec {fifo}<&-
    [[ "$ready" == ready ]] || e2e_fail "sway did not start: $(tail -5 "$E2E_ROOT/sway.log")"
    local socket
    socket=$(find "$WL_SWAY_DIR" -maxdepth 1 -type s -name 'wayland-*' | head -1)
    [[ -n "$socket" ]] || e2e_fail "sway made no Wayland socket"
    export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
    SWAYSOCK=$(find "$WL_SWAY_DIR" -maxdepth 1 -type s -name 'sway-ipc.*' | head -1)
    export SWAYSOCK
    export QT_QPA_PLATFORM=wayland
    e2e_note "sway on $WAYLAND_DISPLAY with $count outputs"
}

# The output's place in the layout, "X,Y", as sway reports it.
wl_output_origin() {
    swaymsg -t get_outputs -r | /usr/bin/python3 -c '
import json, sys
for output in json.load(sys.stdin):
    if output["name"] == sys.argv[1]:
        print("%d,%d" % (output["rect"]["x"], output["rect"]["y"]))' "$1"
}

# One screenshot of the output, kept as shot-OUTPUT.png.
wl_shoot() {
    grim -o "$1" "$E2E_ROOT/shot-$1.png" 2>"$E2E_ROOT/grim.log" ||
        e2e_fail "grim could not take $1: $(cat "$E2E_ROOT/grim.log")"
}

# Whether the output's last screenshot shows the picture the arguments describe (the options of
# tools/expect_output.py). Prints the comparison's verdict.
wl_shot_shows() {
    local output=$1
    shift
    /usr/bin/python3 "$E2E_DIR/tools/expect_output.py" "$E2E_ROOT/shot-$output.png" "$@"
}

wl_output_shows() {
    wl_shoot "$1"
    wl_shot_shows "$@"
}

# Takes screenshots until the output shows the picture, each a frame the compositor rendered
# after the one before; fails with the last difference when it does not within the wait.
wl_wait_output() {
    local what=$1 output=$2 verdict=""
    shift 2
    local deadline=$((SECONDS + E2E_WAIT))
    while ((SECONDS < deadline)); do
        verdict=$(wl_output_shows "$output" "$@") && {
            e2e_note "$what: $output shows it"
            return 0
        }
    done
    e2e_fail "$what: $output does not show the picture: $verdict; backdrop-session said: $(cat "$E2E_ROOT/session.log" 2>/dev/null)"
}

# Starts backdrop-session in the Windows directory, with the environment assignments given as
# arguments; its standard error goes to session.log.
wl_start_session() {
    (cd "$E2E_WINDOWS" && exec env "$@" timeout --foreground "$E2E_LIFETIME" "$BACKDROP_SESSION" \
        >"$E2E_ROOT/session.log" 2>&1) &
    SESSION_PID=$!
    E2E_PIDS+=("$SESSION_PID")
}
