// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "system/display/desktop_delivery.h"
#include "system/display/x_connection.h"

// The X server itself: the desktop picture as every root window's background, left the way
// established root setters leave it, and the server's screen-saver timeout.
class TXRootDelivery : public TDesktopDelivery {
  public:
    // `x` stays open for the program's life; each painting opens a connection of its own.
    explicit TXRootDelivery(std::shared_ptr<TXConnection> x) : x_(std::move(x)) {}
    std::string Name() const override { return "x11"; }
    void ShowDesktop(const TDesktopScene& scene) override;
    void SetScreenSaverTimeout(int seconds) override;

  private:
    std::shared_ptr<TXConnection> x_;
};
