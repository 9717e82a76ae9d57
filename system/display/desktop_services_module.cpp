// SPDX-License-Identifier: GPL-3.0-or-later
// The module's one entry point, which loaded_desktop_services.cpp looks up. Everything else the
// module holds is hidden; what it calls of the program's own code, the program exports.
#include "system/display/desktop_services.h"

extern "C" __attribute__((visibility("default"))) const TDesktopServices* backdrop_desktop_services(
    int interface) {
    return interface == kDesktopServicesInterface ? &DesktopServicesOfThisCode() : nullptr;
}
