// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "system/display/desktop_delivery.h"

// A delivery of the desktop services (desktop_services.h), made when it is first given something:
// a program that chose such a desktop at its start loads the services only once it delivers.
// When they cannot be had, each thing given is passed over with one line saying why.
class TDeferredDelivery : public TDesktopDelivery {
  public:
    // `title` names the desktop as its users know it; `keepsSettings` is what the delivery
    // itself answers, known here so that asking never loads the services.
    TDeferredDelivery(std::string name, std::string title, bool keepsSettings);
    std::string Name() const override { return name_; }
    void ShowDesktop(const TDesktopScene& scene) override;
    void SetScreenSaverTimeout(int seconds) override;
    void SetCursorBlinkTime(int milliseconds) override;
    bool KeepsSettings() const override { return keepsSettings_; }

  private:
    TDesktopDelivery* Delivery();

    std::string name_;
    std::string title_;
    bool keepsSettings_;
    std::unique_ptr<TDesktopDelivery> delivery_;
};
