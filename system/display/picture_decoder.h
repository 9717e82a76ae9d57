#pragma once

#include <optional>
#include <string>

#include "system/display/raster.h"

// A picture file (BMP of every depth and compression, PNG, JPEG, and whatever else the system's
// image loaders read) as a raster whose top byte holds each pixel's opacity (0xFF opaque).
// Nothing for a missing file or one that cannot be decoded.
std::optional<TRaster> DecodePicture(const std::string& path);
