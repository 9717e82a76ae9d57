// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/display/picture_decoder.h"

// The decoder with one limit for every kind of picture: at most `maxPixels`, drawings and JPEGs
// drawn smaller past it, anything else refused.
inline TDecodedPicture DecodePictureWithin(const std::string& path, std::int64_t maxPixels) {
    return DecodePictureWithin(path, maxPixels, maxPixels);
}

// A picture the tests wrote or a program left, read back within the budget of a full-HD screen.
// Nothing for a missing file, one that cannot be decoded, or one over the budget.
inline std::optional<TRaster> DecodePicture(const std::string& path) {
    return DecodePictureWithin(path, PicturePixelBudget(0)).Raster;
}
