// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "system/display/desktop_delivery.h"
#include "system/display/display.h"
#include "system/display/x_connection.h"

// Where the settings go for a program started on `start`'s platform, and the X connection they
// share when the program runs on an X display (none otherwise).
struct TDeliveryChoice {
    std::shared_ptr<TXConnection> X;
    std::vector<std::unique_ptr<TDesktopDelivery>> Deliveries;
};
TDeliveryChoice ChooseDeliveries(const TDisplayStart& start);

// True for the X display: the Qt platform is xcb, or a program without Qt has DISPLAY set.
bool RunsOnXDisplay(const TDisplayStart& start);

// The deliveries' names, from the environment: BACKDROP_DESKTOP ("x11,gnome,...") when set;
// otherwise "x11" on an X display and the desktop XDG_CURRENT_DESKTOP names ("gnome", "cinnamon",
// "mate", "xfce", "plasma"), or "portal" for another Wayland desktop. A program on the offscreen
// platform reaches no desktop unless BACKDROP_DESKTOP names one.
struct TDesktopEnvironment {
    std::string Override;        // BACKDROP_DESKTOP
    std::string CurrentDesktop;  // XDG_CURRENT_DESKTOP
    bool Wayland = false;        // XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY set, or Qt on wayland
    bool XDisplay = false;
    bool Offscreen = false;
};
TDesktopEnvironment DesktopEnvironmentOf(const TDisplayStart& start);
std::vector<std::string> ChosenDesktops(const TDesktopEnvironment& environment);

// A delivery by its name; null for the X root (made with its connection) and unknown names.
std::unique_ptr<TDesktopDelivery> MakeDesktopDelivery(const std::string& name);
