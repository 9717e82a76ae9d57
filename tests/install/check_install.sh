#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a build into a temporary prefix and checks what a Linux desktop needs of it: the
# programs, a valid desktop entry, an icon at every size and AppStream metainfo for each, manual
# pages that render cleanly and describe every environment variable the programs read, and the
# default Windows directory that a first start is seeded from. Then the same as a Debian package:
# built, clean for lintian, installed into a throw-away root, run from there and removed again.
#
# usage: check_install.sh <cmake> <cpack> <build directory> <source directory>
set -uo pipefail

if (($# != 4)); then
    echo "usage: $0 <cmake> <cpack> <build directory> <source directory>" >&2
    exit 2
fi
cmake_command=$1
cpack_command=$2
build=$3
source=$4

programs=(backdrop patternpad)
icon_sizes=(16 32 48 64 128 256)
faults=0

fault() {
    echo "FAULT: $*" >&2
    faults=$((faults + 1))
}

# The tools the checks use, with the Debian package that brings each.
xdg_autostart=/usr/lib/x86_64-linux-gnu/openbox-xdg-autostart
[[ -x $xdg_autostart ]] || xdg_autostart=$(command -v openbox-xdg-autostart)
if [[ ! -x $xdg_autostart ]] || ! /usr/bin/python3 -c 'import xdg' 2>/dev/null; then
    echo "FAULT: openbox-xdg-autostart is missing; install the Debian packages openbox and python3-xdg" >&2
    exit 1
fi
for tool in desktop-file-validate:desktop-file-utils man:man-db lexgrog:man-db \
    identify:imagemagick ldd:libc-bin appstreamcli:appstream lintian:lintian dpkg-deb:dpkg \
    dpkg-shlibdeps:dpkg-dev nm:binutils c++filt:binutils; do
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
libexecdir=$(cached_dir LIBEXECDIR libexec)
libdir=$(cached_dir LIBDIR lib)
windows_dir=$datadir/backdrop/windows
# The default Windows directory: the demo's profile files and pictures, and its saver.
default_files=()
while read -r file; do
    default_files+=("${file##*/}")
done < <(find "$source/demo" -maxdepth 1 -type f \( -name '*.ini' -o -name '*.BMP' \) | sort)
saver_name=$(sed -n 's/\r$//; s/^SCRNSAVE\.EXE=//Ip' "$source/demo/system.ini")

work=$(mktemp -d "${TMPDIR:-/tmp}/install-check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

# Every install is made with a throw-away home, so that no autostart entry reaches the user's.
mkdir -p "$work/nobody"
if ! HOME="$work/nobody" "$cmake_command" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAULT: cmake --install $build --prefix <temporary> failed (output above)" >&2
    exit 1
fi

# A window program's AppStream id, which names its desktop entry and its metainfo file.
app_id() {
    case $1 in
    backdrop) echo io.github.backdrop_desktop.Backdrop ;;
    patternpad) echo io.github.backdrop_desktop.Patternpad ;;
    esac
}
metainfo_name() {
    echo "$(app_id "$1").metainfo.xml"
}

# The files of an install under a prefix, one relative path a line, sorted.
installed_files() {
    (cd "$1" && find . ! -type d | sed 's|^\./||' | sort)
}

# Exactly these files, so that nothing is missing and nothing else (a test program, a library)
# comes along.
expected=$work/expected
installed=$work/installed
{
    for file in "${default_files[@]}" "$saver_name"; do
        echo "$windows_dir/$file"
    done
    echo "$libexecdir/backdrop/drift"
    # What the programs load at their first delivery: GSettings, D-Bus and the picture decoder.
    echo "$libdir/backdrop/modules/desktop-services.so"
    # The session program: its autostart entry in place of a menu entry and an icon.
    echo "$bindir/backdrop-session"
    echo "$sysconfdir/xdg/autostart/backdrop-session.desktop"
    echo "$sysconfdir/sway/config.d/backdrop-session"
    echo "$mandir/man1/backdrop-session.1"
} >"$work/expected-shared"
for program in "${programs[@]}"; do
    echo "$bindir/$program"
    echo "$datadir/applications/$(app_id "$program").desktop"
    echo "$datadir/icons/hicolor/scalable/apps/$program.svg"
    for size in "${icon_sizes[@]}"; do
        echo "$datadir/icons/hicolor/${size}x$size/apps/$program.png"
    done
    echo "$mandir/man1/$program.1"
    echo "$datadir/metainfo/$(metainfo_name "$program")"
done | sort - "$work/expected-shared" >"$expected"
installed_files "$prefix" >"$installed"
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

# The desktop services module: its libraries resolve, and each program exports every function
# of the program's own code that the module calls, or opening it would fail at the first delivery.
module=$prefix/$libdir/backdrop/modules/desktop-services.so
if [[ -f $module ]]; then
    if ! ldd "$module" >"$work/ldd" 2>&1 || grep -q 'not found' "$work/ldd"; then
        fault "$libdir/backdrop/modules/desktop-services.so has libraries that do not resolve:"
        sed 's/^/    /' "$work/ldd" >&2
    fi
    # C++ names without a version are this build's own; versioned ones come from libstdc++.
    nm -D --undefined-only "$module" | awk '$2 ~ /^_Z/ && $2 !~ /@/ { print $2 }' | sort -u >"$work/module-calls"
    [[ -s $work/module-calls ]] || fault "desktop-services.so calls nothing of the programs: nm read nothing"
    for program in "${programs[@]}" backdrop-session; do
        [[ -f $prefix/$bindir/$program ]] || continue
        nm -D --defined-only "$prefix/$bindir/$program" | awk '{ print $3 }' | sort -u >"$work/exports"
        comm -23 "$work/module-calls" "$work/exports" >"$work/unexported"
        if [[ -s $work/unexported ]]; then
            fault "$bindir/$program does not export what desktop-services.so calls:"
            c++filt <"$work/unexported" | sed 's/^/    /' >&2
        fi
    done
fi

# The value of a key of the [Desktop Entry] group.
entry_value() {
    awk -F= -v key="$2" '
        /^\[/ { in_group = ($0 == "[Desktop Entry]"); next }
        in_group && $1 == key { print substr($0, index($0, "=") + 1); exit }
    ' "$1"
}

# Desktop entries: valid without errors, warnings or hints; they start the installed program by
# its whole path (the prefix is no system program folder) and name the installed icon.
for program in "${programs[@]}"; do
    entry=$prefix/$datadir/applications/$(app_id "$program").desktop
    [[ -f $entry ]] || continue
    if ! desktop-file-validate "$entry" >"$work/validate" 2>&1 || [[ -s $work/validate ]]; then
        fault "$program.desktop does not pass desktop-file-validate:"
        sed 's/^/    /' "$work/validate" >&2
    fi
    exec_line=$(entry_value "$entry" Exec)
    if [[ "$exec_line" != "$prefix/$bindir/$program" ]]; then
        fault "$program.desktop: Exec=$exec_line does not start $prefix/$bindir/$program"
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
    [[ "$(entry_value "$autostart" Exec)" == "$prefix/$bindir/backdrop-session" ]] ||
        fault "backdrop-session.desktop: Exec=$(entry_value "$autostart" Exec)"
    [[ "$(entry_value "$autostart" NoDisplay)" == true ]] ||
        fault "backdrop-session.desktop is shown in menus"
fi
# sway's snippet starts the installed session program, and nothing else.
snippet=$prefix/$sysconfdir/sway/config.d/backdrop-session
if [[ -f $snippet ]]; then
    [[ "$(grep -v '^[[:space:]]*\(#\|$\)' "$snippet")" == "exec backdrop-session" ]] ||
        fault "sway/config.d/backdrop-session: $(grep -v '^#' "$snippet")"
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

# Icons on a dark panel: at the sizes a panel shows, the icon's outline (the pixels it covers
# beside pixels it leaves clear or the image's edge) must stand apart from the panel's colour
# (#202124), or its shape is lost there.
for program in "${programs[@]}"; do
    for size in 16 32; do
        png=$prefix/$datadir/icons/hicolor/${size}x$size/apps/$program.png
        [[ -f $png ]] || continue
        # A line reads "x,y: (red,green,blue,alpha)  #rrggbbaa  name". Covered: at least half
        # opaque. Standing apart: lightness 40 or more (of 255) from the panel's 33. The result
        # is the share of the outline that stands apart, in per cent.
        visible=$(convert "$png" -depth 8 txt:- 2>/dev/null | awk -F'[(),:]' '
            NR > 1 {
                x = $1 + 0; y = $2 + 0
                covered[x, y] = $7 + 0 >= 128
                lightness = 0.2126 * $4 + 0.7152 * $5 + 0.0722 * $6
                apart[x, y] = lightness - 33 >= 40 || 33 - lightness >= 40
                if (x > size) size = x
            }
            END {
                for (key in covered) {
                    if (!covered[key]) continue
                    split(key, at, SUBSEP)
                    edge = 0
                    for (d = 0; d < 4; d++) {
                        nx = at[1] + (d == 0) - (d == 1); ny = at[2] + (d == 2) - (d == 3)
                        if (nx < 0 || ny < 0 || nx > size || ny > size || !covered[nx, ny]) edge = 1
                    }
                    if (edge) { outline++; shown += apart[key] }
                }
                print outline ? int(100 * shown / outline) : 0
            }')
        ((visible >= 90)) ||
            fault "${size}x$size/apps/$program.png: only $visible% of its outline shows on a dark panel"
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

# The default Windows directory: the demo's files as they are, and the saver a link to the
# installed program, relative so that the whole install can move.
for file in "${default_files[@]}"; do
    [[ -f $prefix/$windows_dir/$file ]] || continue
    cmp -s "$source/demo/$file" "$prefix/$windows_dir/$file" ||
        fault "$windows_dir/$file differs from demo/$file"
done
# Among the pictures, some as large as a screen, which the programs' decoder reads.
screen_sized=0
for file in "${default_files[@]}"; do
    [[ $file == *.BMP && -f $prefix/$windows_dir/$file ]] || continue
    read -r width height < <(identify -format '%w %h' "$prefix/$windows_dir/$file")
    ((width >= 1920 && height >= 1080)) && screen_sized=$((screen_sized + 1))
done
((screen_sized >= 2)) || fault "the default directory has $screen_sized screen-sized picture(s)"
saver=$prefix/$windows_dir/$saver_name
if [[ -L $saver ]]; then
    [[ "$(readlink "$saver")" != /* ]] || fault "$windows_dir/$saver_name links to an absolute path"
    [[ "$(readlink -f "$saver")" == "$(readlink -f "$prefix/$libexecdir/backdrop/drift")" ]] ||
        fault "$windows_dir/$saver_name does not lead to $libexecdir/backdrop/drift"
    [[ -x $saver ]] || fault "$windows_dir/$saver_name is not executable"
elif [[ -e $saver ]]; then
    fault "$windows_dir/$saver_name is not a link to the installed saver"
fi

# AppStream metainfo: valid without a complaint (the network is not asked), launching the
# installed desktop entry, showing screenshots that docs/screenshots/ holds.
for program in "${programs[@]}"; do
    metainfo=$prefix/$datadir/metainfo/$(metainfo_name "$program")
    [[ -f $metainfo ]] || continue
    # The one remark allowed: the ids' capital letter (io.github.backdrop_desktop.Backdrop),
    # which the pedantic check only advises against.
    if ! appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 ||
        ! grep -qE '^✔ Validation was successful(\.|: pedantic: 1)$' "$work/appstream" ||
        grep -E '^[EWIP]: ' "$work/appstream" | grep -qv ': cid-contains-uppercase-letter$'; then
        fault "$(basename "$metainfo") does not pass appstreamcli validate:"
        sed 's/^/    /' "$work/appstream" >&2
    fi
    grep -q "<id>$(app_id "$program")</id>" "$metainfo" ||
        fault "$(basename "$metainfo") does not have the id $(app_id "$program")"
    grep -q "<launchable type=\"desktop-id\">$(app_id "$program").desktop</launchable>" "$metainfo" ||
        fault "$(basename "$metainfo") does not launch $(app_id "$program").desktop"
    grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
        fault "$(basename "$metainfo") does not name the programs' licence GPL-3.0-or-later"
    grep -q "<metadata_license>CC0-1.0</metadata_license>" "$metainfo" ||
        fault "$(basename "$metainfo") does not name its own licence CC0-1.0"
    shots=$(sed -n 's|.*<image[^>]*>\([^<]*\)</image>.*|\1|p' "$metainfo")
    [[ -n $shots ]] || fault "$(basename "$metainfo") shows no screenshot"
    for shot in $shots; do
        [[ -f $source/docs/screenshots/${shot##*/} ]] ||
            fault "$(basename "$metainfo") shows ${shot##*/}, which docs/screenshots/ lacks"
    done
done

# First start, by the installed programs: run without a display they end at once (status 1,
# one line), but only after the profile directory is seeded, which is done first.
start_without_display() {
    local status=0
    (cd "$work/home" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME \
        HOME="$work/home" "$@" "$prefix/$bindir/backdrop" </dev/null >"$work/start.log" 2>&1) ||
        status=$?
    if ((status != 1)) || [[ $(wc -l <"$work/start.log") != 1 ]]; then
        fault "backdrop without a display: status $status, expected 1 and one line:"
        sed 's/^/    /' "$work/start.log" >&2
    fi
}
profile_dir=$work/home/.config/backdrop
profile_names() {
    (cd "$profile_dir" 2>/dev/null && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
}
mkdir -p "$work/home"
if [[ -x $prefix/$bindir/backdrop ]]; then
    start_without_display
    # Beside them, the hidden mark that they are defaults no one chose yet.
    want=$(printf '%s\n' .defaults-not-chosen "${default_files[@]}" "$saver_name" | LC_ALL=C sort)
    [[ "$(profile_names)" == "$want" ]] ||
        fault "a first start seeded $profile_dir with: $(profile_names | tr '\n' ' ')"
    for file in "${default_files[@]}"; do
        cmp -s "$source/demo/$file" "$profile_dir/$file" || fault "the seeded $file differs"
    done
    if [[ -L $profile_dir/$saver_name || ! -x $profile_dir/$saver_name ]]; then
        fault "the seeded $saver_name is not an executable copy of the saver"
    fi

    # A second start copies nothing: a file the user removed stays removed, and changed ones
    # stay changed.
    rm "$profile_dir/${default_files[0]}"
    echo "mine" >"$profile_dir/${default_files[1]}"
    start_without_display
    [[ ! -e $profile_dir/${default_files[0]} ]] || fault "a second start seeded again"
    [[ "$(cat "$profile_dir/${default_files[1]}")" == mine ]] || fault "a second start replaced a file"

    # A user's own files in another letter case are never replaced, and no second copy is made.
    rm -rf "$profile_dir" && mkdir -p "$profile_dir"
    for file in "${default_files[@]}"; do
        case $file in
        win.ini | control.ini) ;;
        *) echo "mine" >"$profile_dir/${file,,}" ;;
        esac
    done
    echo "mine" >"$profile_dir/${saver_name,,}"
    start_without_display
    for file in "${default_files[@]}" "$saver_name"; do
        case $file in
        win.ini | control.ini) [[ -f $profile_dir/$file ]] || fault "$file was not seeded" ;;
        *)
            [[ ! -e $profile_dir/$file || $file == "${file,,}" ]] ||
                fault "$file was seeded beside the user's ${file,,}"
            [[ "$(cat "$profile_dir/${file,,}")" == mine ]] || fault "the user's ${file,,} was replaced"
            ;;
        esac
    done

    # WINDIR set: that directory is the user's own and nothing is copied into it.
    rm -rf "$profile_dir"
    mkdir "$work/windows"
    start_without_display WINDIR="$work/windows"
    [[ -z "$(ls -A "$work/windows")" && ! -e $profile_dir ]] ||
        fault "a start with WINDIR set seeded: $(ls -A "$work/windows" "$profile_dir" 2>/dev/null | tr '\n' ' ')"
