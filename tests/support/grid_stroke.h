// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <utility>

// The centre of a cell of the editor's grid (cells of 20 x 21 pixels), in the grid's pixels.
constexpr int CellX(int c) {
    return c * 20 + 10;
}
constexpr int CellY(int r) {
    return r * 21 + 10;
}

// The 64 cells in one stroke, row by row and back, each next to the one before.
inline std::array<std::pair<int, int>, 64> Stroke() {
    std::array<std::pair<int, int>, 64> cells{};
    for (int r = 0; r < 8; ++r) {
        for (int k = 0; k < 8; ++k) {
            cells[static_cast<std::size_t>(r * 8 + k)] = {r % 2 == 0 ? k : 7 - k, r};
        }
    }
    return cells;
}
