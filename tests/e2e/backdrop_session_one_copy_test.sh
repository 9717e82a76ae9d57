#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies of backdrop-session released at one moment on one display: exactly one stays, every
# other ends by itself with its reason, many rounds of two and of five.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

readonly round_wait=20  # seconds a copy may live in a round; a copy that stays is ended then

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows

# The copies wait on one pipe and are let go together by one write.
mkfifo "$E2E_ROOT/gate"
exec {gate}<>"$E2E_ROOT/gate"

# Arguments: the round's name and the number of copies.
run_round() {
    local round="$1" copies="$2" i pid status ended=0 stayed=()
    local -A logs=()
    E2E_STEP="$round"
    # With --foreground the time limit passes its signal on to the copy alone. Without it, it
    # follows with SIGCONT to the copy and its group; a SIGCONT that lands while the ending copy's
    # leak check (the sanitizer build) is stopping its threads cancels that stop, and the check
    # waits for it forever.
    for ((i = 0; i < copies; i++)); do
        (read -r -u "$gate" _ && cd "$E2E_WINDOWS" &&
            exec timeout --foreground "$round_wait" "$BACKDROP_SESSION") 2>"$E2E_ROOT/copy-$i.log" &
        logs[$!]="$E2E_ROOT/copy-$i.log"
    done
    printf '%*s' "$copies" '' | tr ' ' '\n' >&"$gate"
    # All but one end by themselves; the one left is then still running.
    for ((i = 1; i < copies; i++)); do
        status=0
        wait -n -p pid "${!logs[@]}" || status=$?
        e2e_expect_eq "exit code of an extra copy" "$status" 0
        grep -Eq "already running|another copy took over" "${logs[$pid]}" ||
            e2e_fail "an extra copy ended without its reason: $(cat "${logs[$pid]}")"
        unset "logs[$pid]"
        ended=$((ended + 1))
    done
    for pid in "${!logs[@]}"; do
        kill -0 "$pid" 2>/dev/null && stayed+=("$pid")
    done
    if ((${#stayed[@]} != 1)); then
        # What each copy left said and how it ended tells a lost claim from a killed copy.
        for pid in "${!logs[@]}"; do
            status=running
            kill -0 "$pid" 2>/dev/null || { status=0 && wait "$pid" || status=$?; }
            echo "   copy $pid ($status; 124 is its time limit): $(cat "${logs[$pid]}")" >&2
        done
    fi
    e2e_expect_eq "copies still running" "${#stayed[@]}" 1
    kill -TERM "${stayed[@]}"
    status=0
    wait "${stayed[@]}" || status=$?
    e2e_expect_eq "exit code of the copy that stayed, after SIGTERM" "$status" 0
}

E2E_QUIET=${KEEP_QUIET-1}
for ((r = 1; r <= 30; r++)); do
    run_round "round $r of two" 2
done
for ((r = 1; r <= 20; r++)); do
    run_round "round $r of five" 5
done
E2E_QUIET=
e2e_note "one copy stayed in each of 30 rounds of two and 20 rounds of five"
