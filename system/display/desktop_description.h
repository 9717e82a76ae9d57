#pragma once

#include <optional>
#include <string>

#include "pattern/pattern_codec.h"
#include "platform/graphics/graphics.h"

// The desktop as win.ini describes it at one moment: what every delivery shows.
struct TDesktopDescription {
    TColor Background = 0;                // RGB (0x00BBGGRR), from [colors] Background or the default
    std::optional<TPatternGrid> Pattern;  // none: "(None)", no key, or a value that cannot be read
    std::string WallpaperPath;            // the picture file found; empty: no picture
    bool Tiled = false;                   // [Desktop] TileWallPaper reads 1 or more
};

TDesktopDescription ReadDesktopDescription();
