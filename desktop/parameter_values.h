// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// How the Desktop window's controls turn into system-parameter values and profile integers.

// A check box as a parameter: 1 when checked, 0 when not.
inline std::uint16_t CheckedParam(bool checked) {
    return checked ? 1 : 0;
}

// The service is 16-bit: only the low 16 bits of a spin edit's value reach it.
inline std::uint16_t LowWord(std::int32_t value) {
    return static_cast<std::uint16_t>(value);
}

// The screen-saver delay in seconds: minutes × 60 in 32-bit arithmetic (wrapping, as the 32-bit
// product does), of which the low 16 bits are passed.
inline std::uint16_t DelaySeconds(std::int32_t minutes) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(minutes) * 60u);
}

// The blink-rate bar runs from -1000 (slow, 1200 ms) to 0 (fast, 200 ms).
inline constexpr int kBlinkRateOffset = 200;

inline std::int32_t BlinkRateOf(int position) {
    return kBlinkRateOffset - position;
}

// The bar position for a stored rate. Any stored integer may come in, so the difference is taken
// in 64 bits and kept within int; the bar then brings it into its own range.
inline int BlinkPositionOf(std::int32_t rate) {
    const std::int64_t position = std::int64_t{kBlinkRateOffset} - rate;
    return static_cast<int>(std::clamp<std::int64_t>(position, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
