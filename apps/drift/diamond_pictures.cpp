// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/drift/diamond_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/smoothed_polygon.h"

namespace {

// A channel of 0xRRGGBB from 0 to 1, in the toolkit's own steps of 1/65535.
float Channel(std::uint32_t rgb, int shift) {
    return static_cast<float>(((rgb >> shift) & 0xff) * 257) / 65535.0f;
}

float MixChannel(std::uint32_t a, std::uint32_t b, int shift, double t) {
    return static_cast<float>(Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t);
}

// A diamond of half-diagonal `r` at `centre`, turned with the lattice.
std::array<TPointF, 4> DiamondCorners(TPointF centre, double r, double cosA, double sinA) {
    const TPointF ax{r * cosA, r * sinA}, ay{-r * sinA * 0.8, r * cosA * 0.8};
    return {TPointF{centre.X + ax.X, centre.Y + ax.Y}, TPointF{centre.X + ay.X, centre.Y + ay.Y},
            TPointF{centre.X - ax.X, centre.Y - ax.Y}, TPointF{centre.X - ay.X, centre.Y - ay.Y}};
}

TArgbImage CopyOf(const TArgbImage& image, const TRect& place) {
    if (place.Empty()) {
        return {};
    }
    TArgbImage copy(place.Right - place.Left, place.Bottom - place.Top, 0);
    const TArgbView to = copy.View();
    for (int y = 0; y < to.Height; ++y) {
        const TArgb* from = image.Row(place.Top + y) + place.Left;
        std::copy(from, from + to.Width, to.Row(y));
    }
    return copy;
}

}  // namespace

void DiamondPictures::Prepare(const Scheme& scheme, double cell, double angle) {
    const double largest = cell * 0.5 * (0.12 + 0.8 * (kLevels - 0.5) / kLevels);
    const double step = 0.5 / largest;
    if (!pictures_.empty() && scheme_ == &scheme && cell == cell_ &&
        std::abs(angle - angle_) < step) {
        return;
    }
    scheme_ = &scheme;
    cell_ = cell;
    angle_ = angle;
    ++generation_;
    // Neighbouring tips are this far apart at the largest swell; the smoothed edges take
    // a pixel on each side and the rounding of places one more.
    copied_ = cell - 2 * largest >= 3;
    size_ = static_cast<int>(std::ceil(2 * largest)) + 3;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const TPointF centre{size_ / 2.0, size_ / 2.0};
    pictures_.clear();
    blended_.clear();
    runs_.clear();
    places_.clear();
    for (int level = 0; level < kLevels; ++level) {
        const double v = (level + 0.5) / kLevels;
        const double r = cell * 0.5 * (0.12 + 0.8 * v);
        TArgbImage diamond(size_, size_, 0);
        const TColorF colour{
            MixChannel(scheme.low, scheme.high, 16, v), MixChannel(scheme.low, scheme.high, 8, v),
            MixChannel(scheme.low, scheme.high, 0, v), static_cast<float>(0.35 + 0.65 * v)};
        const auto corners = DiamondCorners(centre, r, cosA, sinA);
        FillSmoothedPolygon(diamond, corners, colour);

        TArgbImage onGround(size_, size_, kOpaque | scheme.ground);
        BlendArgbOver(onGround.View(), 0, 0, diamond);
        std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(size_), {0, -1});
        TRect place;
        for (int y = 0; y < size_; ++y) {
            const TArgb* line = diamond.Row(y);
            auto& run = runs[static_cast<std::size_t>(y)];
            for (int x = 0; x < size_; ++x) {
                if ((line[x] >> 24) != 0) {
                    run = {run.second < run.first ? x : run.first, x};
                }
            }
            if (run.first <= run.second) {
                place = place.United({run.first, y, run.second + 1, y + 1});
            }
        }
        pictures_.push_back(std::move(onGround));
        blended_.push_back(CopyOf(diamond, place));
        runs_.push_back(std::move(runs));
        places_.push_back(place);
    }
}

TRect DiamondPictures::Box(int level, int x, int y) const {
    const TRect& place = places_[static_cast<std::size_t>(level)];
    return {place.Left + x, place.Top + y, place.Right + x, place.Bottom + y};
}

void DiamondPictures::Copy(const TArgbView& frame, const Diamond& diamond) const {
    Write(frame, diamond, nullptr);
}

void DiamondPictures::Erase(const TArgbView& frame, const Diamond& diamond, TArgb ground) const {
    Write(frame, diamond, &ground);
}

void DiamondPictures::Blend(const TArgbView& frame, const Diamond& diamond) const {
    const TRect box = Box(diamond.level, diamond.x, diamond.y);
    BlendArgbOver(frame, box.Left, box.Top, blended_[static_cast<std::size_t>(diamond.level)]);
}

void DiamondPictures::Write(const TArgbView& frame, const Diamond& diamond,
                            const TArgb* ground) const {
    const auto level = static_cast<std::size_t>(diamond.level);
    const TArgbImage& picture = pictures_[level];
    for (int y = 0; y < size_; ++y) {
        const int at = diamond.y + y;
        const auto [first, last] = runs_[level][static_cast<std::size_t>(y)];
        if (at < 0 || at >= frame.Height || first > last) {
            continue;
        }
        const int left = std::max(first, -diamond.x);
        const int right = std::min(last, frame.Width - 1 - diamond.x);
        if (left > right) {
            continue;
        }
        TArgb* to = frame.Row(at) + diamond.x;
        if (ground != nullptr) {
            std::fill(to + left, to + right + 1, *ground);
        } else {
            const TArgb* row = picture.Row(y);
            std::copy(row + left, row + right + 1, to + left);
        }
    }
}
