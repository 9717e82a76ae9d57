// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/drift/changed_squares.h"

#include <algorithm>

// Notes which squares of a picture were touched and gives them back as rectangles. Reset sizes the
// grid, kept row by row, and clears it; Mark sets squares; Rectangles reads them without clearing,
// so a fresh round of marks needs another Reset.
void ChangedSquares::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    columns_ = (width + kSide - 1) / kSide;
    rows_ = (height + kSide - 1) / kSide;
    marked_.assign(static_cast<std::size_t>(columns_ * rows_), false);
}

void ChangedSquares::Mark(const TRect& box) {
    // The box's last column and row, as the pixels it covers.
    const int left = std::max(box.Left / kSide, 0);
    // Right is exclusive: a box ending at 64 stays in column 0, one ending at 65 reaches column 1.
    const int right = std::min((box.Right - 1) / kSide, columns_ - 1);
    const int top = std::max(box.Top / kSide, 0);
    const int bottom = std::min((box.Bottom - 1) / kSide, rows_ - 1);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            marked_[static_cast<std::size_t>(row * columns_ + column)] = true;
        }
    }
}

std::vector<TRect> ChangedSquares::Rectangles() const {
    std::vector<TRect> rectangles;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_;) {
            if (!marked_[static_cast<std::size_t>(row * columns_ + column)]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns_ &&
                   marked_[static_cast<std::size_t>(row * columns_ + column)]) {
                ++column;
            }
            // The last squares may reach past the picture: at width 100 the second ends at 100,
            // not 128.
            rectangles.push_back({first * kSide, row * kSide, std::min(column * kSide, width_),
                                  std::min((row + 1) * kSide, height_)});
        }
    }
    return rectangles;
}
