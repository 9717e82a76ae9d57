// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "system/display/desktop_delivery.h"

// The picture, delay and blink time handed to the Plasma shell as a script it runs: every
// desktop's image wallpaper, and the screen locker's and toolkit's own settings files. Plasma
// keeps them across logins.
class TPlasmaDelivery : public TDesktopDelivery {
  public:
    std::string Name() const override { return "plasma"; }
    void ShowDesktop(const TDesktopScene& scene) override;
    void SetScreenSaverTimeout(int seconds) override;
    void SetCursorBlinkTime(int milliseconds) override;
    bool KeepsSettings() const override { return true; }
};

// What each of Plasma's desktops is given: a desktop whose screen matches a monitor's place gets
// that monitor's picture, any other the first.
struct TPlasmaPicture {
    int X = 0, Y = 0, Width = 0, Height = 0;
    std::string Uri;
};
std::string PlasmaWallpaperScript(const std::vector<TPlasmaPicture>& pictures,
                                  const std::string& colour);

// A text as a script's string literal: nothing in it can end the literal.
std::string ScriptString(const std::string& text);
