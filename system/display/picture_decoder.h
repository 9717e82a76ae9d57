// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/display/picture_budget.h"
#include "system/display/raster.h"

enum class PictureFit {
    kWhole,       // decoded at its own size
    kScaledDown,  // over the budget, in a format that decodes at a smaller size directly
    kTooLarge,    // over the budget, refused before its pixels were decoded
    kUnreadable,  // missing, not a regular file, or not a picture
};

struct TDecodedPicture {
    PictureFit Fit = PictureFit::kUnreadable;
    std::optional<TRaster> Raster;
    int FileWidth = 0;  // the picture's own size, as its file gives it (0 when never learnt)
    int FileHeight = 0;
};

// A picture file (BMP of every depth and compression, PNG, JPEG, SVG and whatever else the
// system's image loaders read) as a raster whose top byte holds each pixel's opacity (0xFF
// opaque), with at most `maxPixels` pixels, but a picture that is not a drawing is decoded at its
// own size up to `wholePixels`; past `maxPixels` a drawing, and past `wholePixels` a JPEG, is
// drawn smaller, anything else refused. The size is learnt from the file's header before any
// pixel is decoded.
TDecodedPicture DecodePictureWithin(const std::string& path, std::int64_t maxPixels,
                                    std::int64_t wholePixels);
