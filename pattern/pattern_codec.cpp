// SPDX-License-Identifier: GPL-3.0-or-later
#include "pattern/pattern_codec.h"

#include <string>

#include "platform/strings/text.h"

TPatternGrid PatternGrid{};

std::string NthToken(std::string_view S, char Sep, std::int16_t N) {
    std::string result;
    int k = 0;
    for (const char c : S) {
        if (c == Sep) {
            ++k;
        }
        if (k == N && c != Sep) {
            result += c;
        }
    }
    return CutText(result);
}

std::string IntToBinText(std::int32_t N) {
    // Only division by 2 is used, never negation, so INT32_MIN is as safe as any other value.
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + N % 2));
        N /= 2;
    } while (N != 0);
    return digits;
}

std::int16_t BinTextToInt(std::string_view S) {
    // 16-bit wrapping arithmetic, done unsigned so that overflow is defined. The weight reaches
    // 0 at the seventeenth character from the right and stays there.
    std::uint16_t total = 0;
    std::uint16_t weight = 1;
    for (auto it = S.rbegin(); it != S.rend(); ++it) {
        const auto value = static_cast<std::uint16_t>(StrToInt(std::string_view(&*it, 1)));
        total = static_cast<std::uint16_t>(total + value * weight);
        weight = static_cast<std::uint16_t>(weight * 2);
    }
    return static_cast<std::int16_t>(total);
}

int BinDigitAt(std::string_view S, int K) {
    if (K < 0 || static_cast<std::size_t>(K) >= S.size()) {
        return 0;
    }
    return TextToBool(S.substr(S.size() - 1 - static_cast<std::size_t>(K), 1));
}

int TextToBool(std::string_view S) {
    return (S == "true" || S == "yes" || S == "on" || S == "1") ? 1 : 0;
}

int CellToDigit(std::uint8_t cell) {
    return cell != 0 ? 1 : 0;
}

int PatternCellIsSet(std::string_view V, int c, int r) {
    const std::int32_t row = StrToInt(NthToken(V, ' ', static_cast<std::int16_t>(r)));
    // Narrowed to 16-bit signed by its low 16 bits.
    const auto narrowed = static_cast<std::int16_t>(static_cast<std::uint16_t>(row));
    return BinDigitAt(IntToBinText(narrowed), 7 - c);
}

std::string GridToPatternValue(const TPatternGrid& G) {
    std::string value;
    for (int r = 0; r < 8; ++r) {
        std::string digits;
        for (int c = 0; c < 8; ++c) {
            digits += static_cast<char>('0' + CellToDigit(G[GridIndex(c, r)]));
        }
        const auto byte = static_cast<std::uint8_t>(BinTextToInt(digits));
        if (r > 0) {
            value += ' ';
        }
        value += std::to_string(byte);
    }
    return value;
}
