// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "system/display/desktop_description.h"
#include "system/display/raster.h"

// Where the desktop settings reach the screen. Until StartDisplay runs nothing outside the process
// is touched, so programs on the offscreen platform and the tests behave as without a display.

struct TDisplayStart {
    std::string Platform;           // the Qt platform ("xcb", "wayland", "offscreen"); empty: no Qt
    std::vector<TMonitor> Screens;  // the screens the program sees, used when there is no X server
};
void StartDisplay(const TDisplayStart& start);

// For a program that draws the desktop itself (the session on a Wayland compositor with layer
// surfaces): `own` is then the one delivery, and finds its screens itself.
class TDesktopDelivery;
void StartOwnDisplay(std::unique_ptr<TDesktopDelivery> own);

// A start from a UI layer's platform name and screen areas (anything with X, Y, Width, Height).
template <typename Areas>
TDisplayStart DisplayStartOf(std::string platform, const Areas& screens) {
    TDisplayStart start{std::move(platform), {}};
    for (const auto& area : screens) {
        start.Screens.push_back({area.X, area.Y, area.Width, area.Height});
    }
    return start;
}

// Each reaches every delivery chosen at start; none of them fails or throws.
void PaintDesktop();  // from win.ini as it is at this moment
// As win.ini described it when the caller read it, along with keys of its own.
void PaintDesktop(const TDesktopDescription& description);
// The same for the session program following a win.ini write: nothing when another program of
// the display has just shown that very desktop (its OK writes win.ini and delivers itself).
void FollowDesktop(const TDesktopDescription& description);
// The description the last of these was asked to show, whether or not a display is started: the
// desktop as far as a program without a screen (the offscreen tests) can see it.
const TDesktopDescription& PaintedDesktop();
void ApplyScreenSaverTimeout(int seconds);
void ApplyCursorBlinkTime(int milliseconds);

// At login (the session program): the desktop, screen-saver delay and blink time again, to the
// deliveries whose desktop does not keep them itself.
void RestoreAtLogin(const TDesktopDescription& description, int screenSaverSeconds,
                    int cursorBlinkMilliseconds);
