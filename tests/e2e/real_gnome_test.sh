#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# GNOME Shell on X11 (mutter drawing the background, software GL) shows exactly the desktop that
# win.ini describes after the editor's OK, a win.ini change the session follows, and the Desktop
# window's OK, with backdrop-session running as GNOME's autostart starts it; then in the dark
# style too. The shell keeps running. It runs in a mode of the test's own without the overview,
# with an extension that hides the top bar, and gets its logind from a mock on a private system
# bus.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=real_desktop.sh
source "$E2E_DIR/real_desktop.sh"

real_desktop_require gnome-shell gsettings gdbus
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || e2e_fail "python3-dbusmock is missing"
session_require_tools
real_desktop_start_session GNOME
export GSETTINGS_BACKEND=dconf LIBGL_ALWAYS_SOFTWARE=1 XDG_SESSION_TYPE=x11
export XDG_DATA_DIRS="$E2E_DIR/real_gnome:/usr/local/share:/usr/share"
e2e_fresh_windows_dir windows

# A system bus of the test's own, with a logind the shell can ask.
system_bus=""
real_desktop_start_bus system-bus system_bus
export DBUS_SYSTEM_BUS_ADDRESS="$system_bus"
real_desktop_run logind /usr/bin/python3 -m dbusmock --system --template logind
timeout "$E2E_WAIT" gdbus wait --system org.freedesktop.login1 || e2e_fail "no mock logind"

# Nothing over the background: no top bar, no banner (the lock screen's warning among them).
for setting in "org.gnome.shell disable-user-extensions false" \
    "org.gnome.shell enabled-extensions ['background-only@e2e']" \
    "org.gnome.desktop.screensaver lock-enabled false" \
    "org.gnome.desktop.notifications show-banners false"; do
    read -r schema key value <<<"$setting"
    gsettings set "$schema" "$key" "$value" || e2e_fail "dconf does not take $schema $key"
done
real_desktop_run gnome-shell gnome-shell --x11 --sm-disable --mode=background-only
timeout "$E2E_WAIT" grep -q -m1 "GNOME Shell started" <(tail -n +1 -f "$E2E_ROOT/gnome-shell.log") ||
    e2e_fail "gnome-shell did not start: $(tail -n 5 "$E2E_ROOT/gnome-shell.log")"
e2e_note "gnome-shell $(dpkg-query -W -f='${Version}' gnome-shell)"
session_start
real_desktop_rounds

gsettings set org.gnome.desktop.interface color-scheme prefer-dark || e2e_fail "no dark style"
real_desktop_expect_shown "in the dark style"
session_write_ini win.ini Desktop Wallpaper "(None)"
real_desktop_expect_shown "in the dark style, after win.ini lost its wallpaper"
real_desktop_expect_running
