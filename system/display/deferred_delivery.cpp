// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/deferred_delivery.h"

#include "system/display/desktop_services.h"
#include "system/display/display_report.h"

// Passes each setting on to a delivery that is made on first use and then kept. The three setters
// all go through Delivery(), and when it returns null they drop the setting.
TDeferredDelivery::TDeferredDelivery(std::string name, std::string title, bool keepsSettings)
    : name_(std::move(name)), title_(std::move(title)), keepsSettings_(keepsSettings) {}

TDesktopDelivery* TDeferredDelivery::Delivery() {
    // A failure is not remembered: delivery_ stays null, so the next setting tries again and
    // reports again.
    if (!delivery_) {
        std::string error;
        if (const TDesktopServices* services = DesktopServices(error)) {
            delivery_ = services->MakeDelivery(name_);
            if (!delivery_) {
                error = "the desktop services have no delivery named " + name_;
            }
        }
        if (!delivery_) {
            ReportDisplayProblem(title_ + " cannot be given the settings: " + error);
        }
    }
    // Ownership stays here; once made, the delivery is not replaced, so the pointer holds while
    // this object lives.
    return delivery_.get();
}

void TDeferredDelivery::ShowDesktop(const TDesktopScene& scene) {
    if (TDesktopDelivery* delivery = Delivery()) {
        delivery->ShowDesktop(scene);
    }
}

void TDeferredDelivery::SetScreenSaverTimeout(int seconds) {
    if (TDesktopDelivery* delivery = Delivery()) {
        delivery->SetScreenSaverTimeout(seconds);
    }
}

void TDeferredDelivery::SetCursorBlinkTime(int milliseconds) {
    if (TDesktopDelivery* delivery = Delivery()) {
        delivery->SetCursorBlinkTime(milliseconds);
    }
}
