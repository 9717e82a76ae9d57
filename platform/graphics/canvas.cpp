// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/graphics/graphics.h"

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
        int first = -1;
        int last = -1;
        for (int x = fromX; x <= toX; ++x) {
            const bool outline = x == x1 || x == right || y == y1 || y == bottom;
            const TColor colour = outline ? pen : brush;
            if (row[x] != colour) {
                row[x] = colour;
                first = first < 0 ? x : first;
                last = x;
            }
        }
        if (first >= 0) {
            changed = changed.United({first, y, last + 1, y + 1});
        }
    }
    target_.Touch(changed);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    target_.SetPixel(x, y, color);
}

namespace {

// Whether the two runs of pixels are the same, compared eight pixels at a time by comparisons
// of known size, which the compiler makes without a call: the sample's 228 tiles are compared
// row by row on every move that paints a cell, and a tile's row is eight pixels.
bool RunsMatch(const TColor* a, const TColor* b, int count) {
    constexpr int kStep = 8;
    int x = 0;
    for (; x + kStep <= count; x += kStep) {
        if (std::memcmp(a + x, b + x, kStep * sizeof(TColor)) != 0) {
            return false;
        }
    }
    for (; x < count; ++x) {
        if (a[x] != b[x]) {
            return false;
        }
    }
    return true;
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
    // Only what differs is written and reported: the sample's 228 tiles are drawn again on
    // every move that paints a cell, and each differs in one pixel.
    const int count = toX - fromX;
    const std::size_t sourceWidth = static_cast<std::size_t>(source.Width());
    const std::size_t targetWidth = static_cast<std::size_t>(target_.Width());
    const TColor* from = source.Pixels().data() + fromY * sourceWidth + fromX;
    TColor* to = target_.Row(y + fromY) + x + fromX;
    TRect changed;
    for (int sy = fromY;; ++sy, from += sourceWidth, to += targetWidth) {
        // The rows that already match, in a loop of their own.
        while (sy < toY && RunsMatch(from, to, count)) {
            ++sy;
            from += sourceWidth;
            to += targetWidth;
        }
        if (sy == toY) {
            break;
        }
        int first = 0;
        while (from[first] == to[first]) {
            ++first;
        }
        int last = count;
        while (from[last - 1] == to[last - 1]) {
            --last;
        }
        std::copy(from + first, from + last, to + first);
        const int left = x + fromX + first;
        changed = changed.United({left, y + sy, left + last - first, y + sy + 1});
    }
    target_.Touch(changed);
}
