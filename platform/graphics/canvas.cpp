// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.h"

namespace {

// Sets row[from..to] to `colour`, widening [first, last] to the pixels that were another colour.
// Only the part between the first and the last differing pixel is written: a painted cell
// differs at once at both ends, a cell that has the colour already is only compared.
void FillRun(TColor* row, int from, int to, TColor colour, int& first, int& last) {
    int left = from;
    while (left <= to && row[left] == colour) {
        ++left;
    }
    if (left > to) {
        return;
    }
    int end = to;
    while (row[end] == colour) {
        --end;
    }
    std::fill(row + left, row + end + 1, colour);
    first = std::min(first, left);
    last = std::max(last, end);
}

}  // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // The covered pixels are x1..x2-1 by y1..y2-1; the outermost ring of them is the outline.
    const int right = x2 - 1;
    const int bottom = y2 - 1;
    if (right < x1 || bottom < y1) {
        return;
    }
    const TColor pen = ColorToRGB(Pen.Color);
    const TColor brush = ColorToRGB(Brush.Color);
    const int fromX = std::max(x1, 0);
    const int toX = std::min(right, target_.Width() - 1);
    const int fromY = std::max(y1, 0);
    const int toY = std::min(bottom, target_.Height() - 1);
    if (fromX > toX || fromY > toY) {
        return;
    }
    TRect changed;
    for (int y = fromY; y <= toY; ++y) {
        TColor* row = target_.Row(y);
        int first = toX + 1;
        int last = fromX - 1;
        if (y == y1 || y == bottom) {
            FillRun(row, fromX, toX, pen, first, last);
        } else {
            // The outline's two columns, when they are inside the target, and the fill between.
            if (x1 >= fromX) {
                FillRun(row, x1, x1, pen, first, last);
            }
            FillRun(row, std::max(x1 + 1, fromX), std::min(right - 1, toX), brush, first, last);
            if (right <= toX && right > x1) {
                FillRun(row, right, right, pen, first, last);
            }
        }
        if (first <= last) {
            changed = changed.United({first, y, last + 1, y + 1});
        }
    }
    target_.Touch(changed);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    target_.SetPixel(x, y, color);
}

void TCanvas::SetPixelEvery(int x, int y, int stepX, int stepY, TColor color) {
    if (stepX < 1 || stepY < 1) {
        target_.Touch({});
        return;
    }
    const auto firstOf = [](int at, int step) { return ((at % step) + step) % step; };
    const TColor rgb = ColorToRGB(color);
    const int width = target_.Width();
    const int height = target_.Height();
    std::vector<TRect> changed;
    for (int row = firstOf(y, stepY); row < height; row += stepY) {
        TColor* pixels = target_.Row(row);
        int first = -1;
        int last = -1;
        for (int column = firstOf(x, stepX); column < width; column += stepX) {
            if (pixels[column] != rgb) {
                pixels[column] = rgb;
                first = first < 0 ? column : first;
                last = column;
            }
        }
        if (first >= 0) {
            changed.push_back({first, row, last + 1, row + 1});
        }
    }
    target_.TouchEach(changed);
}

namespace {

// Copies the rows of a run that differ from the target's and returns where, in the run's own
// coordinates. A width known in advance (kWidth) lets the compiler compare each row in a few
// instructions: the pattern's tile is eight pixels wide, and its 228 copies in the sample are
// compared whenever the sample is tiled whole.
template <int kWidth>
TRect CopyDifferingRows(const TColor* from, std::size_t fromStride, TColor* to,
                        std::size_t toStride, int rows, int width) {
    if constexpr (kWidth != 0) {
        width = kWidth;
    }
    TRect changed;
    for (int row = 0; row < rows; ++row, from += fromStride, to += toStride) {
        if (std::memcmp(from, to, static_cast<std::size_t>(width) * sizeof(TColor)) == 0) {
            continue;
        }
        int first = 0;
        while (from[first] == to[first]) {
            ++first;
        }
        int last = width;
        while (from[last - 1] == to[last - 1]) {
            --last;
        }
        std::copy(from + first, from + last, to + first);
        changed = changed.United({first, row, last, row + 1});
    }
    return changed;
}

}  // namespace

void TCanvas::Draw(int x, int y, const TBitmap& source) {
    const int fromX = std::max(0, -x);
    const int fromY = std::max(0, -y);
    const int toX = std::min(source.Width(), target_.Width() - x);
    const int toY = std::min(source.Height(), target_.Height() - y);
    if (fromX >= toX || fromY >= toY) {
        return;
    }
    // Only what differs is written and reported: a tiling of the sample mostly finds its tiles
    // as they were.
    const auto sourceWidth = static_cast<std::size_t>(source.Width());
    const auto targetWidth = static_cast<std::size_t>(target_.Width());
    const TColor* from = source.Pixels().data() + fromY * sourceWidth + fromX;
    TColor* to = target_.Row(y + fromY) + x + fromX;
    const int width = toX - fromX;
    const int rows = toY - fromY;
    constexpr int kTileWidth = 8;
    const TRect changed =
        width == kTileWidth
            ? CopyDifferingRows<kTileWidth>(from, sourceWidth, to, targetWidth, rows, width)
            : CopyDifferingRows<0>(from, sourceWidth, to, targetWidth, rows, width);
    if (changed.Empty()) {
        target_.Touch({});
        return;
    }
    const int left = x + fromX;
    const int top = y + fromY;
    target_.Touch(
        {left + changed.Left, top + changed.Top, left + changed.Right, top + changed.Bottom});
}
