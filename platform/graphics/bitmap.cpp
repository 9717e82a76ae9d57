// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <atomic>

#include "platform/graphics/graphics.h"

// Keeps a raster in one row-major vector and reports what drawings change in it. Both size setters
// go through Resize; SetPixel and the canvas write pixels first and then call Touch or TouchEach,
// so an OnChange handler that reads the bitmap finds the new colours. Those two advance the
// revision, and renew the stamp when pixels changed.
TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) {
    Resize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) {
    Resize(width, height_);
}

void TBitmap::SetHeight(int height) {
    Resize(width_, height);
}

// Pixels keep their place; what the new size adds is white.
void TBitmap::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Setting the size it already has is silent: no new revision and no OnChange.
    if (width == width_ && height == height_) {
        return;
    }
    std::vector<TColor> pixels(static_cast<std::size_t>(width) * height, clWhite);
    const int keptWidth = std::min(width, width_);
    const int keptHeight = std::min(height, height_);
    for (int y = 0; y < keptHeight; ++y) {
        // The row stride changes with the width, so rows are copied singly: from 2x2 to 3x2, row 1
        // moves from offset 2 to 3.
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keptWidth,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    pixelsStamp_ = NewStamp();  // a new size is new pixels, even when there are none
    Touch({0, 0, width, height});
}

std::uint64_t TBitmap::NewStamp() {
    // Relaxed order is enough, as stamps need only be unique.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void TBitmap::Touch(const TRect& changed) {
    ++revision_;
    if (!changed.Empty()) {
        pixelsStamp_ = NewStamp();
    }
    if (OnChange) {
        OnChange(changed);
    }
}

void TBitmap::TouchEach(const std::vector<TRect>& changed) {
    if (changed.empty()) {
        Touch({});
        return;
    }
    ++revision_;
    pixelsStamp_ = NewStamp();
    if (OnChange) {
        for (const TRect& each : changed) {
            OnChange(each);
        }
    }
}

TColor TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // Stored pixels are resolved RGB and not negative, so -1 cannot be mistaken for one.
        return -1;
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    TColor& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
    const TColor rgb = ColorToRGB(color);
    if (pixel == rgb) {
        Touch({});
        return;
    }
    pixel = rgb;
    Touch({x, y, x + 1, y + 1});
}

TCanvas& TBitmap::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(*this);
    }
    return *canvas_;
}
