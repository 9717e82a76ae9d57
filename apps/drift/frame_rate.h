// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

// How fast drift moves, shared with its benchmark so that the plain fill it is measured against
// runs at the same frame rate.

// How far the phase moves in a second at a speed setting (1 to 10).
inline double DriftPhaseRate(int speed) {
    return 0.1 + 0.09 * speed;
}

// Milliseconds between frames on a picture of `width` x `height`. The fastest thing on screen
// is the lattice's turn at the far corners; a frame whenever that has moved about a pixel and a
// half, at most 30 a second and at least 5.
inline int DriftFrameInterval(int width, int height, int speed) {
    const double radius = std::hypot(width, height) / 2;
    const double pixelsPerSecond = 0.05 * DriftPhaseRate(speed) * radius;
    const double perSecond = std::clamp(pixelsPerSecond / 1.5, 5.0, 30.0);
    return static_cast<int>(std::lround(1000.0 / perSecond));
}
