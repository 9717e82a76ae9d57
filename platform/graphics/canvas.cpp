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

void TCanvas::Draw(int x, int y, const TBitmap& source) {
    const int fromX = std::max(0, -x);
    const int fromY = std::max(0, -y);
    const int toX = std::min(source.Width(), target_.Width() - x);
    const int toY = std::min(source.Height(), target_.Height() - y);
    if (fromX >= toX || fromY >= toY) {
        return;
    }
    // Only what differs is written and reported: the sample's tiles are drawn again on every
    // mouse move, and most moves change none of their pixels.
    TRect changed;
    for (int sy = fromY; sy < toY; ++sy) {
        const TColor* from = source.Pixels().data() + static_cast<std::size_t>(sy) * source.Width();
        TColor* to = target_.Row(y + sy) + x;
        if (std::memcmp(from + fromX, to + fromX,
                        static_cast<std::size_t>(toX - fromX) * sizeof(TColor)) == 0) {
            continue;
        }
        const TColor* first = std::mismatch(from + fromX, from + toX, to + fromX).first;
        int last = toX;
        while (from[last - 1] == to[last - 1]) {
            --last;
        }
        const int left = static_cast<int>(first - from);
        std::copy(from + left, from + last, to + left);
        changed = changed.United({x + left, y + sy, x + last, y + sy + 1});
    }
    target_.Touch(changed);
}
