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
        TRect place;
        for (int y = 0; y < size_; ++y) {
            const TArgb* line = diamond.Row(y);
            Run run;
            for (int x = 0; x < size_; ++x) {
                if ((line[x] >> 24) != 0) {
                    run = {run.last < run.first ? x : run.first, x};
                }
            }
            if (run.first <= run.last) {
                place = place.United({run.first, y, run.last + 1, y + 1});
            }
            runs_.push_back(run);
        }
        pictures_.push_back(std::move(onGround));
        blended_.push_back(CopyOf(diamond, place));
        places_.push_back(place);
    }
}

TRect DiamondPictures::Box(int level, int x, int y) const {
    const TRect& place = places_[static_cast<std::size_t>(level)];
    return {place.Left + x, place.Top + y, place.Right + x, place.Bottom + y};
}

void DiamondPictures::Copy(const TArgbView& frame, const Diamond& diamond) const {
    const TArgbImage& picture = pictures_[static_cast<std::size_t>(diamond.level)];
    const int end = EndRowOn(frame, diamond);
    for (int y = FirstRowOn(diamond); y < end; ++y) {
        const Run run = RunOn(frame, diamond, y);
        if (run.first <= run.last) {
            const TArgb* from = picture.Row(y);
            std::copy(from + run.first, from + run.last + 1,
                      frame.Row(diamond.y + y) + diamond.x + run.first);
        }
    }
}

void DiamondPictures::EraseUncovered(const TArgbView& frame, const Diamond& was, const Diamond& is,
                                     TArgb ground) const {
    const int end = EndRowOn(frame, was);
    for (int y = FirstRowOn(was); y < end; ++y) {
        const Run old = RunOn(frame, was, y);
        if (old.first > old.last) {
            continue;
        }
        // In the frame's columns, on the frame's row was.y + y.
        int left = was.x + old.first;
        const int right = was.x + old.last;
        TArgb* row = frame.Row(was.y + y);
        const int isRow = was.y + y - is.y;
        if (is.level >= 0 && isRow >= 0 && isRow < size_) {
            const Run now = RunOn(frame, is, isRow);
            const int nowLeft = is.x + now.first;
            const int nowRight = is.x + now.last;
            if (now.first <= now.last && nowLeft <= right && nowRight >= left) {
                std::fill(row + left, row + std::max(left, nowLeft), ground);
                left = std::max(left, nowRight + 1);
            }
        }
        if (left <= right) {
            std::fill(row + left, row + right + 1, ground);
        }
    }
}

void DiamondPictures::Blend(const TArgbView& frame, const Diamond& diamond) const {
    const TRect box = Box(diamond.level, diamond.x, diamond.y);
    BlendArgbOver(frame, box.Left, box.Top, blended_[static_cast<std::size_t>(diamond.level)]);
}
