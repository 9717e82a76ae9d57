// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "platform/graphics/argb_pixels.h"

struct TPointF {
    double X = 0;
    double Y = 0;
};

// A colour by channels from 0 to 1, alpha included; not premultiplied.
struct TColorF {
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    float Alpha = 1;
};

// Fills the polygon through `corners` into `target`, its edges smoothed: each pixel becomes the
// colour in the share of it that the polygon covers and what it held in the rest (on a
// transparent target: the colour times that share). The toolkit's raster does it, as it draws
// shapes anywhere else.
void FillSmoothedPolygon(TArgbImage& target, std::span<const TPointF> corners,
                         const TColorF& colour);
