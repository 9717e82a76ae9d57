// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels as the window system's screen buffers hold them: 32 bits, 0xAARRGGBB, the colours
// premultiplied by the alpha where a pixel is not opaque.
using TArgb = std::uint32_t;

inline constexpr TArgb kOpaque = 0xFF000000u;

// Rows of such pixels held elsewhere (a window's buffer, say), `Stride` pixels apart.
struct TArgbView {
    TArgb* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0;

    TArgb* Row(int y) const { return Pixels + y * Stride; }
};

// Rows of such pixels of its own, with no gap between rows.
class TArgbImage {
  public:
    TArgbImage() = default;
    TArgbImage(int width, int height, TArgb fill)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const TArgb* Row(int y) const {
        return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    }
    TArgbView View() { return {pixels_.data(), width_, height_, width_}; }
    const std::vector<TArgb>& Pixels() const { return pixels_; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TArgb> pixels_;
};

// Fills every pixel of `target` with `colour`.
void FillArgb(const TArgbView& target, TArgb colour);

// Draws `source` over `target` with its top-left pixel at (x, y), clipped at the target's
// edges: each target pixel becomes the source's plus the target's times the source's remaining
// transparency, rounded as the toolkit's own raster rounds it, so that a picture blended here
// has the same pixels as one the toolkit blended.
void BlendArgbOver(const TArgbView& target, int x, int y, const TArgbImage& source);
