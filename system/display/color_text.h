// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// "#rrggbb" of a raster pixel, as the desktops' colour settings take it.
std::string HexColor(std::uint32_t pixel);
