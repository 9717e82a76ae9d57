#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plasma's own programs (kwin_x11, plasmashell, kactivitymanagerd) show exactly the desktop that
# win.ini describes after the editor's OK, a win.ini change the session follows, and the Desktop
# window's OK, with backdrop-session running as Plasma's autostart starts it; the shell keeps
# running. The desktop's folder view shows an empty folder, and there is no panel.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=real_desktop.sh
source "$E2E_DIR/real_desktop.sh"

activities=$(dpkg -L kactivitymanagerd 2>/dev/null | grep -m1 '/libexec/kactivitymanagerd$')
real_desktop_require kwin_x11 plasmashell gdbus
[[ -x "${activities:-}" ]] || e2e_fail "kactivitymanagerd is missing (scripts/packages-test.txt)"
session_require_tools
real_desktop_start_session KDE
# The folder view shows the home's Desktop folder: an empty one of the test's own.
export HOME="$E2E_ROOT/home" KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 KWIN_COMPOSE=N
mkdir -p "$HOME/Desktop"
e2e_fresh_windows_dir windows

real_desktop_run kactivitymanagerd "$activities"
real_desktop_run kwin_x11 kwin_x11
real_desktop_run plasmashell plasmashell --no-respawn
real_desktop_wait_window plasmashell
timeout "$E2E_WAIT" gdbus wait --session org.kde.plasmashell ||
    e2e_fail "plasmashell did not come on the bus: $(tail -n 5 "$E2E_ROOT/plasmashell.log")"
gdbus call --session --dest org.kde.plasmashell --object-path /PlasmaShell \
    --method org.kde.PlasmaShell.evaluateScript \
    'var p = panels(); for (var i = 0; i < p.length; i++) { p[i].remove(); }' >/dev/null ||
    e2e_fail "the shell does not run scripts"
e2e_note "plasmashell $(dpkg-query -W -f='${Version}' plasma-workspace), kwin_x11 $(dpkg-query -W -f='${Version}' kwin-x11)"
session_start
real_desktop_rounds
