#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A user's run on GNOME: the editor's OK and the Desktop window's OK give GNOME's settings a PNG
# whose pixels are what the X root shows, and a hundred OKs leave only the current pictures.
# GSettings keep their values in a keyfile under the session's own configuration folder.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"

command -v gsettings >/dev/null || e2e_fail "gsettings is missing (scripts/packages.txt lists it)"
command -v compare >/dev/null || e2e_fail "ImageMagick is missing (scripts/packages.txt lists it)"

# A hundred round trips through the editor take longer than one window's test.
E2E_LIFETIME=280
e2e_start_session
unset BACKDROP_DESKTOP
export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile
pictures="$XDG_DATA_HOME/backdrop"

background() {
    gsettings get org.gnome.desktop.background "$1" || e2e_fail "gsettings cannot read $1"
}

# The file GNOME is told to show, which must exist.
named_picture() {
    local uri path
    uri=$(background picture-uri)
    uri=${uri#\'}
    uri=${uri%\'}
    [[ "$uri" == file://* ]] || e2e_fail "picture-uri is not a file: \"$uri\""
    path=${uri#file://}
    [[ -f "$path" ]] || e2e_fail "picture-uri names $path, which does not exist"
    echo "$path"
}

# The number of pixels that differ between a picture and the root window's part at "x y".
differing_pixels() {
    local picture=$1 size
    size=$(identify -format '%wx%h' "$picture") || e2e_fail "$picture is no picture"
    import -window root -crop "$size+0+0" +repage "$E2E_ROOT/root.png" || e2e_fail "no screenshot"
    compare -metric AE "$picture" "$E2E_ROOT/root.png" null: 2>&1
}

e2e_note "the editor's OK with a pattern"
e2e_fresh_windows_dir windows
e2e_patternpad_ok_with_weave
e2e_expect_eq "win.ini [Desktop] Pattern" "$(e2e_ini win.ini Desktop Pattern)" "$E2E_WEAVE"
# GNOME scales a small tile: it gets the whole screen's picture, spanned 1:1.
tile=$(named_picture) || exit 1
e2e_expect_eq "the picture's size" "$(identify -format '%wx%h' "$tile")" "1024x768"
e2e_expect_eq "picture-options" "$(background picture-options)" "'spanned'"
e2e_expect_eq "pixels unlike the X root's" "$(differing_pixels "$tile")" "0"
e2e_expect_eq "set cell (0, 0)" "$(convert "$tile" -format '%[hex:p{0,0}]' info:)" "000000"

e2e_note "the Desktop window's OK with a centred wallpaper"
cp "$E2E_DIR/../../demo/RINGS.BMP" "$E2E_WINDOWS/" || e2e_fail "no demo wallpaper"
sed -i 's/^Wallpaper=.*\r$/Wallpaper=RINGS.BMP\r/' "$E2E_WINDOWS/win.ini"
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
whole=$(named_picture) || exit 1
e2e_expect_eq "the picture's size" "$(identify -format '%wx%h' "$whole")" "1024x768"
e2e_expect_eq "picture-options" "$(background picture-options)" "'spanned'"
e2e_expect_eq "pixels unlike the X root's" "$(differing_pixels "$whole")" "0"
[[ ! -e "$tile" ]] || e2e_fail "the first picture, no longer named, is still there"

e2e_note "a hundred OKs of the editor, each with a new pattern added"
e2e_start "$BACKDROP"
desktop=$(e2e_open_window "Desktop") || exit 1
E2E_QUIET=1
for ((ok = 0; ok < 100; ok++)); do
    E2E_STEP="OK $ok"
    e2e_click "$desktop" "$DESKTOP_EDIT_PATTERN"
    editor=$(e2e_window "Desktop - Edit Pattern") || exit 1
    e2e_wait_active "$editor"
    e2e_replace_text "$editor" "$EDITOR_NAME_BOX" "Pattern $ok"
    e2e_click "$editor" "$(editor_cell $((ok % 8)) $((ok / 8 % 8)))"
    e2e_click "$editor" "$EDITOR_ADD"
    e2e_click "$editor" "$EDITOR_OK"
    e2e_wait_active "$desktop"
done
E2E_QUIET= E2E_STEP=
e2e_click "$desktop" "$DESKTOP_OK"
e2e_wait_exit
named=$(named_picture) || exit 1
count=$(find "$pictures" -mindepth 1 | wc -l)
((count <= 3)) || e2e_fail "$count files in $pictures after a hundred OKs: $(ls "$pictures")"
e2e_note "$count picture(s) left, the one named among them: $(basename "$named")"
