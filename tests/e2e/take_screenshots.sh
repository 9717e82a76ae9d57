#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots: each program on a fresh copy of demo/, under a private X server
# with openbox, its window cut out with its frame.
#
# usage: tests/e2e/take_screenshots.sh <build directory> [output directory]
# (the output directory defaults to docs/screenshots)
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

(($# >= 1)) || {
    echo "usage: $0 <build directory> [output directory]" >&2
    exit 2
}
build="$(cd "$1" && pwd)" || exit 2
export BACKDROP="$build/bin/backdrop" PATTERNPAD="$build/bin/patternpad"
root="$(cd "$E2E_DIR/../.." && pwd)"
out="${2:-$root/docs/screenshots}"
mkdir -p "$out" || e2e_fail "cannot make $out"
command -v import >/dev/null || e2e_fail "import is missing (ImageMagick)"

# A window as shown, frame included. Nothing outside the program tells when it has finished
# painting, so the window is taken until two takes in a row agree (not a test: a tool).
shoot() {
    local window=$1 file=$2 take previous="" i
    for i in $(seq 1 20); do
        take="$E2E_ROOT/take-$i.png"
        import -frame -window "$window" "$take" || e2e_fail "cannot take window $window"
        if [[ -n "$previous" ]] && cmp -s <(convert "$previous" rgb:-) <(convert "$take" rgb:-); then
            convert "$take" -strip -define png:compression-level=9 "$file" ||
                e2e_fail "cannot write $file"
            e2e_note "$file: $(stat -c %s "$file") bytes"
            return
        fi
        previous=$take
    done
    e2e_fail "window $window kept changing"
}

e2e_start_session
e2e_fresh_windows_dir "$root/demo"
# The demo screen saver, as ./run adds it, when it is built.
[[ -x "$build/bin/drift" ]] && cp "$build/bin/drift" "$E2E_WINDOWS/DRIFT.SCR"

e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
shoot "$desktop" "$out/backdrop.png"
e2e_click "$desktop" "$DESKTOP_EDIT_PATTERN"
editor=$(e2e_open_window "Desktop - Edit Pattern") || exit 1
shoot "$editor" "$out/editor.png"
e2e_click "$editor" "$EDITOR_CANCEL"
e2e_wait_active "$desktop"
e2e_click "$desktop" "$DESKTOP_CANCEL"
e2e_wait_exit

# patternpad with a catalogue pattern chosen, so that Change and Remove are offered.
e2e_start "$PATTERNPAD"
editor=$(e2e_open_window "Desktop - Edit Pattern") || exit 1
e2e_replace_text "$editor" "$EDITOR_NAME_BOX" Pinwheel
shoot "$editor" "$out/patternpad.png"
e2e_click "$editor" "$EDITOR_CANCEL"
e2e_wait_exit

# The desktop after the Desktop window's OK: the pattern with a centred picture on the root.
sed -i 's/^Wallpaper=.*\r\?$/Wallpaper=RINGS.BMP\r/; s/^TileWallPaper=.*\r\?$/TileWallPaper=0\r/' \
    "$E2E_WINDOWS/win.ini" || e2e_fail "cannot change win.ini"
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
import -window root "$E2E_ROOT/root.png" || e2e_fail "cannot take the root window"
convert "$E2E_ROOT/root.png" -strip -define png:compression-level=9 "$out/desktop.png" ||
    e2e_fail "cannot write $out/desktop.png"
e2e_note "$out/desktop.png: $(stat -c %s "$out/desktop.png") bytes"
