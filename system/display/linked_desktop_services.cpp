// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services of a program that has them linked in: the tests and tools.
#include "system/display/desktop_services.h"

const TDesktopServices* DesktopServices(std::string& /*error*/) {
    return &DesktopServicesOfThisCode();
}
