// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/color_text.h"

#include <cstdio>

// Formats the low 24 bits, zero-padded: 0xFF0080FF gives "#0080ff", without its top byte.
std::string HexColor(std::uint32_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(pixel & 0xFFFFFF));
    return text;
}
