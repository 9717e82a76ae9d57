// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Appends the low `size` bytes of `value`, least significant first, to a byte string or vector.
template <typename Bytes>
void PutLE(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<typename Bytes::value_type>(value >> (8 * i)));
    }
}

// A BMP file with an information header of 40 bytes: `pixels` as the format stores them (rows
// bottom-up, or the compressed stream), `palette` as 0x00RRGGBB colours.
inline std::string BmpFile(int width, int height, int bits, int compression,
                           std::string_view pixels, const std::vector<std::uint32_t>& palette) {
    std::string file = "BM";
    const auto offset = static_cast<std::uint32_t>(14 + 40 + 4 * palette.size());
    PutLE(file, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    PutLE(file, 0, 4);
    PutLE(file, offset, 4);
    PutLE(file, 40, 4);
    PutLE(file, static_cast<std::uint32_t>(width), 4);
    PutLE(file, static_cast<std::uint32_t>(height), 4);
    PutLE(file, 1, 2);
    PutLE(file, static_cast<std::uint32_t>(bits), 2);
    PutLE(file, static_cast<std::uint32_t>(compression), 4);
    PutLE(file, static_cast<std::uint32_t>(pixels.size()), 4);
    PutLE(file, 2835, 4);
    PutLE(file, 2835, 4);
    PutLE(file, static_cast<std::uint32_t>(palette.size()), 4);
    PutLE(file, 0, 4);
    for (const std::uint32_t colour : palette) {
        PutLE(file, colour, 4);  // blue, green, red, 0
    }
    return file.append(pixels);
}
