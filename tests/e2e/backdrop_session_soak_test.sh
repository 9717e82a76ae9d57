#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A soak: 1,000 win.ini writes in bursts of ten, as OK writes its keys, while backdrop-session
# runs. Each burst, however often it changes the pattern, gives one repaint, showing the burst's
# last pattern; the session's memory stays flat and the X server's resources stay as they were.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=desktop_root.sh
source "$E2E_DIR/desktop_root.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"

readonly bursts=100 teal=008080

session_require_tools
e2e_start_session
e2e_fresh_windows_dir windows
session_spy_root
# Under the address sanitizer freed memory is held back for a while; here it must be reused at
# once, so that the memory measured is the program's own. Other builds ignore this.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0"
session_start_painted

# Burst n writes ten keys one after the other, the pattern four times; the last pattern differs
# from the burst before's. The file's versions are made first, so that the writes come as close
# together as OK's, and outside the followed directory: made beside win.ini, they would be changes
# the session sees, and on a busy machine their making would stretch the burst to its longest wait,
# which then ends it in the middle of the renames.
last_pattern() {
    echo "$(($1 % 200 + 1)) 0 255 0 $(($1 % 7)) 0 0 0"
}
burst() {
    local n=$1 file=$E2E_WINDOWS/win.ini version=$E2E_ROOT/versions/win.ini i
    local -a writes=(
        "Desktop Pattern 255_255_255_255_0_0_0_0" "windows BorderWidth $((n % 9 + 1))"
        "Desktop Pattern 1_2_3_4_5_6_7_8" "Desktop TileWallPaper $((n % 2))"
        "Desktop IconSpacing $((70 + n % 5))" "Desktop Pattern 170_85_170_85_170_85_170_85"
        "windows CursorBlinkRate $((300 + n))" "Desktop GridGranularity $((n % 4))"
        "Desktop Wallpaper (None)" "Desktop Pattern $(last_pattern "$n" | tr ' ' _)"
    )
    mkdir -p "${version%/*}"
    cp "$file" "$version.0"
    for ((i = 0; i < 10; i++)); do
        read -r section key value <<<"${writes[i]}"
        session_ini_version "$version.$i" "$version.$((i + 1))" "$section" "$key" "${value//_/ }"
    done
    # One process renames them, so that a busy machine cannot put a pause between two writes.
    perl -e 'for my $i (1 .. 10) { rename("$ARGV[0].$i", $ARGV[1]) or die "$!\n" }' \
        "$version" "$file" || e2e_fail "cannot replace win.ini"
    rm -f "$version.0"
}

# One burst's repaint is the next change of the root's pixmap, names the pixmap the root has now
# and shows the burst's last pattern. A second repaint of a burst would be taken for the next
# burst's, which then shows another pattern.
expect_one_repaint() {
    local n=$1 pixmap shown
    pixmap=$(session_next_paint) || exit 1
    read -r shown _ <<<"$("$X_ROOT_PROBE" properties)"
    [[ "$shown" == "$pixmap" ]] ||
        e2e_fail "burst $n: the repaint named pixmap $pixmap, the root has $shown"
    local points=(0 0 1 0 2 0 7 0 0 2 6 2 7 2 1 4 5 4) expected=() i root
    for ((i = 0; i < ${#points[@]}; i += 2)); do
        expected+=("$(pattern_pixel "$(last_pattern "$n")" "$teal" "${points[i]}" "${points[i + 1]}")")
    done
    root=$(e2e_root_pixels "${points[@]}" | tr '\n' ' ') || exit 1
    [[ "$root" == "${expected[*]} " ]] ||
        e2e_fail "burst $n: the root shows $root, not the burst's last pattern"
}

# Two first bursts settle what the session keeps for good: the settings property, and the heap
# the C library serves a screen-sized picture from once the first one, given back, has taught it
# that pictures of that size come and go.
for n in 1000 1001; do
    burst "$n"
    expect_one_repaint "$n"
done
rss_before=$(session_rss) || e2e_fail "cannot read the session's memory"
resources_before=$("$SESSION_PROBE" resources) || e2e_fail "cannot read the server's resources"

for ((n = 1; n <= bursts; n++)); do
    burst "$n"
    expect_one_repaint "$n"
done
e2e_note "$((bursts * 10)) writes in $bursts bursts: $bursts repaints"

rss_after=$(session_rss) || e2e_fail "cannot read the session's memory"
e2e_note "resident memory of backdrop-session: $rss_before kB before, $rss_after kB after"
((rss_after - rss_before < 1024)) ||
    e2e_fail "the session's memory grew by $((rss_after - rss_before)) kB"
resources_after=$("$SESSION_PROBE" resources) || e2e_fail "cannot read the server's resources"
e2e_note "X resources before: $(echo "$resources_before" | tr '\n' ' ')"
e2e_expect_eq "the X server's resources after the soak" "$resources_after" "$resources_before"
e2e_expect_root_pattern "after the soak" "$(last_pattern "$bursts")" "$teal"
session_expect_running
