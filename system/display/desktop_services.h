// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "system/display/desktop_delivery.h"
#include "system/display/picture_decoder.h"

// The parts of the display that need GIO and gdk-pixbuf: the deliveries to the desktops that
// keep their own background, and the picture decoder. Some ten shared libraries come with them,
// which a program that never uses them should not load at every start. The programs open them as
// a module at their first use (loaded_desktop_services.cpp); tests and tools have them linked in
// (linked_desktop_services.cpp). Either way the same code does the work.
struct TDesktopServices {
    // The delivery of a desktop named as BACKDROP_DESKTOP names it; null for names it has none of.
    std::unique_ptr<TDesktopDelivery> (*MakeDelivery)(const std::string& name);
    TDecodedPicture (*DecodePictureWithin)(const std::string& path, std::int64_t maxPixels,
                                           std::int64_t wholePixels);
};

// Changed whenever TDesktopServices changes, so that a program never uses a module of another
// build that lays it out differently.
inline constexpr int kDesktopServicesInterface = 1;

// What the module hands out: its own code.
const TDesktopServices& DesktopServicesOfThisCode();

// The services; null when they cannot be had, with `error` saying why. The first call makes them
// ready; later ones give the same answer.
const TDesktopServices* DesktopServices(std::string& error);
