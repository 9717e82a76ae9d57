// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "system/display/desktop_delivery.h"

// The picture handed to the desktop portal of a Wayland desktop that has no settings interface
// of its own here: the whole layout, for the background, without a preview dialog. The portal
// has nothing for the delay or the blink time.
class TPortalDelivery : public TDesktopDelivery {
  public:
    std::string Name() const override { return "portal"; }
    void ShowDesktop(const TDesktopScene& scene) override;
};
