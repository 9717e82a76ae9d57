#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Xfce's own programs (xfwm4, xfconfd, xfdesktop) show exactly the desktop that win.ini describes
# after the editor's OK, a win.ini change the session follows, and the Desktop window's OK, with
# backdrop-session running as Xfce's autostart starts it; xfdesktop keeps running.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=real_desktop.sh
source "$E2E_DIR/real_desktop.sh"

real_desktop_require xfwm4 xfdesktop xfconf-query
session_require_tools
real_desktop_start_session XFCE
e2e_fresh_windows_dir windows

# No icons on the desktop: only the background shows.
xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 0 ||
    e2e_fail "xfconfd does not answer"
real_desktop_run xfwm4 xfwm4 --compositor=off --sm-client-disable
real_desktop_run xfdesktop xfdesktop --sm-client-disable
real_desktop_wait_window xfdesktop
e2e_note "xfdesktop $(dpkg-query -W -f='${Version}' xfdesktop4) draws the desktop"
session_start
real_desktop_rounds
