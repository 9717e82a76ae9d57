// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/argb_pixels.h"

#include <algorithm>

namespace {

// `x` times `a` / 255 in each of the four channels, rounded: (t + t / 256 + 128) / 256 of
// t = x * a, which is exact for a of 0 and 255.
TArgb MultiplyChannels(TArgb x, unsigned a) {
    // Spreads the bytes over four 16-bit lanes, from the low end bytes 0, 2, 1 and 3, so one
    // multiplication scales them all. The largest product, 255 * 255 = 65025, stays within its
    // lane.
    std::uint64_t t = ((static_cast<std::uint64_t>(x) | (static_cast<std::uint64_t>(x) << 24)) &
                       0x00ff00ff00ff00ffull) *
                      a;
    // For 200 * 128 = 25600 this gives (25600 + 100 + 128) >> 8 = 100.
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
    t &= 0x00ff00ff00ff00ffull;
    return static_cast<TArgb>(t) | static_cast<TArgb>(t >> 24);
}

}  // namespace

void FillArgb(const TArgbView& target, TArgb colour) {
    for (int y = 0; y < target.Height; ++y) {
        TArgb* row = target.Row(y);
        std::fill(row, row + target.Width, colour);
    }
}

void BlendArgbOver(const TArgbView& target, int x, int y, const TArgbImage& source) {
    // Clips to the target: x = -3 starts at source column 3, and x = 8 in a width of 10 stops
    // before column 2.
    const int left = std::max(0, -x);
    const int right = std::min(source.Width(), target.Width - x);
    const int top = std::max(0, -y);
    const int bottom = std::min(source.Height(), target.Height - y);
    for (int row = top; row < bottom; ++row) {
        const TArgb* from = source.Row(row);
        TArgb* to = target.Row(y + row) + x;
        for (int column = left; column < right; ++column) {
            const TArgb pixel = from[column];
            const unsigned alpha = pixel >> 24;
            if (alpha == 255) {
                to[column] = pixel;
            } else if (pixel != 0) {
                // The source is added unscaled, so its channels must already be multiplied by
                // alpha, or a sum could carry into the next channel. Alpha 128 with channel 128
                // over 255 gives 128 + 127 = 255.
                to[column] = pixel + MultiplyChannels(to[column], 255 - alpha);
            }
        }
    }
}
