#pragma once

#include "system/display/desktop_delivery.h"
#include "system/display/raster.h"

// The desktop picture of a scene, ScreenWidth x ScreenHeight: the desktop colour, the pattern tiled
// from the origin (set cells black, clear cells the desktop colour), then the wallpaper, tiled from
// the origin or centred once on each monitor (on the whole screen when none is listed) and kept
// within that monitor. A wallpaper's translucent pixels are blended over what lies below.
TRaster ComposeDesktop(const TDesktopScene& scene);

// A colour of the graphics layer (0x00BBGGRR) as a raster pixel (0x00RRGGBB).
std::uint32_t RasterPixelOf(TColor rgb);
