// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// drift's colours: the ground, and the diamonds from their smallest (low) to their largest
// (high) swell, each 0xRRGGBB.
struct Scheme {
    const char* name;
    std::uint32_t ground, low, high;
};

inline constexpr std::array<Scheme, 5> kSchemes{{
    {"Dusk", 0x141b36, 0x3b4f8f, 0xf2a65a},
    {"Sea", 0x062a33, 0x0f6f7a, 0x9fe3d6},
    {"Ember", 0x1a0d08, 0x7a2614, 0xffb347},
    {"Moss", 0x0f1a0f, 0x3d6b35, 0xd8e5a0},
    {"Mono", 0x101010, 0x505050, 0xf0f0f0},
}};

inline constexpr int kMinSpeed = 1, kMaxSpeed = 10, kDefaultSpeed = 4;

struct DriftSettings {
    int speed = kDefaultSpeed;
    int scheme = 0;  // in kSchemes
};