fi

# The README's install into a user's home: the autostart entry where the desktop's autostart
# reader finds it, the menu entry starting its program with a login's PATH that lacks the
# prefix's bin folder. It is removed again after the package below is made from the same build.
user_home=$work/user
mkdir -p "$user_home"
if ! HOME="$user_home" XDG_CONFIG_HOME="" "$cmake_command" --install "$build" --prefix "$user_home/.local" \
    >"$work/home-install.log" 2>&1; then
    cat "$work/home-install.log" >&2
    fault "cmake --install $build --prefix ~/.local failed (output above)"
fi
home_autostart=$user_home/.config/autostart/backdrop-session.desktop
[[ -f $home_autostart ]] || fault "the home install put no autostart entry in ~/.config/autostart"
[[ ! -e $user_home/.local/$sysconfdir/xdg ]] || fault "the home install made ~/.local/$sysconfdir/xdg"
listed=$(HOME="$user_home" XDG_CONFIG_HOME="$user_home/.config" XDG_CONFIG_DIRS="$work/no-system-config" \
    "$xdg_autostart" --list 2>&1)
[[ $listed == *"[*] Backdrop Session"*"Executes: $user_home/.local/$bindir/backdrop-session"* ]] ||
    fault "openbox-xdg-autostart does not list the home install's entry to be run: $listed"
