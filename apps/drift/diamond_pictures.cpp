// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/drift/diamond_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/ui/smoothed_polygon.h"

namespace {

// A channel of 0xRRGGBB from 0 to 1, in the toolkit's own steps of 1/65535.
float Channel(std::uint32_t rgb, int shift) {
    // Times 257 widens 8 bits to 16 without loss at the ends: 0xff becomes 65535 and so exactly 1,
    // 0x80 becomes 32896 and so about 0.502.
    return static_cast<float>(((rgb >> shift) & 0xff) * 257) / 65535.0f;
}

float MixChannel(std::uint32_t a, std::uint32_t b, int shift, double t) {
    return static_cast<float>(Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t);
}

// A diamond of half-diagonal `r` at `centre`, turned with the lattice.
std::array<TPointF, 4> DiamondCorners(TPointF centre, double r, double cosA, double sinA) {
    // The second axis is the first turned a quarter and cut to 0.8: with r = 10 and no turn the
    // tips lie 10 to the sides and 8 above and below.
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

// Writes `colour` from `first` up to `end`: a pixel or two at a diamond's edge, as a rule, for
// which a plain loop costs less than the set-up of a wide one.
[[gnu::optimize("no-tree-vectorize")]] void FillFew(TArgb* first, TArgb* end, TArgb colour) {
    for (; first < end; ++first) {
        *first = colour;
    }
}

}  // namespace

void DiamondPictures::Prepare(const Scheme& scheme, double cell, double angle) {
    // The half-diagonal of the last level. For a cell of 60 it is about 27.4, so a turn of 0.5 /
    // 27.4, some 0.018 radians, moves the farthest tips by half a pixel.
    const double largest = cell * 0.5 * (0.12 + 0.8 * (kLevels - 0.5) / kLevels);
    const double step = 0.5 / largest;
    // The angle is compared with that of the last drawing, not of the last call, so small turns
    // add up until they pass the step. The scheme is known by its address alone: new colours must
    // come as another object.
    if (!pictures_.empty() && scheme_ == &scheme && cell == cell_ &&
        std::abs(angle - angle_) < step) {
        return;
    }
    // Worked out before the fields below take their new values, which would make every comparison
    // true.
    turnedOnly_ = !pictures_.empty() && scheme_ == &scheme && cell == cell_;
    scheme_ = &scheme;
    cell_ = cell;
    angle_ = angle;
    ++generation_;
    previousSize_ = size_;
    // Neighbouring tips are this far apart at the largest swell; the smoothed edges take
    // a pixel on each side and the rounding of places one more.
    copied_ = cell - 2 * largest >= 3;
    size_ = static_cast<int>(std::ceil(2 * largest)) + 3;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const TPointF centre{size_ / 2.0, size_ / 2.0};
    pictures_.clear();
    blended_.clear();
    // The runs of the last pictures stay for EraseUncovered, with previousSize_ as their row count
    // per level. Just one earlier set is kept, so diamonds drawn two generations ago can no longer
    // be erased by their runs.
    previousRuns_.swap(runs_);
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

        TRect place;
        for (int y = 0; y < size_; ++y) {
            const TArgb* line = diamond.Row(y);
            Run run;
            while (run.first < size_ && (line[run.first] >> 24) == 0) {
                ++run.first;
            }
            // Scanning in from both ends is enough, as a diamond has no gap within a row. In an
            // untouched row first has run to size_, so last starts below it and the row is set to
            // the empty run.
            run.last = size_ - 1;
            while (run.last >= run.first && (line[run.last] >> 24) == 0) {
                --run.last;
            }
            if (run.first > run.last) {
                run = {};
            } else {
                place = place.United({run.first, y, run.last + 1, y + 1});
            }
            runs_.push_back(run);
        }
        // Outside its place the diamond's picture is transparent: only the place is blended.
        TArgbImage cut = CopyOf(diamond, place);
        TArgbImage onGround(size_, size_, kOpaque | scheme.ground);
        BlendArgbOver(onGround.View(), place.Left, place.Top, cut);
        pictures_.push_back(std::move(onGround));
        blended_.push_back(std::move(cut));
        places_.push_back(place);
    }
    coveringUpTo_.assign(kLevels, kLevels - 1);
    // Goes from large to small, since each level takes over the reach of the next one when it fits
    // inside it. If only level 10 did not fit into 11, levels 0 to 10 would hold 10 and the rest
    // 63, and Nested would be false.
    for (int level = kLevels - 2; level >= 0; --level) {
        const Run* runs = runs_.data() + static_cast<std::ptrdiff_t>(level) * size_;
        const Run* next = runs + size_;
        bool covered = true;
        for (int y = 0; y < size_ && covered; ++y) {
            // An empty row fits into anything. An empty row of the next level, 0 to -1, fails the
            // second test by itself when this level has pixels there.
            covered = runs[y].first > runs[y].last ||
                      (next[y].first <= runs[y].first && runs[y].last <= next[y].last);
        }
        coveringUpTo_[static_cast<std::size_t>(level)] =
            covered ? coveringUpTo_[static_cast<std::size_t>(level) + 1] : level;
    }
}

// The loops below keep the frame's and the diamond's numbers in locals: the pixels they write
// could otherwise be taken for those numbers, to be read again after every write.
void DiamondPictures::Copy(const TArgbView& frame, const Diamond& diamond) const {
    CopyOver(frame, diamond, diamond.level);
}

