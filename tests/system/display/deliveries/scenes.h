// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "system/display/desktop_delivery.h"
#include "system/display/raster.h"

// Scenes as the programs make them after an OK, and what their pictures must show.

// A pattern from its eight rows, top row first, bit 7 the leftmost cell.
TPatternGrid GridOfRows(const std::array<int, 8>& rows);
inline constexpr std::array<int, 8> kWeaveRows = {129, 66, 52, 24, 24, 36, 66, 129};

// The desktop colour of the scenes (0x00BBGGRR) and as a picture's pixel (0xRRGGBB).
inline constexpr TColor kDesktopColour = 0x30A050;  // red 0x50, green 0xA0, blue 0x30
inline constexpr std::uint32_t kDesktopPixel = 0x50A030;
inline constexpr std::uint32_t kWallpaperPixel = 0xC02080;

// The editor's OK with a pattern and no wallpaper, on one 1024 x 768 monitor.
TDesktopScene PatternScene();

// A wallpaper of 20 x 10 centred on two monitors side by side: 200 x 100 at the origin and
// 100 x 100 to its right.
struct TCentredScene {
    TRaster Wallpaper{20, 10, 0xFF000000u | kWallpaperPixel};
    TDesktopScene Scene;
    TCentredScene();
};

// Checks that a picture file is one 8 x 8 tile of the pattern: set cells black, clear cells in
// the desktop colour, at every pixel of the tile's border and inside.
void ExpectPatternTile(const std::string& path);
// The same for a picture of the area of the layout (the pattern runs on from the layout's
// origin): every pixel checked.
void ExpectPatternPicture(const std::string& path, const TMonitor& area);
// Checks that a picture file is the whole 300 x 100 layout with the wallpaper centred on each
// monitor: its corners and the pixels just outside it in the desktop colour.
void ExpectCentredOnEachMonitor(const std::string& path);
// The same for one monitor's part of the layout, of the given size.
void ExpectCentredPicture(const std::string& path, int width, int height);

// A file: URI's path, as gsettings prints it quoted or bare.
std::string PathOfUri(std::string uri);
// gsettings' printed string without its quotes.
std::string Unquoted(std::string text);