for program in "${programs[@]}"; do
    entry=$user_home/.local/$datadir/applications/$(app_id "$program").desktop
    exec_line=$(entry_value "$entry" Exec)
    status=0
    said=$(cd "$user_home" && env -i HOME="$user_home" PATH=/usr/bin:/bin $exec_line </dev/null 2>&1) ||
        status=$?
    [[ $status == 1 && $said == "$program: cannot open a display"* ]] ||
        fault "the home install's $program.desktop (Exec=$exec_line) with PATH=/usr/bin:/bin: status $status, said: $said"
done

# The licence: the GPL's text at the root, and Debian's machine-readable copyright naming it and
# the metadata's CC0.
cmp -s "$source/COPYING" /usr/share/common-licenses/GPL-3 || fault "COPYING is not the GPL-3.0 text"
head -1 "$source/data/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fault "data/copyright is not in Debian's machine-readable format"
for license in GPL-3.0-or-later CC0-1.0; do
    grep -qx "License: $license" "$source/data/copyright" || fault "data/copyright does not give $license"
done

# The Debian package: built from the same build, its files those of the install (under /usr,
# manual pages compressed, with Debian's copyright and changelog), its dependencies computed.
package_dir=$work/package
if ! "$cpack_command" -G DEB --config "$build/CPackConfig.cmake" -B "$package_dir" \
    >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fault "cpack -G DEB failed (output above)"
