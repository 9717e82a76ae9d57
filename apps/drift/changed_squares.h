// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "platform/graphics/graphics.h"

// The screen in squares; a frame repaints the squares its diamonds and the last frame's touch.
class ChangedSquares {
  public:
    static constexpr int kSide = 64;
    void Reset(int width, int height);
    void Mark(const TRect& box);
    // The marked squares as few rectangles: one for each run of neighbours in a row.
    std::vector<TRect> Rectangles() const;

  private:
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<bool> marked_;
};
