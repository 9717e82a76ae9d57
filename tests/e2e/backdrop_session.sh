# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by backdrop-session's end-to-end tests, after session.sh: the session program started
# in the Windows directory, the root's repaints as events, profile writes made as the programs
# make them.

SESSION_PID=""  # the backdrop-session under test
SESSION_SPY=""  # the descriptor that carries a line for every change of the root's pixmap

session_require_tools() {
    [[ -x "${BACKDROP_SESSION:-}" ]] ||
        e2e_fail "BACKDROP_SESSION does not name the built program: ${BACKDROP_SESSION:-}"
    [[ -x "${SESSION_PROBE:-}" ]] || e2e_fail "SESSION_PROBE does not name the built tool"
    command -v xset >/dev/null || e2e_fail "xset is missing (x11-xserver-utils)"
}

# From now on every change of _XROOTPMAP_ID is a line on SESSION_SPY, in place of an earlier
# spy's. (xprop -spy cannot do it: it gives up on a property that was never set.)
session_spy_root() {
    local line
    [[ -z $SESSION_SPY ]] || exec {SESSION_SPY}<&-
    exec {SESSION_SPY}< <(exec timeout --foreground "$E2E_LIFETIME" "$SESSION_PROBE" root-changes)
    E2E_PIDS+=($!)
    read -r -t "$E2E_WAIT" -u "$SESSION_SPY" line
    [[ "$line" == ready ]] || e2e_fail "cannot watch the root's pixmap"
}

# Waits for the next change of the root's pixmap and prints the pixmap now named.
session_next_paint() {
    local line
    read -r -t "$E2E_WAIT" -u "$SESSION_SPY" line ||
        e2e_fail "the root was not painted; backdrop-session said: $(cat "$E2E_ROOT/session.log")"
    echo "${line##* }"
}

# Starts backdrop-session in the Windows directory; its standard error goes to session.log.
session_start() {
    (cd "$E2E_WINDOWS" && exec timeout --foreground "$E2E_LIFETIME" "$BACKDROP_SESSION" \
        >"$E2E_ROOT/session.log" 2>&1) &
    SESSION_PID=$!
    E2E_PIDS+=("$SESSION_PID")
}

# Starts it and waits for its first painting of the desktop: then it watches everything.
session_start_painted() {
    session_start
    session_next_paint >/dev/null || exit 1
    e2e_note "backdrop-session painted the desktop"
}

session_expect_running() {
    kill -0 "$SESSION_PID" 2>/dev/null || e2e_fail "backdrop-session ended: $(cat "$E2E_ROOT/session.log")"
}

# Sets keys of a profile file the way the programs write: a new file renamed over the old one.
# Arguments: file, then section key value triples. Keys are matched without regard to case.
session_write_ini() {
    session_ini_version "$E2E_WINDOWS/$1" "$E2E_WINDOWS/$1.new" "${@:2}"
    mv "$E2E_WINDOWS/$1.new" "$E2E_WINDOWS/$1" || e2e_fail "cannot replace $1"
}

# The profile file `from` with the keys changed, as the file `to`.
session_ini_version() {
    local from=$1 to=$2
    shift 2
    local -a changes=("$@")
    awk -v changes="$(printf '%s\n' "${changes[@]}")" '
        BEGIN {
            n = split(changes, c, "\n")
            for (i = 1; i + 2 <= n; i += 3) {
                key = tolower(c[i]) SUBSEP tolower(c[i + 1])
                value[key] = c[i + 2]; name[key] = c[i + 1]; section[key] = c[i]
            }
        }
        function flush(   k) {
            for (k in value) if (!(k in done) && split(k, p, SUBSEP) && p[1] == current) {
                print name[k] "=" value[k]; done[k] = 1
            }
        }
        /^\[/ { flush(); current = tolower(substr($0, 2, index($0, "]") - 2)); print; next }
        index($0, "=") {
            k = current SUBSEP tolower(substr($0, 1, index($0, "=") - 1))
            if (k in value) { if (!(k in done)) print name[k] "=" value[k]; done[k] = 1; next }
        }
        { print }
        END {
            flush()
            for (k in value) if (!(k in done)) {
                if (!(section[k] in added)) print "[" section[k] "]"
                added[section[k]] = 1
                print name[k] "=" value[k]; done[k] = 1
            }
        }' "$from" >"$to" || e2e_fail "cannot write $to"
}

# The session's resident memory in kilobytes (it runs as the child of its time limit).
session_rss() {
    local pid
    pid=$(pgrep -P "$SESSION_PID") || return 1
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
}

# A screen saver that never ends by itself: it reports its process id and its arguments, each in
# brackets, through the FIFO saver-started, notes each start in starts.log, and then waits for a
# writer that never comes.
session_add_hanging_saver() {
    local name=$1
    cat >"$E2E_WINDOWS/$name" <<'SAVER'
#!/bin/sh
echo "$$" >>starts.log
printf '%s ' "$$" >saver-started.new
printf '[%s]' "$@" >>saver-started.new
cat saver-started.new >saver-started
exec 3<never-written
SAVER
    chmod +x "$E2E_WINDOWS/$name"
    [[ -p "$E2E_WINDOWS/saver-started" ]] || mkfifo "$E2E_WINDOWS/saver-started"
    [[ -p "$E2E_WINDOWS/never-written" ]] || mkfifo "$E2E_WINDOWS/never-written"
}

# Waits until a saver reports its start; prints "PID [ARGUMENTS]".
session_saver_started() {
    local report
    report=$(timeout "$E2E_WAIT" cat "$E2E_WINDOWS/saver-started") ||
        e2e_fail "no screen saver was started; backdrop-session said: $(cat "$E2E_ROOT/session.log")"
    echo "$report"
}

# Waits until a process has ended and is gone (reaped by its parent).
session_wait_gone() {
    timeout "$E2E_WAIT" tail --pid="$1" -f /dev/null || e2e_fail "process $1 did not end"
}

session_starts() {
    if [[ -f "$E2E_WINDOWS/starts.log" ]]; then
        wc -l <"$E2E_WINDOWS/starts.log"
    else
        echo 0
    fi
}

# Waits, one repaint at a time, until the root shows a pattern in the desktop colour (the root's
# pixel at a few points tells). Other programs may paint in between.
session_wait_root_pattern() {
    local pattern=$1 colour=$2 points=(0 0 1 0 2 0 3 1 5 2 7 7) expected=() i shown
    for ((i = 0; i < ${#points[@]}; i += 2)); do
        expected+=("$(pattern_pixel "$pattern" "$colour" "${points[i]}" "${points[i + 1]}")")
    done
    for ((i = 0; i < 10; i++)); do
        shown=$(e2e_root_pixels "${points[@]}" | tr '\n' ' ') || exit 1
        [[ "$shown" == "${expected[*]} " ]] && return 0
        session_next_paint >/dev/null || exit 1
    done
    e2e_fail "the root does not show the pattern $pattern: $shown"
}
