// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pattern/pattern_codec.h"
#include "platform/graphics/graphics.h"
#include "profile/profile.h"

// The desktop as win.ini describes it at one moment: what every delivery shows.
struct TDesktopDescription {
    // RGB (0x00BBGGRR), from [colors] Background or the default
    TColor Background = kDefaultBackground;
    std::optional<TPatternGrid> Pattern;  // none: "(None)", no key, or a value that cannot be read
    std::string WallpaperName;            // [Desktop] Wallpaper as written
    std::string WallpaperPath;            // the picture file found; empty: no picture
    bool Tiled = false;                   // [Desktop] TileWallPaper reads 1 or more

    bool operator==(const TDesktopDescription&) const = default;
};

TDesktopDescription ReadDesktopDescription();
// The win.ini keys a description is made of, for a reader that reads them along with others, and
// the description from their texts as read, in the same order.
extern const std::array<TProfileKey, 4> kDesktopDescriptionKeys;
TDesktopDescription DescribeDesktop(std::span<const std::string, 4> texts);
// The colour alone, for the system colour table: no picture is looked for.
TColor ReadDesktopColor();

// The parts, for the tests. "R G B", each 0..255: anything else is the default colour.
TColor ParseBackgroundColor(std::string_view text);
// "(None)" or a value the codec cannot read: no pattern.
std::optional<TPatternGrid> ParsePattern(const std::string& value);
// The file a [Desktop] Wallpaper value names; empty when there is none.
std::string FindWallpaper(const std::string& value);
