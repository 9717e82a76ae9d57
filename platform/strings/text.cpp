// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/text.h"

#include <cstdio>

#include "platform/strings/exceptions.h"

namespace {

unsigned char FoldLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Collation rank of one byte. Punctuation and symbols (by byte value) come first, then digits,
// then letters with a to z folded, then bytes from 0x80 on. So "(None)" sorts before every name
// that begins with a letter or a digit, and two bytes rank equal exactly when SameText calls
// them equal.
int CollationRank(unsigned char c) {
    if (c >= 0x80) {
        return 0x300 + c;
    }
    const unsigned char folded = FoldLetter(c);
    if (folded >= 'a' && folded <= 'z') {
        return 0x200 + folded;
    }
    if (c >= '0' && c <= '9') {
        return 0x100 + c;
    }
    return c;
}

// Each byte's collation rank as one byte, in the same order: there are fewer than 256 ranks.
struct TRankBytes {
    unsigned char of[256] = {};
    TRankBytes() {
        int next = 0;
        for (int rank = 0; rank < 0x400; ++rank) {
            bool used = false;
            for (int c = 0; c < 256; ++c) {
                if (CollationRank(static_cast<unsigned char>(c)) == rank) {
                    of[c] = static_cast<unsigned char>(next);
                    used = true;
                }
            }
            next += used ? 1 : 0;
        }
    }
};

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string CutText(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldLetter(static_cast<unsigned char>(a[i])) !=
            FoldLetter(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = CollationRank(static_cast<unsigned char>(a[i])) -
                               CollationRank(static_cast<unsigned char>(b[i]));
        if (difference != 0) {
            return difference;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

void AppendCollationKey(std::string_view text, std::string& keys) {
    static const TRankBytes ranks;
    const std::size_t start = keys.size();
    keys.resize(start + text.size());
    char* key = keys.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        key[i] = static_cast<char>(ranks.of[static_cast<unsigned char>(text[i])]);
    }
}

std::string CollationKey(std::string_view text) {
    std::string key;
    AppendCollationKey(text, key);
    return key;
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i < text.size() && text[i] == '$') {
        // Hexadecimal: at most 32 significant bits (leading zeros do not count), taken as a
        // two's-complement bit pattern; a "-" negates it, wrapping as 32-bit arithmetic does.
        ++i;
        if (i == text.size()) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        bool significant = false;
        int significantDigits = 0;
        for (; i < text.size(); ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0) {
                return std::nullopt;
            }
            significant = significant || digit != 0;
            if (significant && ++significantDigits > 8) {
                return std::nullopt;
            }
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        if (negative) {
            bits = 0u - bits;
        }
        return static_cast<std::int32_t>(bits);
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Decimal, accumulated in 64 bits and checked against the 32-bit range as it grows.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text)) {
        return *value;
    }
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}
