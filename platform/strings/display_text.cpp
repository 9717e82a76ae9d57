// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/display_text.h"

#include <array>
#include <cstdint>

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F; the rest match their Unicode number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one to three bytes, which is enough for the callers here: the largest character
// DisplayText passes is 0x2122. For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Takes one sequence at a time: the lead byte gives the length and the top bits, and each
// continuation byte adds six more. Empty input is valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return false;  // a continuation byte, an overlong lead, or beyond U+10FFFF
        }
        // Must come before the loop below, which would otherwise read past the end of a sequence
        // cut short.
        if (bytes.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Two-byte overlongs are already refused by the lead range starting at 0xC2. E0 9F BF
        // decodes to 0x7FF and is refused here, as is F4 90 80 80, which gives 0x110000.
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string DisplayText(std::string_view bytes) {
    // The choice is made for the whole text: C3 A9 alone shows as one character, but followed by a
    // stray FF all three bytes are read as Windows-1252.
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string shown;
    shown.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // Where char is signed, 0x80 would be negative and miss the table's range without this
        // cast.
        const auto b = static_cast<std::uint8_t>(byte);
        AppendUtf8(shown, b >= 0x80 && b <= 0x9F ? kWindows1252High[b - 0x80] : char32_t{b});
    }
    return shown;
}
