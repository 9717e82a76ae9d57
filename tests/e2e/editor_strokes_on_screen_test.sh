#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor's painting tests on a real X server with a window manager: the window's pixels after
# every step of the strokes are read back from the server, not from the window's buffer, so the
# recorded grid and sample must be what reaches the screen through the X backing store.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"

[[ -x "${EDITOR_TESTS:-}" ]] || e2e_fail "EDITOR_TESTS does not name the built test program"
e2e_start_session
"$EDITOR_TESTS" --gtest_filter='StrokePixelsTest.*:PaintingTest.*' --gtest_brief=1 ||
    e2e_fail "the painting tests failed on $DISPLAY"
e2e_note "the strokes show the recorded pixels on $DISPLAY"
