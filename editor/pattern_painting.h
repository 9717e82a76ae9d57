// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The editor's mouse state. One of each per program; they start at 0 and keep their values from
// one opening of the editor to the next.
extern std::int16_t LastMouseX;  // last pointer position over the grid that passed the bounds
extern std::int16_t LastMouseY;  // tests
extern std::uint8_t Dragging;    // 1 between a press and a release on the grid
extern std::uint8_t PaintValue;  // the cell value the current drag paints
