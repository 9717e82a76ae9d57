// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/display/raster.h"

// How many pixels a decoded picture may have for screens of `screenPixels` in all (0: not known,
// taken as one full-HD screen): a few times the screens' own raster, room enough for a picture
// somewhat larger than the screens (of which they show a part), so that a small file that claims
// a huge picture cannot cost gigabytes and seconds.
std::int64_t PicturePixelBudget(std::int64_t screenPixels);

// How many pixels a photograph (any format but a drawing such as SVG) may have and still be
// decoded at its own size, for a budget of `budget`: never less than a camera's photograph (50
// million pixels, 200 MB decoded), so that one always shows, centred at its own size.
std::int64_t WholePicturePixelLimit(std::int64_t budget);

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