fi
deb=$(find "$package_dir" -maxdepth 1 -name '*.deb' -print -quit)
if [[ -n $deb ]]; then
    echo "package: ${deb##*/}"
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/deb-files"
    # Under /usr, but what the install puts in etc/ in /etc; manual pages compressed.
    sed -e 's|^|usr/|' -e 's|^usr/etc/|etc/|' -e 's|\(/man[1-9]/.*\.[1-9]\)$|\1.gz|' "$expected" |
        cat - <(printf 'usr/share/doc/backdrop/%s\n' copyright changelog.gz) | sort >"$work/deb-expected"
    while read -r file; do fault "not in the package: $file"; done < <(comm -23 "$work/deb-expected" "$work/deb-files")
    while read -r file; do fault "in the package but not expected: $file"; done < <(comm -13 "$work/deb-expected" "$work/deb-files")
    sed 's/^/    /' "$work/deb-files"

    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for library in libc6 libqt6widgets6 libstdc++6 libglib2.0-0 libgdk-pixbuf-2.0-0; do
        [[ ",$depends," == *", $library ("* || ",$depends," == *",$library ("* ]] ||
            fault "the package's dependencies do not name $library: $depends"
    done

    if ! lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 ||
        grep -qE '^[EW]: ' "$work/lintian"; then
        fault "lintian finds errors or warnings in the package:"
        sed 's/^/    /' "$work/lintian" >&2
    fi

    # A throw-away root with an empty package database: installed, run, removed, and nothing of
    # the package left behind.
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    : >"$root/var/lib/dpkg/status"
    : >"$root/var/lib/dpkg/available"
    (cd "$root" && find . | sort) >"$work/root-before"
    if ! dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/dpkg.log" 2>&1; then
        fault "dpkg could not install the package into a throw-away root:"
        sed 's/^/    /' "$work/dpkg.log" >&2
    fi
    if version=$("$root/usr/bin/backdrop-session" --version 2>&1); then
        echo "from the package: $version"
        [[ $version == "backdrop-session "[0-9]* ]] ||
            fault "backdrop-session --version printed: $version"
    else
        fault "backdrop-session --version from the package failed: $version"
    fi
    # The window programs read no argument; run without a display they say so in one line and
    # end with status 1, which shows they load with the package's files.
    mkdir -p "$work/package-windows"
    for program in "${programs[@]}"; do
        status=0
        said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM WINDIR="$work/package-windows" \
            "$root/usr/bin/$program" --version 2>&1 </dev/null) || status=$?
        echo "from the package: $program: $said"
        [[ $status == 1 && $said == "$program: cannot open a display"* ]] ||
            fault "$program from the package: status $status, said: $said"
    done
    # The package's entries name the programs on the system's PATH.
    for entry in "usr/share/applications/$(app_id backdrop).desktop:backdrop" \
        "usr/share/applications/$(app_id patternpad).desktop:patternpad" \
        etc/xdg/autostart/backdrop-session.desktop:backdrop-session; do
        program=${entry#*:}
        entry=${entry%%:*}
        [[ "$(entry_value "$root/$entry" Exec)" == "$program" ]] ||
            fault "the package's $entry: Exec=$(entry_value "$root/$entry" Exec)"
    done

    # The README's removal line after the package was made: nothing of the home install is left
    # but the folders other programs share, and the package's files are all there.
    if ! "$cmake_command" -P "$build/uninstall.cmake" >"$work/uninstall.log" 2>&1; then
        cat "$work/uninstall.log" >&2
        fault "cmake -P $build/uninstall.cmake failed (output above)"
    fi
    # The profile the menu starts above seeded is the user's and stays.
    left=$(cd "$user_home" && find . ! -type d ! -path './.config/backdrop/*'
        find .local/$datadir/backdrop .local/$libexecdir/backdrop .local/$libdir/backdrop 2>/dev/null)
    [[ -z $left ]] || fault "left of the home install after its removal: $left"
    [[ -f $user_home/.config/backdrop/win.ini ]] || fault "the removal took the user's profile"
    while read -r file; do
        [[ -e $root$file || -L $root$file || -d $root$file ]] || fault "the removal took the package's $file"
    done < <(dpkg --root="$root" -L backdrop)

    if ! dpkg --root="$root" --force-not-root --purge backdrop >"$work/dpkg.log" 2>&1; then
        fault "dpkg could not remove the package:"
        sed 's/^/    /' "$work/dpkg.log" >&2
    fi
    # dpkg's own database files may remain; nothing else.
    (cd "$root" && find . | sort) | grep -v '^\./var/lib/dpkg/' |
        comm -13 <(grep -v '^\./var/lib/dpkg/' "$work/root-before") - >"$work/left"
    while read -r file; do fault "left after removing the package: $file"; done <"$work/left"
fi

if ((faults > 0)); then
    echo "install check: $faults fault(s) in the install of $build" >&2
    exit 1
fi
echo "install check: ${#programs[@]} programs installed with desktop entries, icons, manual pages"\
    "and metainfo, backdrop-session with its autostart entry and manual page, the default Windows"\
    "directory seeded on a first start, the package installed and removed cleanly"
