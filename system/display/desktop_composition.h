// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/display/desktop_delivery.h"
#include "system/display/raster.h"

// The desktop picture of a scene, ScreenWidth x ScreenHeight: the desktop colour, the pattern tiled
// from the origin (set cells black, clear cells the desktop colour), then the wallpaper, tiled from
// the origin or centred once on each of DistinctMonitors (the whole screen when none is listed),
// kept within that monitor. A wallpaper's translucent pixels are blended over what lies below.
TRaster ComposeDesktop(const TDesktopScene& scene);

// The part `area` of the same picture (in the layout's pixels, which may lie left of or above its
// origin): pattern and tiles keep their places in the layout, each monitor's centred copy is
// drawn where it falls within the area. One output's picture, composed on its own.
TRaster ComposeDesktopArea(const TDesktopScene& scene, const TMonitor& area);

// Pixels to compose into where they already are (a buffer shared with a display server): rows
// of Width pixels, Stride pixels from one row's start to the next.
struct TPixelView {
    std::uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    std::size_t Stride = 0;
};
// The same as ComposeDesktopArea for the area of the view's size at (originX, originY).
void ComposeDesktopInto(const TDesktopScene& scene, int originX, int originY,
                        const TPixelView& desktop);

// The monitors a centred picture goes on: one of each place (mirrored monitors show one copy),
// and none that spans others (a server's monitor for the whole screen beside the ones set on
// it), so that no copy is centred across a union.
std::vector<TMonitor> DistinctMonitors(const std::vector<TMonitor>& monitors);

// Whether every pixel of a decoded picture is opaque.
bool IsOpaque(const TRaster& picture);

// A colour of the graphics layer (0x00BBGGRR) as a raster pixel (0x00RRGGBB).
std::uint32_t RasterPixelOf(TColor rgb);
