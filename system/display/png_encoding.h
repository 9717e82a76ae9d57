// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "system/display/raster.h"

// How a raster is written as PNG. The pictures are rebuilt from win.ini whenever they are needed,
// so speed counts for more than size; the defaults are the fastest of the measured choices that
// still keep a whole-screen picture small (bench/png_encoding_bench.cpp).
enum class TPngFilter { kNone = 0, kSub = 1, kUp = 2 };

struct TPngOptions {
    int Level = 1;                        // zlib's compression level, 0 to 9
    TPngFilter Filter = TPngFilter::kUp;  // for true colour; indexed rows are never filtered
    bool Palette = true;                  // indexed colour when the raster has 256 colours or fewer
    // Rows are deflated in strips of at least this many bytes, side by side on the machine's
    // cores: a whole screen of true colour takes one core well over 0.1 s.
    std::size_t StripBytes = std::size_t{1} << 18;
};

// The raster's 0x00RRGGBB pixels as PNG bytes, opaque; empty when the raster is empty or too
// large to encode.
std::string EncodePng(const TRaster& picture, const TPngOptions& options = {});
