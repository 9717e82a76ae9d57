#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a Linux desktop needs of it: the two
# programs, a valid desktop entry and an icon at every size for each, and manual pages that
# render cleanly and describe every environment variable the programs read.
#
# usage: check_install.sh <cmake> <build directory> <source directory>
set -uo pipefail

if (($# != 3)); then
    echo "usage: $0 <cmake> <build directory> <source directory>" >&2
    exit 2
fi
cmake_command=$1
build=$2
source=$3

programs=(backdrop patternpad)
icon_sizes=(16 32 48 64 128 256)
faults=0

fault() {
    echo "FAULT: $*" >&2
    faults=$((faults + 1))
}

# The tools the checks use, with the Debian package that brings each.
for tool in desktop-file-validate:desktop-file-utils man:man-db lexgrog:man-db \
    identify:imagemagick ldd:libc-bin; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "FAULT: ${tool%%:*} is missing; install the Debian package ${tool#*:}" >&2
        exit 1
    fi
done

# The install directories as the build chose them (GNUInstallDirs caches them).
cached_dir() {
    local value
    value=$(sed -n "s/^CMAKE_INSTALL_$1:PATH=//p" "$build/CMakeCache.txt" 2>/dev/null)
    echo "${value:-$2}"
}
bindir=$(cached_dir BINDIR bin)
datadir=$(cached_dir DATADIR share)
mandir=$(cached_dir MANDIR share/man)
sysconfdir=$(cached_dir SYSCONFDIR etc)

work=$(mktemp -d "${TMPDIR:-/tmp}/install-check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

if ! "$cmake_command" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAULT: cmake --install $build --prefix <temporary> failed (output above)" >&2
    exit 1
fi

# Exactly these files, so that nothing is missing and nothing else (the demo screen saver, a
# test program, a library) comes along.
expected=$work/expected
installed=$work/installed
for program in "${programs[@]}"; do
    echo "$bindir/$program"
    echo "$datadir/applications/$program.desktop"
    echo "$datadir/icons/hicolor/scalable/apps/$program.svg"
    for size in "${icon_sizes[@]}"; do
        echo "$datadir/icons/hicolor/${size}x$size/apps/$program.png"
    done
    echo "$mandir/man1/$program.1"
done >"$expected"
# The session program: its autostart entry in place of a menu entry and an icon.
printf '%s\n' "$bindir/backdrop-session" "$sysconfdir/xdg/autostart/backdrop-session.desktop" \
    "$mandir/man1/backdrop-session.1" >>"$expected"
sort -o "$expected" "$expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$installed"
while read -r file; do
    fault "not installed: $file"
done < <(comm -23 "$expected" "$installed")
while read -r file; do
    fault "installed but not expected: $file"
done < <(comm -13 "$expected" "$installed")

# Programs: executable ELF files whose libraries all resolve. The window programs are not
# started: each stays open until its window is closed.
for program in "${programs[@]}" backdrop-session; do
    binary=$prefix/$bindir/$program
    [[ -e $binary ]] || continue
    if [[ ! -f $binary || ! -x $binary ]]; then
        fault "$bindir/$program is not an executable file"
        continue
    fi
    if [[ "$(head -c 4 "$binary" | od -An -c | tr -d ' ')" != '177ELF' ]]; then
        fault "$bindir/$program is not an ELF program"
        continue
    fi
    if ! ldd "$binary" >"$work/ldd" 2>&1 || grep -q 'not found' "$work/ldd"; then
        fault "$bindir/$program has libraries that do not resolve:"
        sed 's/^/    /' "$work/ldd" >&2
    fi
done

# The value of a key of the [Desktop Entry] group.
entry_value() {
    awk -F= -v key="$2" '
        /^\[/ { in_group = ($0 == "[Desktop Entry]"); next }
        in_group && $1 == key { print substr($0, index($0, "=") + 1); exit }
    ' "$1"
}

# Desktop entries: valid without errors, warnings or hints; they start the installed program
# and name the installed icon.
for program in "${programs[@]}"; do
    entry=$prefix/$datadir/applications/$program.desktop
    [[ -f $entry ]] || continue
    if ! desktop-file-validate "$entry" >"$work/validate" 2>&1 || [[ -s $work/validate ]]; then
        fault "$program.desktop does not pass desktop-file-validate:"
        sed 's/^/    /' "$work/validate" >&2
    fi
    exec_line=$(entry_value "$entry" Exec)
    if [[ "${exec_line%% *}" != "$program" ]]; then
        fault "$program.desktop: Exec=$exec_line does not start $program"
    fi
    if [[ "$exec_line" == *" "* ]]; then
        fault "$program.desktop: Exec=$exec_line passes arguments; the program takes none"
    fi
    if [[ "$(entry_value "$entry" Icon)" != "$program" ]]; then
        fault "$program.desktop: Icon=$(entry_value "$entry" Icon) is not the installed icon $program"
    fi
    if [[ "$(entry_value "$entry" Type)" != Application ]]; then
        fault "$program.desktop: Type is not Application"
    fi
done

# The autostart entry: valid, starts the installed session program without arguments, and shows
# in no menu.
autostart=$prefix/$sysconfdir/xdg/autostart/backdrop-session.desktop
if [[ -f $autostart ]]; then
    if ! desktop-file-validate "$autostart" >"$work/validate" 2>&1 || [[ -s $work/validate ]]; then
        fault "backdrop-session.desktop does not pass desktop-file-validate:"
        sed 's/^/    /' "$work/validate" >&2
    fi
    [[ "$(entry_value "$autostart" Exec)" == backdrop-session ]] ||
        fault "backdrop-session.desktop: Exec=$(entry_value "$autostart" Exec)"
    [[ "$(entry_value "$autostart" NoDisplay)" == true ]] ||
        fault "backdrop-session.desktop is shown in menus"
fi
session=$prefix/$bindir/backdrop-session
if [[ -x $session ]] && ! "$session" --version >/dev/null 2>&1; then
    fault "$bindir/backdrop-session --version fails"
fi

# Icons: the SVG, and PNGs of the right size that show something.
for program in "${programs[@]}"; do
    svg=$prefix/$datadir/icons/hicolor/scalable/apps/$program.svg
    if [[ -f $svg ]] && ! grep -q '<svg' "$svg"; then
        fault "$program.svg is not an SVG image"
    fi
    for size in "${icon_sizes[@]}"; do
        png=$prefix/$datadir/icons/hicolor/${size}x$size/apps/$program.png
        [[ -f $png ]] || continue
        # Width, height, format and the number of colours: an empty render has one.
        info=$(identify -format '%w %h %m %k' "$png" 2>/dev/null)
        read -r width height format colours <<<"$info"
        if [[ "${format:-}" != PNG ]]; then
            fault "${size}x$size/apps/$program.png is not a PNG image"
        elif [[ "$width" != "$size" || "$height" != "$size" ]]; then
            fault "${size}x$size/apps/$program.png is ${width}x$height"
        elif ((colours < 3)); then
            fault "${size}x$size/apps/$program.png is empty: $colours colour(s)"
        fi
    done
done

# The environment variables the programs read (their own sources, not the demo screen saver's
# and not Qt's own).
variables=$(cd "$source" && grep -rhoE '(^|[^[:alnum:]_])(secure_)?getenv\("[A-Za-z_][A-Za-z0-9_]*"' \
    pattern profile platform editor desktop system apps/backdrop apps/patternpad \
    apps/backdrop-session 2>/dev/null |
    sed -E 's/.*getenv\("([^"]*)"/\1/' | sort -u)
if [[ -z $variables ]]; then
    fault "found no environment variable read by the programs' sources under $source"
fi

# Manual pages: render without a warning, can be indexed by apropos, have the usual sections and
# describe every environment variable read.
for program in "${programs[@]}" backdrop-session; do
    page=$prefix/$mandir/man1/$program.1
    [[ -f $page ]] || continue
    if ! MANWIDTH=80 man -l --warnings=w "$page" >"$work/page" 2>"$work/man-errors" ||
        [[ -s $work/man-errors ]]; then
        fault "$program.1 does not render cleanly with man -l:"
        sed 's/^/    /' "$work/man-errors" >&2
    fi
    if ! whatis=$(lexgrog "$page" 2>&1) || [[ "$whatis" != *"\"$program - "* ]]; then
        fault "$program.1 has no NAME line for the whatis index: $whatis"
    fi
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES; do
        grep -qx "$section" "$work/page" || fault "$program.1 has no $section section"
    done
    environment=$(awk '/^ENVIRONMENT$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$work/page")
    for variable in $variables; do
        if ! grep -qw -- "$variable" <<<"$environment"; then
            fault "$program.1 does not describe $variable under ENVIRONMENT"
        fi
    done
done

if ((faults > 0)); then
    echo "install check: $faults fault(s) in the install of $build" >&2
    exit 1
fi
echo "install check: ${#programs[@]} programs installed with desktop entries, icons and manual pages," \
    "and backdrop-session with its autostart entry and manual page"
