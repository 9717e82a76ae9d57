// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "system/display/desktop_description.h"
#include "system/display/raster.h"

// What a delivery is handed to show: the description, its picture decoded once, and the monitor
// layout (RandR when there is an X server, else the screens the program sees).
struct TDesktopScene {
    TDesktopDescription Description;
    const TRaster* Wallpaper = nullptr;  // null: no picture, or one that could not be decoded
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    std::vector<TMonitor> Monitors;
};

// One way the settings reach a desktop: the X root window, a desktop's own settings service.
// A delivery reports its own failures once on standard error and never throws.
class TDesktopDelivery {
  public:
    virtual ~TDesktopDelivery() = default;
    virtual std::string Name() const = 0;
    virtual void ShowDesktop(const TDesktopScene& scene) = 0;
    virtual void SetScreenSaverTimeout(int /*seconds*/) {}
    virtual void SetCursorBlinkTime(int /*milliseconds*/) {}
    // True when the desktop keeps what it was given across logins in its own settings store, so
    // the session program need not give it again at login.
    virtual bool KeepsSettings() const { return false; }
};
