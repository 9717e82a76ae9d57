// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "apps/drift/schemes.h"
#include "platform/graphics/argb_pixels.h"
#include "platform/graphics/graphics.h"

// The swell and fade of a diamond come in this many steps, too fine to be seen apart.
inline constexpr int kLevels = 64;

// One diamond of a frame: the picture of its swell at the lattice's turn, and where it goes.
struct Diamond {
    int level = -1;  // -1: off screen
    int x = 0;       // where the top-left corner of the pictures' square goes
    int y = 0;
    TRect box;  // the pixels its picture covers

    bool DrawnAlike(const Diamond& other) const {
        return level == other.level && x == other.x && y == other.y;
    }
};

// The pictures of one diamond at every swell, drawn smoothed once for a turn of the lattice and
// then only copied: a frame has some 600 diamonds, and drawing each anew cost most of a frame.
// Each picture has the ground blended in, and for each of its rows the run of pixels the
// diamond touches, so that a copy or an erase touches nothing of a neighbour.
class DiamondPictures {
  public:
    // Pictures for diamonds of up to half a cell, turned by `angle`; kept while the turn
    // changes them by less than half a pixel at their tips.
    void Prepare(const Scheme& scheme, double cell, double angle);
    int Size() const { return size_; }
    int Generation() const { return generation_; }  // changes whenever the pictures do
    // Whether diamonds are copied onto the frame and erased from it one by one: not on a
    // lattice so fine that their smoothed edges meet, where each is blended onto the ground.
    bool Copied() const { return copied_; }
    // The pixels of the screen a diamond at (x, y) with this swell covers.
    TRect Box(int level, int x, int y) const {
        const TRect& place = places_[static_cast<std::size_t>(level)];
        return {place.Left + x, place.Top + y, place.Right + x, place.Bottom + y};
    }
    // Writes the diamond's pixels, the ground blended in.
    void Copy(const TArgbView& frame, const Diamond& diamond) const;
    // Asks for the frame's cache lines that the diamond's pixels are in, to be written soon,
    // and for those of its picture.
    void Prefetch(const TArgbView& frame, const Diamond& diamond) const;
    // Whether each swell's pixels hold those of every smaller one in the same place.
    bool Nested() const { return !coveringUpTo_.empty() && coveringUpTo_[0] == kLevels - 1; }
    // Writes the diamond's picture, the ground around the diamond included, over the pixels of
    // the swell `over` in the same place (a larger one, when the diamond was that before and
    // the swells are nested): its copy and the erase of what it was in one.
    void CopyOver(const TArgbView& frame, const Diamond& diamond, int over) const;
    // Writes the ground over the pixels of `was` that `is`, the same diamond drawn next with
    // these pictures, does not cover: a Copy of `is` afterwards gives what an erase of all of
    // `was` and then that Copy would, with fewer pixels written. `was` was drawn with these
    // pictures, or with the last ones before they were drawn again for a new turn.
    void EraseUncovered(const TArgbView& frame, const Diamond& was, const Diamond& is, TArgb ground,
                        bool wasBeforeTurn = false) const;
    // Whether the last Prepare that drew the pictures anew did so for a new turn alone, the
    // colours and the cell as before.
    bool TurnedOnly() const { return turnedOnly_; }
    // Blends the diamond onto what the frame holds.
    void Blend(const TArgbView& frame, const Diamond& diamond) const;

  private:
    // The first and last pixel the diamond touches in a row of its square; first > last where
    // it touches none.
    struct Run {
        int first = 0;
        int last = -1;
    };

    const Scheme* scheme_ = nullptr;
    double cell_ = 0;
    double angle_ = 0;
    int size_ = 0;
    int generation_ = 0;
    bool copied_ = false;
    bool turnedOnly_ = false;
    std::vector<TArgbImage> pictures_;  // on the ground, the whole square
    std::vector<TArgbImage> blended_;   // without, cut to the diamond's place
    std::vector<Run> runs_;             // of each row of each picture, picture by picture
    std::vector<Run> previousRuns_;     // those of the pictures before the last Prepare
    int previousSize_ = 0;
    std::vector<TRect> places_;  // in the square
    // For each swell, the largest whose runs hold its runs and those of every swell between.
    std::vector<int> coveringUpTo_;
};
