#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A soak on sway: 100 setting changes while backdrop-session runs, each a burst of two writes as
# OK makes them, each shown on both outputs with one new buffer per output (its requests read
# from libwayland's own record of them). The session's memory stays flat, and the compositor
# holds as many of the session's buffers after them as before.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=wayland.sh
source "$E2E_DIR/wayland.sh"

readonly rounds=100
# Each change waits for the session's burst time and two screenshots: longer than a usual test.
E2E_LIFETIME=280

wl_start_sway 2 "output HEADLESS-1 mode 160x120 position 0 0" \
    "output HEADLESS-2 mode 96x64 position 160 0"
e2e_fresh_windows_dir windows
# Under the address sanitizer freed memory is held back for a while; here it must be reused at
# once, so that the memory measured is the program's own. Other builds ignore this.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0"
wl_start_session WAYLAND_DEBUG=client

# The session's shared-memory buffers as the compositor has them mapped.
sway_buffers() {
    local sway
    sway=$(pgrep -P "$WL_SWAY_PID") || e2e_fail "sway is not running"
    grep -c 'memfd:desktop' "/proc/$sway/maps"
}

pattern_of() {
    echo "$(($1 % 200 + 1)),0,255,0,$(($1 % 7)),0,0,0"
}
# The session's buffers attached to its surfaces so far.
attached() {
    grep -c 'wl_surface@[0-9]*\.attach(wl_buffer' "$E2E_ROOT/session.log"
}
change() {
    local n=$1
    local file=$E2E_WINDOWS/win.ini version=$E2E_ROOT/versions/win.ini
    # The versions are made outside the followed directory, so that their making is no part of
    # the burst the session sees.
    mkdir -p "${version%/*}"
    session_ini_version "$file" "$version.1" Desktop Pattern "255 0 255 0 255 0 255 0"
    session_ini_version "$version.1" "$version.2" Desktop Pattern "$(pattern_of "$n" | tr , ' ')" \
        windows BorderWidth $((n % 9 + 1))
    # One process renames both, so that a busy machine cannot put a pause between the writes.
    perl -e 'for my $i (1 .. 2) { rename("$ARGV[0].$i", $ARGV[1]) or die "$!\n" }' \
        "$version" "$file" || e2e_fail "cannot replace win.ini"
    wl_wait_output "change $n" HEADLESS-1 --pattern "$(pattern_of "$n")"
    wl_wait_output "change $n" HEADLESS-2 --pattern "$(pattern_of "$n")" --origin 160,0
}

# Two first changes settle what the session keeps for good: a spare buffer per output.
E2E_QUIET=1
for n in 1000 1001; do
    change "$n"
done
rss_before=$(session_rss) || e2e_fail "cannot read the session's memory"
buffers_before=$(sway_buffers)
attached_before=$(attached)
for ((n = 1; n <= rounds; n++)); do
    change "$n"
done
E2E_QUIET=
e2e_note "$rounds changes, each shown on both outputs"
e2e_expect_eq "buffers attached for $rounds bursts on two outputs" \
    "$(($(attached) - attached_before))" $((2 * rounds))

rss_after=$(session_rss) || e2e_fail "cannot read the session's memory"
e2e_note "resident memory of backdrop-session: $rss_before kB before, $rss_after kB after"
((rss_after - rss_before < 1024)) ||
    e2e_fail "the session's memory grew by $((rss_after - rss_before)) kB"
e2e_expect_eq "the session's buffers the compositor holds" "$(sway_buffers)" "$buffers_before"
((buffers_before <= 4)) || e2e_fail "the compositor holds $buffers_before buffers for two outputs"
session_expect_running
