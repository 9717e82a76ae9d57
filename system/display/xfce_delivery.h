// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "system/display/desktop_delivery.h"

// The picture, delay and blink time written to Xfce's settings service (xfconf, on the session
// bus): the desktop's background for every monitor and workspace, the screen saver's delay and
// the caret blink. xfconf keeps them across logins.
class TXfceDelivery : public TDesktopDelivery {
  public:
    std::string Name() const override { return "xfce"; }
    void ShowDesktop(const TDesktopScene& scene) override;
    void SetScreenSaverTimeout(int seconds) override;
    void SetCursorBlinkTime(int milliseconds) override;
    bool KeepsSettings() const override { return true; }
};

// The monitors' property folders ("/backdrop/screen0/monitorHDMI-1") and the highest workspace
// number among properties the desktop has already written, such as
// "/backdrop/screen0/monitorHDMI-1/workspace2/last-image".
struct TXfceBackdrops {
    std::vector<std::string> Monitors;
    int HighestWorkspace = -1;
};
TXfceBackdrops FindXfceBackdrops(const std::vector<std::string>& properties);