// The rows and runs come from `over`, the pixels from the diamond's own level. Where the larger
// swell reaches beyond the diamond, its picture holds plain ground, and copying that is the erase.
void DiamondPictures::CopyOver(const TArgbView& frame, const Diamond& diamond, int over) const {
    const int x = diamond.x, y = diamond.y, width = frame.Width, side = size_;
    const Run* runs = runs_.data() + static_cast<std::ptrdiff_t>(over) * side;
    const TArgb* picture = pictures_[static_cast<std::size_t>(diamond.level)].Row(0);
    TArgb* const pixels = frame.Pixels;
    const std::ptrdiff_t stride = frame.Stride;
    const TRect box = Box(over, x, y);
    const int bottom = std::min(box.Bottom, frame.Height);
    for (int at = std::max(box.Top, 0); at < bottom; ++at) {
        const int row = at - y;
        // Clipped in the square's columns, where -x is the frame's column 0: with x = -5 a run of
        // 2 to 20 starts at 5.
        const int left = std::max(runs[row].first, -x);
        const int right = std::min(runs[row].last, width - 1 - x);
        if (left <= right) {
            std::memcpy(pixels + at * stride + x + left, picture + row * side + left,
                        static_cast<std::size_t>(right - left + 1) * sizeof(TArgb));
        }
    }
}

void DiamondPictures::EraseUncovered(const TArgbView& frame, const Diamond& was, const Diamond& is,
                                     TArgb ground, bool wasBeforeTurn) const {
    // A swell of a diamond in the same place covers every smaller one it grew from.
    if (!wasBeforeTurn && is.level >= was.level && was.x == is.x && was.y == is.y &&
        is.level <= coveringUpTo_[static_cast<std::size_t>(was.level)]) {
        // The covering table describes the current pictures only, so a diamond drawn before the
        // turn never takes this way out.
        return;
    }
    const int wasX = was.x, wasY = was.y, isX = is.x, isY = is.y, width = frame.Width;
    const int side = size_;
    // `was` must have been on screen, as its level is an index here; `is` may be off screen, and
    // then all of `was` is erased.
    const Run* wasRuns =
        wasBeforeTurn
            ? previousRuns_.data() + static_cast<std::ptrdiff_t>(was.level) * previousSize_
            : runs_.data() + static_cast<std::ptrdiff_t>(was.level) * side;
    const Run* isRuns =
        is.level >= 0 ? runs_.data() + static_cast<std::ptrdiff_t>(is.level) * side : nullptr;
    const int isTop = is.box.Top, isBottom = is.box.Bottom;
    TArgb* const pixels = frame.Pixels;
    const std::ptrdiff_t stride = frame.Stride;
    // The box stored in `was` is used rather than Box, whose places are already those of the new
    // pictures after a turn.
    const int bottom = std::min(was.box.Bottom, frame.Height);
    for (int at = std::max(was.box.Top, 0); at < bottom; ++at) {
        // In the frame's columns.
        int left = wasX + std::max(wasRuns[at - wasY].first, -wasX);
        const int right = wasX + std::min(wasRuns[at - wasY].last, width - 1 - wasX);
        TArgb* row = pixels + at * stride;
        if (isRuns != nullptr && at >= isTop && at < isBottom) {
            const int nowLeft = isX + isRuns[at - isY].first;
            const int nowRight = isX + isRuns[at - isY].last;
            if (nowLeft <= nowRight && nowLeft <= right && nowRight >= left) {
                // Erases what sticks out on the left, then moves on past the new run. With 10 to
                // 20 before and 13 to 17 now, this writes 10 to 12 and the fill below 18 to 20;
                // the pixels between are left to the Copy that must follow.
                FillFew(row + left, row + std::max(left, nowLeft), ground);
                left = std::max(left, nowRight + 1);
            }
        }
        if (left <= right) {
            FillFew(row + left, row + right + 1, ground);
        }
    }
}

// Only a hint to the processor: no pixel changes, and the clipping matches that of a copy at the
// diamond's own level.
void DiamondPictures::Prefetch(const TArgbView& frame, const Diamond& diamond) const {
    if (diamond.level < 0) {
        return;
    }
    constexpr std::ptrdiff_t kLine = 64;
    const int x = diamond.x, y = diamond.y, width = frame.Width, side = size_;
    const Run* runs = runs_.data() + static_cast<std::ptrdiff_t>(diamond.level) * side;
    const TArgb* picture = pictures_[static_cast<std::size_t>(diamond.level)].Row(0);
    const TArgb* const pixels = frame.Pixels;
    const std::ptrdiff_t stride = frame.Stride;
    const int bottom = std::min(diamond.box.Bottom, frame.Height);
    for (int at = std::max(diamond.box.Top, 0); at < bottom; ++at) {
        const int left = std::max(runs[at - y].first, -x);
        const int right = std::min(runs[at - y].last, width - 1 - x);
        if (left > right) {
            continue;
        }
        const char* first = reinterpret_cast<const char*>(pixels + at * stride + x + left);
        const char* last = reinterpret_cast<const char*>(pixels + at * stride + x + right);
        for (; first <= last; first += kLine) {
            __builtin_prefetch(first, 1);
        }
        // The steps start at the first pixel, not at the start of a line, and can miss the last
        // line: from byte 60 to 130 they touch 60 and 124, while 130 lies in the line from 128.
        __builtin_prefetch(last, 1);
        // The picture's rows are shared by many diamonds: their ends are enough.
        __builtin_prefetch(picture + (at - y) * side + left);
        __builtin_prefetch(picture + (at - y) * side + right);
    }
}

// Uses the cut picture without ground, so that a neighbour's edge already in the frame shows
// through instead of being covered. The frame must hold the ground beforehand, as DrawWhole sees
// to.
void DiamondPictures::Blend(const TArgbView& frame, const Diamond& diamond) const {
    const TRect box = Box(diamond.level, diamond.x, diamond.y);
    BlendArgbOver(frame, box.Left, box.Top, blended_[static_cast<std::size_t>(diamond.level)]);
}
