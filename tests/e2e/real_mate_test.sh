#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# MATE's own programs (marco, caja drawing the desktop, dconf) show exactly the desktop that
# win.ini describes after the editor's OK, a win.ini change the session follows, and the Desktop
# window's OK, with backdrop-session running as MATE's autostart starts it. caja names its own
# pixmap in both root-pixmap properties while it runs; it keeps running throughout.
# shellcheck source=session.sh
source "$(dirname "$0")/session.sh"
# shellcheck source=layout.sh
source "$E2E_DIR/layout.sh"
# shellcheck source=backdrop_session.sh
source "$E2E_DIR/backdrop_session.sh"
# shellcheck source=real_desktop.sh
source "$E2E_DIR/real_desktop.sh"

real_desktop_require marco caja gsettings
session_require_tools
real_desktop_start_session MATE
export GSETTINGS_BACKEND=dconf
e2e_fresh_windows_dir windows

# No icons on the desktop: only the background shows.
for icon in computer-icon-visible home-icon-visible network-icon-visible trash-icon-visible \
    volumes-visible; do
    gsettings set org.mate.caja.desktop "$icon" false || e2e_fail "dconf does not take $icon"
done
real_desktop_run marco marco --no-composite --sm-disable
real_desktop_run caja caja --force-desktop -n
real_desktop_wait_window caja
e2e_note "caja $(dpkg-query -W -f='${Version}' caja), marco $(dpkg-query -W -f='${Version}' marco)"
session_start
real_desktop_rounds
