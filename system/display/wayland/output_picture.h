// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "system/display/desktop_description.h"
#include "system/display/raster.h"

// Where one Wayland output sits and how many device pixels it has.
struct TOutputPlace {
    int X = 0;  // its place in the output layout, in the layout's (logical) pixels
    int Y = 0;
    int LogicalWidth = 0;
    int LogicalHeight = 0;
    int PixelWidth = 0;  // its device pixels, as its buffer holds them
    int PixelHeight = 0;
};

// The side of the square of device pixels that one pattern cell or wallpaper pixel covers: the
// output's scale rounded to a whole number, at least 1, so that the picture stays crisp.
int CellSizeOf(const TOutputPlace& place);

// The output's part of the desktop picture, in picture pixels (one of them CellSizeOf x
// CellSizeOf device pixels): at scale 1 its own place in the layout.
TMonitor PictureAreaOf(const TOutputPlace& place);

// Copies `picture` into a buffer of width x height device pixels (`stride` bytes a row), each
// picture pixel as a `cell` x `cell` square from the top left corner; what lies beyond the
// picture's last whole row or column is cut at the buffer's edge.
void DrawEnlarged(const TRaster& picture, int cell, std::uint32_t* target, int width, int height,
                  std::size_t stride);

// The same within one buffer: a picture of pictureWidth x pictureHeight pixels in its top left
// corner (rows `stride` bytes apart) spread over its width x height device pixels.
void EnlargeInPlace(int cell, int pictureWidth, int pictureHeight, std::uint32_t* target, int width,
                    int height, std::size_t stride);

// The output's picture in its buffer of PixelWidth x PixelHeight (`stride` bytes a row): its own
// part of the layout composed on its own (a centred wallpaper on it alone), enlarged to cells.
void DrawOutputPicture(const TDesktopDescription& description, const TRaster* wallpaper,
                       const TOutputPlace& place, std::uint32_t* target, std::size_t stride);
