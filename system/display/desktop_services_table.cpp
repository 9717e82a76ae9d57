// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/desktop_services.h"

#include "system/display/gsettings_delivery.h"
#include "system/display/plasma_delivery.h"
#include "system/display/portal_delivery.h"
#include "system/display/xfce_delivery.h"

namespace {

// The comparison is exact, so names must arrive in lower case, as kServiceDesktops spells them.
// The first three desktops share one delivery class and differ only in the description it is
// given; "x11" is not made here and gives null.
std::unique_ptr<TDesktopDelivery> MakeDelivery(const std::string& name) {
    if (name == "gnome") {
        return std::make_unique<TGSettingsDelivery>(kGnomeDesktop);
    }
    if (name == "cinnamon") {
        return std::make_unique<TGSettingsDelivery>(kCinnamonDesktop);
    }
    if (name == "mate") {
        return std::make_unique<TGSettingsDelivery>(kMateDesktop);
    }
    if (name == "xfce") {
        return std::make_unique<TXfceDelivery>();
    }
    if (name == "plasma") {
        return std::make_unique<TPlasmaDelivery>();
    }
    if (name == "portal") {
        return std::make_unique<TPortalDelivery>();
    }
    return nullptr;
}

TDecodedPicture DecodeWithin(const std::string& path, std::int64_t maxPixels,
                             std::int64_t wholePixels) {
    return DecodePictureWithin(path, maxPixels, wholePixels);
}

}  // namespace

const TDesktopServices& DesktopServicesOfThisCode() {
    // Made once at the first call and kept until the program or module ends, so the module's entry
    // point can hand out its address. The pointers are given by position and must follow the order
    // of the struct's members.
    static const TDesktopServices services{&MakeDelivery, &DecodeWithin};
    return services;
}
