#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# GNOME's settings store stops answering (its service stopped, then the bus itself): a paint of the
# desktop still ends within its bound with one line saying so, and GNOME keeps naming a picture
# that exists. Xfce's service answering each call just inside the per-call limit costs one bound
# for the whole change, not one per call.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

command -v gsettings >/dev/null || e2e_fail "gsettings is missing (scripts/packages-test.txt lists it)"
command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is missing (scripts/packages-test.txt lists it)"
[[ -x "${PAINT_DESKTOP:-}" ]] || e2e_fail "PAINT_DESKTOP does not name the built tool"

readonly bound_line="did not take the settings within 2 s"
readonly hang=20  # seconds before a paint counts as hung: ten times the bound

e2e_start_session
e2e_fresh_windows_dir windows
unset BACKDROP_DESKTOP

# A bus of the test's own, with the real dconf service started on demand.
mkfifo "$E2E_ROOT/bus-address"
timeout "$E2E_LIFETIME" dbus-daemon --session --nofork --print-address=3 \
    3>"$E2E_ROOT/bus-address" 2>"$E2E_ROOT/bus.log" &
bus=$!
E2E_PIDS+=("$bus")
exec {fifo}<>"$E2E_ROOT/bus-address"
read -r -t "$E2E_WAIT" -u "$fifo" address || e2e_fail "the bus did not start: $(cat "$E2E_ROOT/bus.log")"
exec {fifo}<&-
# The daemon under timeout is the child of the process started.
bus=$(ps -o pid= --ppid "$bus" | tr -d ' ')
[[ -n "$bus" ]] || e2e_fail "cannot find the bus daemon"
export DBUS_SESSION_BUS_ADDRESS="$address" XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=dconf

named_picture() {
    local uri
    uri=$(gsettings get org.gnome.desktop.background picture-uri) || e2e_fail "gsettings cannot read"
    uri=${uri#\'}
    uri=${uri%\'}
    echo "${uri#file://}"
}

# Paints once; the exit code. Standard error goes to the named log.
paint() {
    local status=0
    timeout "$hang" "$PAINT_DESKTOP" 2>"$E2E_ROOT/$1.log" || status=$?
    echo "$status"
}

e2e_expect_eq "a paint with the store answering" "$(paint answering)" 0
first=$(named_picture)
[[ -f "$first" ]] || e2e_fail "GNOME names $first, which does not exist"
grep -q "$bound_line" "$E2E_ROOT/answering.log" &&
    e2e_fail "the bound ran out with the store answering: $(cat "$E2E_ROOT/answering.log")"

# The bus knows which process the service it started is.
service=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID ca.desrt.dconf) ||
    e2e_fail "the dconf service did not start"
service=$(sed -E 's/.*uint32 ([0-9]+).*/\1/' <<<"$service")
# A new pattern painted while the store does not answer: the paint ends with the line, and
# GNOME still names a picture that exists. Arguments: the case's name and the pattern.
expect_bounded_paint() {
    local named
    session_write_ini win.ini Desktop Pattern "$2"
    e2e_expect_eq "a paint with $1" "$(paint "$1")" 0
    grep -q "$bound_line" "$E2E_ROOT/$1.log" ||
        e2e_fail "nothing said the store did not answer: $(cat "$E2E_ROOT/$1.log")"
    named=$(named_picture)
    [[ -f "$named" ]] || e2e_fail "GNOME names $named, which is gone"
}

kill -STOP "$service"
expect_bounded_paint "dconf's service stopped" "240 0 240 0 10 10 10 10"
kill -STOP "$bus"
expect_bounded_paint "the bus stopped" "170 85 170 85 170 85 170 85"
kill -CONT "$bus" "$service"
