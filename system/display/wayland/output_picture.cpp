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
        const std::uint32_t* source =
            picture.Pixels.data() +
            static_cast<std::size_t>(y / cell) * static_cast<std::size_t>(picture.Width);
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
    const TRaster composed = ComposeDesktopArea(scene, area);
    DrawEnlarged(composed, cell, target, place.PixelWidth, place.PixelHeight, stride);
}
