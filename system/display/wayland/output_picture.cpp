// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/wayland/output_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "system/display/desktop_composition.h"

namespace {

double ScaleOf(const TOutputPlace& place) {
    return place.LogicalWidth > 0
               ? static_cast<double>(place.PixelWidth) / static_cast<double>(place.LogicalWidth)
               : 1.0;
}

// Each of `source`'s pixels as `cell` pixels of `row`, `columns` of them in all.
void SpreadRow(const std::uint32_t* source, int cell, std::uint32_t* row, int columns) {
    if (cell == 1) {
        std::memcpy(row, source, static_cast<std::size_t>(columns) * 4);
    } else if (cell == 2) {
        // The usual scale of a dense screen, in a loop the compiler makes wide.
        const int pairs = columns / 2;
        for (int i = 0; i < pairs; ++i) {
            row[2 * i] = source[i];
            row[2 * i + 1] = source[i];
        }
        if (columns % 2 != 0) {
            row[columns - 1] = source[pairs];
        }
    } else {
        for (int x = 0; x < columns; x += cell) {
            std::fill_n(row + x, std::min(cell, columns - x), source[x / cell]);
        }
    }
}

}  // namespace

int CellSizeOf(const TOutputPlace& place) {
    return std::max(1, static_cast<int>(std::lround(ScaleOf(place))));
}

TMonitor PictureAreaOf(const TOutputPlace& place) {
    const int cell = CellSizeOf(place);
    const double perCell = ScaleOf(place) / cell;
    return {static_cast<int>(std::lround(place.X * perCell)),
            static_cast<int>(std::lround(place.Y * perCell)), (place.PixelWidth + cell - 1) / cell,
            (place.PixelHeight + cell - 1) / cell};
}

void DrawEnlarged(const TRaster& picture, int cell, std::uint32_t* target, int width, int height,
                  std::size_t stride) {
    const int rows = std::min(height, picture.Height * cell);
    const int columns = std::min(width, picture.Width * cell);
    auto* bytes = reinterpret_cast<unsigned char*>(target);
    for (int y = 0; y < rows; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::size_t>(y) * stride);
        if (y % cell != 0) {
            // The same as the row above: the first row of this cell's band.
            std::memcpy(row, bytes + static_cast<std::size_t>(y - y % cell) * stride,
                        static_cast<std::size_t>(columns) * 4);
            continue;
        }
        SpreadRow(picture.Pixels.data() +
                      static_cast<std::size_t>(y / cell) * static_cast<std::size_t>(picture.Width),
                  cell, row, columns);
    }
}

void EnlargeInPlace(int cell, int pictureWidth, int pictureHeight, std::uint32_t* target, int width,
                    int height, std::size_t stride) {
    auto* bytes = reinterpret_cast<unsigned char*>(target);
    const auto rowAt = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::size_t>(y) * stride);
    };
    const int columns = std::min(width, pictureWidth * cell);
    // From the last picture row up: a row's band lies below the row itself (but for the top
    // one), over rows already spread.
    for (int py = std::min(pictureHeight, (height + cell - 1) / cell) - 1; py >= 0; --py) {
        std::uint32_t* band = rowAt(py * cell);
        if (py == 0) {
            // In the same row: from the right, so that no pixel is overwritten before it is read.
            for (int x = (columns - 1) / cell; x >= 0; --x) {
                const std::uint32_t pixel = band[x];
                for (int i = std::min(cell, columns - x * cell) - 1; i >= 0; --i) {
                    band[x * cell + i] = pixel;
                }
            }
        } else {
            SpreadRow(rowAt(py), cell, band, columns);
        }
        const int last = std::min(height, (py + 1) * cell);
        for (int y = py * cell + 1; y < last; ++y) {
            std::memcpy(rowAt(y), band, static_cast<std::size_t>(columns) * 4);
        }
    }
}

void DrawOutputPicture(const TDesktopDescription& description, const TRaster* wallpaper,
                       const TOutputPlace& place, std::uint32_t* target, std::size_t stride) {
    const TMonitor area = PictureAreaOf(place);
    TDesktopScene scene;
    scene.Description = description;
    scene.Wallpaper = wallpaper;
    scene.Monitors = {area};
    const int cell = CellSizeOf(place);
    if (cell == 1) {
        // Straight into the buffer: no picture of the output's size to make and copy.
        ComposeDesktopInto(scene, area.X, area.Y,
                           {target, place.PixelWidth, place.PixelHeight, stride / 4});
        return;
    }
    // The picture pixels first in the buffer's top left corner, then spread over the buffer.
    ComposeDesktopInto(scene, area.X, area.Y, {target, area.Width, area.Height, stride / 4});
    EnlargeInPlace(cell, area.Width, area.Height, target, place.PixelWidth, place.PixelHeight,
                   stride);
}
