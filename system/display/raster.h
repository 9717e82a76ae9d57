// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A raster of 0x00RRGGBB pixels, row-major, the form the X server and the PNG encoder take.
// A decoded picture carries each pixel's opacity in the top byte (0xFF opaque).
struct TRaster {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    TRaster() = default;
    TRaster(int width, int height, std::uint32_t fill = 0)
        : Width(width),
          Height(height),
          Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

// One monitor's place on the screen, in the screen's pixels.
struct TMonitor {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};
